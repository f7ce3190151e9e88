#include "recognition/locator/sign_managers.h"

#include <cstdlib>

namespace notavio {
namespace {

template <class TItem>
std::vector<TRect> CollectPieces(const std::vector<TItem>& items)
{
    std::vector<TRect> pieces;
    for (const TItem& item : items)
        pieces.insert(pieces.end(), item.pieces.begin(), item.pieces.end());
    return pieces;
}

template <class TItem>
void AppendPiece(TItem& item, const TRect& piece)
{
    item.rect = item.pieces.empty() ? piece : item.rect.United(piece);
    item.pieces.push_back(piece);
}

} // namespace

void CLocMgrGuitar::AddFrame(int staff, const TRect& rect)
{
    constexpr int kSameEdge = 5;
    constexpr int kMargin = 3;
    const auto isSame = [&](const TLocMgrData& frame) {
        return std::max({std::abs(frame.rect.left - rect.left), std::abs(frame.rect.top - rect.top),
                         std::abs(frame.rect.right - rect.right), std::abs(frame.rect.bottom - rect.bottom)}) <
               kSameEdge;
    };
    if (!FindIf(isSame))
        Add(staff, {rect.left, rect.top, rect.right + kMargin, rect.bottom + kMargin});
}

std::vector<TRect> CLocMgrClef::EraseAreas() const
{
    constexpr int kKindMask = 0x0F;
    constexpr int kGClef = 1;
    std::vector<TRect> areas;
    for (const auto& [staff, rect, value] : m_items) {
        const int overhang = (value & (kChange | kKindMask)) == kGClef ? rect.Height() / 6 : 0;
        areas.push_back({rect.left, rect.top - overhang, rect.right, rect.bottom + overhang});
    }
    return areas;
}

void CLocMgrKeySign::AddSign(int staff, bool flats, int count, std::span<const TRect> accidentals,
                             const TRect& naturals)
{
    constexpr int kMaxAccidentals = 8;
    TKeySignItem item{staff, naturals, flats, count, {}};
    for (int index = 0; index < std::min({count, kMaxAccidentals, static_cast<int>(accidentals.size())}); ++index)
        AppendPiece(item, accidentals[index]);
    m_items.push_back(std::move(item));
}

std::vector<TRect> CLocMgrKeySign::EraseAreas() const
{
    return CollectPieces(m_items);
}

void CLocMgrTimeSign::AddPiece(bool isNew, int staff, const TRect& rect, int numerator, int denominator)
{
    if (isNew || m_items.empty())
        m_items.push_back({staff, {}, numerator, denominator, {}});
    TTimeSignItem& item = m_items.back();
    if (item.numerator == numerator && item.denominator == denominator)
        AppendPiece(item, rect);
}

std::vector<TRect> CLocMgrTimeSign::EraseAreas() const
{
    return CollectPieces(m_items);
}

void CLocMgrRest::AddRest(int staff, const TRect& rect, int code)
{
    if (!FindIf([&](const TRestItem& rest) { return rest.value == code && rest.rect.Intersects(rect); }))
        m_items.push_back({staff, rect, code, {}});
}

bool CLocMgrRest::HasFermataAround(const TRect& rect) const
{
    return FindIf([&](const TRestItem& rest) {
        const TRect around = rest.fermata.Inflated(rest.fermata.Width() / 2, rest.fermata.Height() / 2);
        return !rest.fermata.IsEmpty() && around.Contains(TPoint{rect.left, rect.top}) &&
               around.Contains(TPoint{rect.right, rect.bottom});
    });
}

void CLocMgrBarline::AddBarline(int staff, const TRect& rect)
{
    const auto before = std::find_if(m_items.rbegin(), m_items.rend(), [&](const TLocMgrData& item) {
        return item.staff < staff || (item.staff == staff && item.rect.left < rect.left);
    });
    m_items.insert(before.base(), {staff, rect, 0});
}

void CLocMgrGraceNotes::AddUnique(int staff, const TRect& rect, int step)
{
    if (!FindIntersecting(rect))
        Add(staff, rect, step);
}

void CLocMgrLongPedal::AddPedal(int staff, const TRect& rect, std::vector<int> stepColumns)
{
    m_items.push_back({staff, rect, std::move(stepColumns)});
}

} // namespace notavio
