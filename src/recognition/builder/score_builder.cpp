// Finding the way from the page's pixels to the score's bars and measures.
#include "recognition/builder/score_builder.h"

#include "model/libraries/guch_library.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/page/page_state.h"

namespace notavio {

CScoreBuilder::CScoreBuilder(CScore& score, const TPageState& page)
    : m_page(page),
      m_score(score),
      m_part(*score.AddPart()),
      m_transaction(std::make_unique<CUndoTransaction>(score)),
      m_group(std::make_unique<CUndoGroup>(*m_transaction, kUntitledEdit)),
      m_staves(page.staves.size())
{
    BuildSystems();
    BuildOssias();
    SetStaffSpacing();
}

CScoreBuilder::~CScoreBuilder() = default;

int CScoreBuilder::ToPageUnits(int pixels) const
{
    return Scale(pixels, kPageUnitsPerInch, m_page.resolution);
}

int CScoreBuilder::ToStaffPos(int staff, TPoint point) const
{
    const TStaffLines& lines = m_page.staves.at(staff);
    const int drop = lines.GetLinesAt(point.x).Top() - lines.First().Top();
    return GetPageStaff(staff).YToStaffPos(point.y - drop) | ToFine(static_cast<int>(StaffSelector::Own));
}

const TRecogStaff& CScoreBuilder::GetPageStaff(int staff) const
{
    return *m_page.systems.GetStaff(staff);
}

const TRecogSystem& CScoreBuilder::GetPageSystem(int staff) const
{
    return m_page.systems.systems[m_staves[staff].system];
}

int CScoreBuilder::GetLineSpacing(int staff) const
{
    return m_page.staves[staff].lineSpacing;
}

CStaff* CScoreBuilder::GetStaff(int staff) const
{
    return staff >= 0 && staff < std::ssize(m_staves) ? m_staves[staff].staff : nullptr;
}

CMeasure* CScoreBuilder::GetFirstMeasure(int staff) const
{
    const CStaff* built = GetStaff(staff);
    return built ? built->GetMeasure(m_startBars[m_staves[staff].system]->GetIndex()) : nullptr;
}

std::vector<CSystem*> CScoreBuilder::GetBars(int system) const
{
    const CSystem* end = system + 1 < std::ssize(m_startBars) ? m_startBars[system + 1] : nullptr;
    std::vector<CSystem*> bars;
    for (CSystem* bar = m_startBars[system]; bar != end; bar = bar->GetNext())
        bars.push_back(bar);
    return bars;
}

CSystem& CScoreBuilder::FindBar(int system, int& x) const
{
    const std::vector<CSystem*> bars = GetBars(system);
    std::size_t index = 0;
    for (; index + 1 < bars.size() && x >= bars[index]->GetWidth(); ++index)
        x -= bars[index]->GetWidth();
    return *bars[index];
}

TMeasurePlace CScoreBuilder::FindMeasure(int staff, int x) const
{
    if (!GetStaff(staff))
        return {};
    int offset = ToPageUnits(x - m_staves[staff].lean - GetPageSystem(staff).box.left);
    CMeasure* measure = GetStaff(staff)->GetMeasure(FindBar(m_staves[staff].system, offset).GetIndex());
    return {measure, offset, std::clamp(measure->XToPosition(offset), 0, kMeasureSpan - 1)};
}

CBarlineChunk* CScoreBuilder::FindNearestBarline(int staff, int x) const
{
    const TMeasurePlace place = FindMeasure(staff, x);
    return place ? place.measure->GetBarline(place.offset < place.measure->GetBarWidth() / 2) : nullptr;
}

std::vector<CVerticalEventChunk*> CScoreBuilder::CollectSystemEvents(int staff) const
{
    std::vector<CVerticalEventChunk*> events;
    if (!GetStaff(staff))
        return events;
    for (const CSystem* bar : GetBars(m_staves[staff].system))
        std::ranges::copy(GetStaff(staff)->GetMeasure(bar->GetIndex())->GetVerticalEvents(),
                          std::back_inserter(events));
    return events;
}

bool CScoreBuilder::IsSystemStartBar(const CMeasure& measure) const
{
    return std::ranges::count(m_startBars, measure.GetSystem()) > 0;
}

bool CScoreBuilder::IsFirstEventOfSystem(const CVerticalEventChunk& event) const
{
    const int left = event.GetImageBox().GetRect().left;
    const auto standsBefore = [left](const CVerticalEventChunk* other) {
        return other->GetImageBox().GetRect().right < left;
    };
    const CMeasure& measure = *event.GetMeasure();
    // The clef and signatures that open a line may have been taken for a bar of their own.
    const CMeasure* opening = &measure;
    while (opening && !IsSystemStartBar(*opening)) {
        opening = opening->GetPrev();
        if (opening && opening->FindChunk(tag::kVerticalEvent))
            return false;
    }
    return opening && std::ranges::none_of(measure.GetVerticalEvents(), standsBefore);
}

bool CScoreBuilder::IsLastEventOfSystem(const CVerticalEventChunk& event) const
{
    const int right = event.GetImageBox().GetRect().right;
    const auto standsBehind = [right](const CVerticalEventChunk* other) {
        return other->GetImageBox().GetRect().left > right;
    };
    const CMeasure& measure = *event.GetMeasure();
    // The signatures announced at the end of a line may have been taken for a bar of their own.
    for (const CMeasure* next = measure.GetNext(); next && !IsSystemStartBar(*next); next = next->GetNext()) {
        if (next->FindChunk(tag::kVerticalEvent))
            return false;
    }
    return std::ranges::none_of(measure.GetVerticalEvents(), standsBehind);
}

CImageRect CScoreBuilder::OnPage(const TRect& rect)
{
    CImageRect placed;
    placed.Set(0, rect);
    return placed;
}

} // namespace notavio
