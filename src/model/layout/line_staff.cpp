// A row's geometry, items and hit tests.

#include "model/layout/line_staff.h"

#include "base/settings/settings.h"
#include "model/drawing/text_styles.h"
#include "model/layout/score_line.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"

#include <unordered_set>

namespace notavio {
namespace {

bool IsPickable(const CGraphicItem& item, const TEditFilter& filter)
{
    const CChunk* owner = item.GetOwner();
    return owner && (!owner->IsHidden() || filter.IsIn(EditMode::HiddenSymbols)) && item.MatchesFilter(filter);
}

std::int64_t GetArea(const CGraphicItem& item)
{
    return (std::int64_t{item.right} - item.left + 1) * (std::int64_t{item.top} - item.bottom + 1);
}

// Calls back with each piece of an ossia in the measures, and the stretch of the row that it covers.
template <class Visit>
void VisitOssiaPieces(std::span<CMeasure* const> measures, Visit visit)
{
    for (const CMeasure* measure : measures) {
        for (const CLongChunk* piece : measure->ListChunks<CLongChunk>(SpannerTag(tag::kOssia, SpannerRole::Piece))) {
            piece->GetData()->LayoutPieces();
            const TPieceExtent& extent = piece->GetExtent();
            visit(*piece, TXRange{measure->GetOriginX() + extent.startX, measure->GetOriginX() + extent.endX});
        }
    }
}

void AddRange(std::vector<TXRange>& ranges, TXRange range)
{
    if (!ranges.empty() && range.from >= ranges.back().from && range.from <= ranges.back().to)
        ranges.back().to = std::max(ranges.back().to, range.to);
    else
        ranges.push_back(range);
}

} // namespace

CLineStaff::CLineStaff(CScoreLine& line, CStaff& staff) : m_line(&line), m_staff(&staff) {}

void CLineStaff::TakeMeasures()
{
    m_measures.clear();
    for (const CScoreLine::TBarEntry& entry : m_line->GetBars())
        m_measures.push_back(m_staff->GetMeasure(entry.bar->GetIndex()));
    const auto shown = std::ranges::find_if(m_measures, &CMeasure::IsVisible);
    m_firstShown = shown == m_measures.end() ? m_measures.front() : *shown;

    m_geometry = {.staffNumber = m_staff->GetIndex(),
                  .spaceAbove = m_firstShown->GetParam(MeasureParam::SpaceAbove),
                  .lineSpacing = std::max(m_firstShown->GetLineDistance(), 2),
                  .spaceBelow = m_firstShown->GetParam(MeasureParam::SpaceBelow),
                  .topStep = m_firstShown->GetTopLine(),
                  .bottomStep = m_firstShown->GetBottomLine()};
    for (const CMeasure* measure : m_measures) {
        if (measure->IsVisible()) {
            m_geometry.topStep = std::max(m_geometry.topStep, measure->GetTopLine());
            m_geometry.bottomStep = std::min(m_geometry.bottomStep, measure->GetBottomLine());
        }
    }
    m_geometry.spaceBelow = std::max(m_geometry.spaceBelow, GetLyricDepth());
    m_geometry.spaceAbove = std::max(m_geometry.spaceAbove, GetContentHeightAbove());
}

// How far the notes and tuplets of the row reach above the staff, with some air, so that they keep clear of what
// hangs below the row above. On a scanned page the rows stand where they were found.
int CLineStaff::GetContentHeightAbove() const
{
    constexpr int kAir = 2 * kFinePerStep;
    constexpr int kTupletNumber = 3 * kFinePerStep;
    if (m_staff->GetScore()->GetParam(ScoreParam::RecognizedLayout) != 0)
        return 0;
    const int staffTop = WithoutStaffFine(ToFine(GetTopStep()));
    int top = staffTop;
    const auto reach = [&top](int fine) { top = std::max(top, WithoutStaffFine(fine)); };
    for (const CMeasure* measure : m_measures) {
        if (!measure->IsVisible())
            continue;
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            if (event->GetMeasure() == measure && event->HasVoices())
                reach(event->GetTop() + kAir);
        }
        for (const CLongChunk* piece : measure->ListChunks<CLongChunk>(SpannerTag(tag::kTuplet, SpannerRole::Piece))) {
            if (const auto* tuplet = dynamic_cast<const CTupletChunkData*>(piece->GetData()))
                reach(std::max(tuplet->GetHeight(SpannerEnd::Start), tuplet->GetHeight(SpannerEnd::End)) +
                      kTupletNumber);
        }
    }
    return Scale(top - staffTop, GetLineDistance(), 2 * kFinePerStep);
}

// How far the lyrics reach below the staff. On a scanned page they have had their room.
int CLineStaff::GetLyricDepth() const
{
    const CScore& score = *m_staff->GetScore();
    const int verses = GetLyricLineCount();
    if (verses == 0 || score.GetParam(ScoreParam::RecognizedLayout) != 0 ||
        score.GetDocumentProperties().Get(setting::kLyrics) == setting::Lyrics::Hidden)
        return 0;
    const int top =
        Scale(ToFine(GetBottomStep()) - WithoutStaffFine(GetVerticalReference()), GetLineDistance(), 2 * kFinePerStep);
    return top + static_cast<int>(verses * score.GetTextStyles().GetStyle(kLyricTextStyle).GetFont().size);
}

void CLineStaff::UpdatePresentRanges()
{
    std::vector<TXRange>& ranges = m_geometry.presentRanges;
    ranges.clear();
    if (IsOssia())
        VisitOssiaPieces(m_measures, [&](const CLongChunk&, TXRange range) { AddRange(ranges, range); });
    if (ranges.empty()) {
        for (const CMeasure* measure : m_measures) {
            if (measure->IsVisible())
                AddRange(ranges, {measure->GetOriginX(), measure->GetOriginX() + measure->GetDisplayWidth()});
        }
    }
    m_geometry.partial = ranges != std::vector<TXRange>{{0, GetWidth()}};
}

bool CLineStaff::IsOssia() const
{
    return m_staff->IsOssia();
}

bool CLineStaff::IsTablature() const
{
    return m_staff->HasTablatureClef();
}

int CLineStaff::GetX() const
{
    return m_line->GetX();
}

int CLineStaff::GetWidth() const
{
    return m_line->GetWidth();
}

int CLineStaff::GetStaffHeight() const
{
    return (GetTopStep() - GetBottomStep()) * GetLineDistance() / 2;
}

int CLineStaff::GetVerticalReference() const
{
    return m_firstShown->GetParam(MeasureParam::VerticalReference);
}

int CLineStaff::GetLyricLineCount() const
{
    return std::ranges::max(m_measures, {}, &CMeasure::GetLyricCount)->GetLyricCount();
}

TMeasureHit CLineStaff::FindMeasureAt(int rowX, bool clamp) const
{
    if (!clamp && (rowX < 0 || rowX > GetWidth()))
        return {};
    const auto& bars = m_line->GetBars();
    const auto after = std::ranges::upper_bound(bars, rowX, {}, &CScoreLine::TBarEntry::x);
    const std::size_t index = std::max<std::ptrdiff_t>(after - bars.begin() - 1, 0);
    return {m_measures[index], std::clamp(rowX - bars[index].x, 0, bars[index].width)};
}

unsigned CLineStaff::GetOssiaIdAt(int rowX) const
{
    unsigned id = 0;
    VisitOssiaPieces(m_measures, [&](const CLongChunk& piece, TXRange range) {
        if (rowX >= range.from && rowX <= range.to)
            id = piece.GetSymbolId();
    });
    return id;
}

void CLineStaff::BuildItems()
{
    m_items.Reset(this, GetLineDistance());

    // The pieces of spanners follow the widths of the bars, and are only brought up to date for lines that show.
    std::unordered_set<CLongChunkData*> laidOut;
    for (const CMeasure* measure : m_measures) {
        for (const auto& chunk : measure->GetChunks()) {
            CLongChunkData* spanner = chunk->IsLongChunk() ? static_cast<CLongChunk&>(*chunk).GetData() : nullptr;
            if (spanner && laidOut.insert(spanner).second)
                spanner->LayoutPieces();
        }
    }

    const auto& bars = m_line->GetBars();
    for (std::size_t index = 0; index < bars.size(); ++index) {
        if (m_measures[index]->IsVisible())
            m_measures[index]->CreateLineItems(m_items, GetLineDistance(), bars[index].insets);
    }
    BuildBarlineItems();
}

void CLineStaff::BuildBarlineItems()
{
    const bool holdsJumps = this == m_line->GetFirstMainRow();
    const auto add = [&](CBarlineChunk& barline, int x, unsigned flags) {
        const TItemPlacement at{x, GetLineDistance(), flags, true};
        barline.CreateGraphicItem(m_items, at);
        if (holdsJumps && flags != item_flag::kLineStartRepeat)
            barline.CreateJumpItems(m_items, at);
    };

    const CScoreLine::TBarEntry& first = m_line->GetBars().front();
    add(*first.bar->GetStartBarline(), 0, item_flag::kStartsLine);
    if (first.insets.repeatX > 0)
        add(*first.bar->GetStartBarline(), first.insets.repeatX, item_flag::kLineStartRepeat);
    for (const CScoreLine::TBarEntry& entry : m_line->GetBars()) {
        add(*entry.bar->GetEndBarline(), entry.x + entry.width - entry.insets.barlineX,
            entry.insets.atLineEnd ? item_flag::kEndsLine : 0);
    }
}

std::deque<CGraphicItem>& CLineStaff::GetItems()
{
    m_line->EnsureItems();
    return m_items.GetItems();
}

std::vector<CGraphicItem*> CLineStaff::FindItemsInRect(int x1, int y1, int x2, int y2, const TEditFilter& filter)
{
    std::vector<CGraphicItem*> found;
    for (CGraphicItem& item : GetItems()) {
        if (item.HitTest(x1, y1, x2, y2) && IsPickable(item, filter))
            found.push_back(&item);
    }
    return found;
}

CGraphicItem* CLineStaff::HitTestItem(int rowX, int y, const TEditFilter& filter)
{
    // A head lies within the item of its stem, and both within that of their column.
    const std::vector<CGraphicItem*> found = FindItemsInRect(rowX, y, rowX, y, filter);
    return found.empty() ? nullptr
                         : std::ranges::min(found, {}, [](const CGraphicItem* item) { return GetArea(*item); });
}

void CLineStaff::ChangeParam(CUndoTransaction& transaction, MeasureParam which, int value)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CMeasure* measure : m_measures)
        measure->ChangeParam(transaction, which, value);
}

void CLineStaff::SetLineDistance(CUndoTransaction& transaction, int distance)
{
    ChangeParam(transaction, MeasureParam::LineDistance, distance);
}

void CLineStaff::SetSpaceAbove(CUndoTransaction& transaction, int space)
{
    ChangeParam(transaction, MeasureParam::SpaceAbove, space);
}

void CLineStaff::SetSpaceBelow(CUndoTransaction& transaction, int space)
{
    ChangeParam(transaction, MeasureParam::SpaceBelow, space);
}

} // namespace notavio
