// Finding a measure's vertical events, by place and by time.
#include "model/score/measure.h"

#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {

namespace {

// A measure rest stands in the middle of the bar but begins with it, so it says nothing about where a time lies.
bool MarksItsTime(const CVerticalEventChunk& event)
{
    return !event.IsGrace() && !std::ranges::all_of(event.GetMembers(), &CDurationChunk::IsMeasureRest);
}

void CollectVisitors(const CMeasure& visited, StaffSelector staff, std::vector<CVisitingVe>& visitors)
{
    const CMeasure* home = &visited;
    do
        home = staff == StaffSelector::Above ? home->GetBelow() : home->GetAbove();
    while (home && home->IsOnOssiaStaff());
    if (!home)
        return;
    for (const auto& chunk : home->GetChunks()) {
        auto* event = chunk->GetTag() == tag::kVerticalEvent ? static_cast<CVerticalEventChunk*>(chunk.get()) : nullptr;
        if (event && event->HasNotesOn(staff))
            visitors.push_back({event, staff});
    }
}

} // namespace

std::vector<CVerticalEventChunk*> CMeasure::GetVerticalEvents() const
{
    return ListChunks<CVerticalEventChunk>(tag::kVerticalEvent);
}

std::vector<CVisitingVe> CMeasure::GetVisitingEvents() const
{
    std::vector<CVisitingVe> visitors;
    if (IsOnOssiaStaff())
        return visitors;
    CollectVisitors(*this, StaffSelector::Below, visitors);
    CollectVisitors(*this, StaffSelector::Above, visitors);
    std::ranges::stable_sort(visitors, {}, [](const CVisitingVe& visitor) { return visitor.host->GetPosition(); });
    return visitors;
}

CVerticalEventChunk* CMeasure::FindVerticalEvent(int x, bool skipGrace) const
{
    for (CVerticalEventChunk* event : GetVerticalEvents())
        if (event->GetPosition() == x && !(skipGrace && event->IsGrace()))
            return event;
    return nullptr;
}

CVerticalEventChunk* CMeasure::FindNearestVerticalEvent(int x, Side side) const
{
    CVerticalEventChunk* nearest = nullptr;
    for (CVerticalEventChunk* event : GetVerticalEvents()) {
        const int offset = event->GetPosition() - x;
        if (offset * static_cast<int>(side) >= 0 &&
            (!nearest || std::abs(offset) < std::abs(nearest->GetPosition() - x)))
            nearest = event;
    }
    return nearest;
}

CVerticalEventChunk* CMeasure::FindVerticalEventAtTime(int time) const
{
    CVerticalEventChunk* last = nullptr;
    for (CVerticalEventChunk* event : GetVerticalEvents())
        if (!event->IsGrace() && event->GetTimeBeforeCorrection() <= time &&
            (!last || event->GetTimeBeforeCorrection() >= last->GetTimeBeforeCorrection()))
            last = event;
    return last;
}

int CMeasure::GetPositionAtTime(int time) const
{
    struct TPlace {
        int time;
        int x;
    };
    TPlace before{0, 0};
    TPlace after{std::max(GetLength(), GetWrittenLength()), kMeasureSpan};
    for (const CVerticalEventChunk* event : GetVerticalEvents()) {
        if (!MarksItsTime(*event))
            continue;
        const TPlace place{event->GetTimeBeforeCorrection(), event->GetPosition()};
        if (place.time > time) {
            after = place;
            break;
        }
        before = place;
    }
    return std::clamp(before.x + Scale(after.x - before.x, time - before.time, after.time - before.time), 0,
                      kMeasureSpan);
}

int CMeasure::GetLyricCount() const
{
    int count = 0;
    for (const CVerticalEventChunk* event : GetVerticalEvents())
        count = std::max(count, event->CountLyrics());
    return count;
}

// Notes read their pitch from the measure when asked, so nothing is stored here. But what they read may have changed
// for notes in other measures too: those tied to a note of this bar, and those that visit from a neighbouring staff.
void CMeasure::UpdateAccidentals()
{
    for (const CVerticalEventChunk* event : GetVerticalEvents())
        for (const CStemChunk* stem : event->GetStems())
            for (const auto& note : stem->GetHeads())
                if (note->GetNextTiedNote() || note->GetPrevTiedNote() ||
                    StaffOf(note->GetPitch()) != StaffSelector::Own)
                    note->ReportKeyChanges();
}

} // namespace notavio
