// What a traced arc must pass to be listed, how pieces and second views of one arc become one record, and how listed
// arcs become ties and slurs.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/arcs/arc_thresholds.h"

#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/horz_line_follower.h"
#include "recognition/page/page_state.h"

#include <cmath>
#include <cstdlib>

namespace notavio {
namespace {

// Ends this near belong to the outline of one shape, such as a note head.
constexpr double kClosedShapeDistance = 10.0;

double Distance(TPoint a, TPoint b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

} // namespace

// A beam or a head seen from the side looks like an arc's apex, but it is thick.
bool CArcheRecognizer::IsThickArc(const CArcheInfo& arc) const
{
    const TRect& apex = arc.apex;
    if (arc.rightEnd.x - apex.left >= 2 * H() && apex.right - arc.leftEnd.x >= 2 * H())
        return false;
    if ((arc.LeftExtension() >= 3 && arc.RightExtension() >= 3) || apex.left >= apex.right)
        return false;
    const double step = 1.0 / apex.Width();
    const int thick = static_cast<int>(arc_threshold::kThickColumn * Bt());
    const int row = arc.below ? apex.bottom : apex.top;
    double share = 0;
    for (int x = apex.left; x < apex.right; ++x) {
        const int length = Runs().FindColumnRun(x, row).Length();
        if (length > thick)
            share += length > 2 * Bt() ? 5 * step : step;
        if (share > arc_threshold::kThickShare)
            return true;
    }
    return false;
}

bool CArcheRecognizer::IsFlatOrFilled(const CArcheInfo& arc) const
{
    if (arc.bounds.Width() > arc_threshold::kWidestFlatShape * H() &&
        arc.bounds.Height() <= arc_threshold::kFlatHeight * Bt())
        return true;
    const TRect& apex = arc.apex;
    const int rise = arc.below ? std::max(apex.bottom - arc.leftEnd.y, apex.bottom - arc.rightEnd.y)
                               : std::max(arc.leftEnd.y - apex.top, arc.rightEnd.y - apex.top);
    if (rise < 2 * apex.Height() && arc.rightEnd.x - arc.leftEnd.x > arc_threshold::kWidestFlatShape * H())
        return true;
    if (apex.Width() <= arc.LeftExtension() + arc.RightExtension())
        return false;
    return HasFilledEnds(Runs(), arc);
}

bool CArcheRecognizer::IsKnownArc(const CArcheInfo& arc)
{
    for (const auto& listed : m_arcs) {
        if (listed->IsArc() && arc.MergeInto(*listed))
            return true;
    }
    return false;
}

// An inner arc often stops at a staff line or a barline; the piece beyond it continues an arc already listed.
bool CArcheRecognizer::JoinArc(const CArcheInfo& arc)
{
    if (IsKnownArc(arc))
        return true;
    const int probeRow = (arc.apex.top + arc.apex.bottom) / 2;
    int probeColumn = 0;
    if (arc.RightExtension() >= 2) {
        if (arc.LeftExtension() >= 2)
            return false;
        probeColumn = Runs().FindRowRun(arc.leftEnd.x - 1, probeRow).start - 1;
    } else {
        probeColumn = Runs().FindRowRun(arc.rightEnd.x, probeRow).end;
    }

    for (const auto& listed : m_arcs) {
        CArcheInfo& a = *listed;
        if (!a.IsArc())
            continue;
        if (std::abs(a.leftEnd.y - arc.rightEnd.y) < Bt() &&
            std::abs(a.leftEnd.x - arc.rightEnd.x) <= arc_threshold::kPieceReach * H()) {
            a.leftEnd = arc.leftEnd;
            a.UpdateBounds();
            return true;
        }
        if (std::abs(a.rightEnd.y - arc.leftEnd.y) < Bt() &&
            std::abs(a.rightEnd.x - arc.leftEnd.x) <= arc_threshold::kPieceReach * H()) {
            a.rightEnd = arc.rightEnd;
            a.UpdateBounds();
            return true;
        }
        if (BoxesMeet(a.apex, {probeColumn, probeRow, probeColumn, probeRow})) {
            a.apex.left = std::min(a.apex.left, arc.apex.left);
            a.apex.right = std::max(a.apex.right, arc.apex.right);
            if (a.leftEnd.x <= arc.leftEnd.x)
                a.rightEnd = arc.rightEnd;
            else
                a.leftEnd = arc.leftEnd;
            a.UpdateBounds();
            return true;
        }
    }
    return false;
}

// An upper and a lower arc that share an end outline one closed shape; a cup over the first staff is no arc of it.
void CArcheRecognizer::RemoveCrossedArcs()
{
    if (m_page->StaffCount() == 0)
        return;
    const TStaveParams* first = nullptr;
    SkipOnLocateFailure([&] { first = &ParamsOf(0); });
    for (size_t i = 0; i < m_arcs.size();) {
        const CArcheInfo& a = *m_arcs[i];
        if (!a.IsArc()) {
            ++i;
            continue;
        }
        const bool isCupAbove = a.staff == 0 && a.below && first && a.apex.bottom < first->TopAt(a.apex.left);
        bool removedA = false;
        for (size_t j = i + 1; j < m_arcs.size();) {
            const CArcheInfo& b = *m_arcs[j];
            if (!b.IsArc() || b.below == a.below) {
                ++j;
            } else if (isCupAbove) {
                if (b.apex.bottom < a.apex.bottom && a.leftEnd.x < b.apex.left && b.apex.right < a.rightEnd.x)
                    m_arcs.erase(m_arcs.begin() + j);
                else
                    ++j;
            } else if (Distance(a.leftEnd, b.leftEnd) < kClosedShapeDistance ||
                       Distance(a.rightEnd, b.rightEnd) < kClosedShapeDistance) {
                m_arcs.erase(m_arcs.begin() + j);
                m_arcs.erase(m_arcs.begin() + i);
                removedA = true;
                break;
            } else {
                ++j;
            }
        }
        if (removedA)
            continue;
        if (isCupAbove)
            m_arcs.erase(m_arcs.begin() + i);
        else
            ++i;
    }
}

// A long pedal line that the finder saw in pieces becomes one.
bool CArcheRecognizer::RegisterPedalLine(const TRect& rect, int staff)
{
    CSymbolLocator& locator = *m_page->locator;
    if (locator.HitsLongPedal(rect))
        return true;
    TRect line = rect;
    std::vector<int> steps;
    if (!CPedalLineCheck(Runs(), ParamsOf(staff)).Check(line, steps))
        return false;

    auto& items = locator.longPedals.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].rect.Intersects(line))
            continue;
        std::vector<int> joined = items[i].stepColumns;
        for (const int column : steps) {
            if (std::find(joined.begin(), joined.end(), column) == joined.end())
                joined.push_back(column);
        }
        line = line.United(items[i].rect);
        steps = std::move(joined);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    locator.longPedals.AddPedal(staff, line, std::move(steps));
    return true;
}

void CArcheRecognizer::ApplyArc(CArcheInfo& arc, CScoreBuilder& builder, bool allowSlur)
{
    if (arc.IsHairpin()) {
        builder.MakeHairpin(arc.staff, arc.apex, arc.kind == ArcheKind::Crescendo);
        arc.made = true;
        return;
    }
    const TLocatedArc located{
        .start = arc.leftEnd, .end = arc.rightEnd, .isBelow = arc.below, .curveBox = arc.apex, .innerBox = arc.bounds};
    const ArcKind made = builder.MakeArc(arc.staff, located, allowSlur);
    arc.made = made != ArcKind::None;
    if (made == ArcKind::Tie)
        arc.kind = ArcheKind::Tie;
    else if (made == ArcKind::Slur)
        arc.kind = ArcheKind::Slur;
}

} // namespace notavio
