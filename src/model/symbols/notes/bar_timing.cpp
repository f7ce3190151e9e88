#include "model/symbols/notes/bar_timing.h"

#include "model/score/measure.h"
#include "model/score/system.h"
#include "model/symbols/notes/staff_timing.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <cmath>
#include <utility>

namespace notavio {

namespace {

int Rounded(double ticks)
{
    return static_cast<int>(std::lround(std::min(ticks, double(INT_MAX / 2))));
}

bool IsPlainWholeRest(const CDurationChunk& member)
{
    return member.GetTag() == tag::kRest && member.GetValue() == NoteValue::Whole && member.GetDots() == 0 &&
           !member.IsInTuplet();
}

} // namespace

struct CBarTiming::TMeasureEvents {
    CMeasure* measure;
    std::vector<CVerticalEventChunk*> events;
    std::vector<CVerticalEventChunk*> columns{}; // Those that take up time of their own.
    bool hasMeasureRest = false;
};

void CBarTiming::Update(const CMeasure* measure)
{
    const CSystem* bar = measure ? measure->GetSystem() : nullptr;
    if (!bar || bar->IsTimingCurrent())
        return;
    bar->SetTimingCurrent(true);
    Run(*bar);
}

void CBarTiming::Invalidate(const CMeasure* measure)
{
    if (measure && measure->GetSystem())
        measure->GetSystem()->SetTimingCurrent(false);
}

void CBarTiming::Run(const CSystem& bar)
{
    const int barLength = bar.GetLength();
    std::vector<TMeasureEvents> measures;
    std::vector<TTimedStaff> staves;
    for (CMeasure* measure : bar.GetMeasures()) {
        TMeasureEvents& entry = measures.emplace_back(TMeasureEvents{measure, measure->GetVerticalEvents()});
        entry.hasMeasureRest = FindMeasureRests(entry.events, barLength);
        staves.push_back(DescribeColumns(entry));
    }
    const bool lastsAsWritten = bar.GetParam(BarParam::Playback) == 0;
    TimeStaves(staves, barLength, lastsAsWritten);

    int writtenLength = 0;
    for (size_t i = 0; i < staves.size(); ++i)
        if (!measures[i].measure->IsOnOssiaStaff())
            writtenLength = std::max(writtenLength, Rounded(staves[i].end));
    if (writtenLength == 0)
        writtenLength = barLength;
    const bool isPickup = bar.IsFirst() && writtenLength < barLength;

    for (size_t i = 0; i < staves.size(); ++i) {
        StoreOnsets(measures[i], staves[i]);
        if (staves[i].hasOverlap)
            CutOverlaps(measures[i]);
        PlaceGraceEvents(measures[i], Rounded(staves[i].end));
        StoreResult(measures[i], staves[i], writtenLength, lastsAsWritten || isPickup ? writtenLength : barLength);
    }
}

// A whole rest stands for the bar when it is alone in its voice. So it does when the rest of its voice fills the bar
// without it: then it belongs to another voice, which the matcher has not yet given it.
bool CBarTiming::FindMeasureRests(const std::vector<CVerticalEventChunk*>& events, int barLength)
{
    bool found = false;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        CDurationChunk* wholeRest = nullptr;
        double others = 0;
        for (const CVerticalEventChunk* event : events) {
            CDurationChunk* member = event->GetMember(voice);
            if (!member)
                continue;
            member->m_isMeasureRest = false;
            member->m_timeCorrection = 0;
            if (!wholeRest && IsPlainWholeRest(*member))
                wholeRest = member;
            else if (!event->IsGrace())
                others += member->GetExactLength();
        }
        if (wholeRest && (others == 0 || (Rounded(others) == barLength && barLength <= kWholeTicks)))
            found = wholeRest->m_isMeasureRest = true;
    }
    return found;
}

TTimedStaff CBarTiming::DescribeColumns(TMeasureEvents& measure)
{
    TTimedStaff staff;
    for (CVerticalEventChunk* event : measure.events) {
        TTimedColumn column{event->GetPosition(), {}};
        bool takesTime = false;
        for (int voice = 0; voice < kVoiceCount && !event->IsGrace(); ++voice) {
            const CDurationChunk* member = event->GetMember(voice);
            if (!member || member->m_isMeasureRest)
                continue;
            const CStemChunk* stem = event->GetStem(voice);
            column.voices[voice] = {member->GetExactLength(), stem ? stem->GetOwnDirection() : 0};
            takesTime = takesTime || column.voices[voice].length > 0;
        }
        if (takesTime) {
            staff.columns.push_back(column);
            measure.columns.push_back(event);
        }
    }
    return staff;
}

// Events without time of their own take that of the next column; a measure rest begins with the bar.
void CBarTiming::StoreOnsets(const TMeasureEvents& measure, const TTimedStaff& staff)
{
    size_t next = 0;
    for (CVerticalEventChunk* event : measure.events) {
        const bool isColumn = next < measure.columns.size() && measure.columns[next] == event;
        const bool restsThroughout = !isColumn && !event->IsGrace() && event->HasVoices();
        event->m_time =
            restsThroughout ? 0 : Rounded(next < staff.columns.size() ? staff.columns[next].onset : staff.end);
        event->m_timeCorrection = 0;
        next += isColumn ? 1 : 0;
    }
}

void CBarTiming::CutOverlaps(const TMeasureEvents& measure)
{
    std::array<CDurationChunk*, kVoiceCount> sounding{};
    for (const CVerticalEventChunk* event : measure.columns) {
        for (CDurationChunk* member : event->GetMembers()) {
            if (member->m_isMeasureRest)
                continue;
            if (CDurationChunk* earlier = std::exchange(sounding[member->GetVoice()], member)) {
                const int end = earlier->GetVerticalEvent()->m_time + earlier->GetLength(true);
                earlier->m_timeCorrection = std::max(end - event->m_time, 0);
            }
        }
    }
}

// Grace notes begin on the beat of the event they lead to and take their time from it. Those after the last column
// are played just before its end.
void CBarTiming::PlaceGraceEvents(const TMeasureEvents& measure, int end)
{
    std::vector<CVerticalEventChunk*> graces;
    const auto place = [&graces](int room) {
        int wanted = 0;
        for (const CVerticalEventChunk* grace : graces)
            wanted += grace->GetMaxLength(true);
        const int taken = wanted < room ? wanted : room / 2;
        int passed = 0;
        for (CVerticalEventChunk* grace : graces) {
            grace->m_timeCorrection = Scale(passed, taken, wanted);
            grace->m_time += grace->m_timeCorrection;
            passed += grace->GetMaxLength(true);
        }
        return taken;
    };

    size_t next = 0;
    for (CVerticalEventChunk* event : measure.events) {
        if (event->IsGrace()) {
            graces.push_back(event);
        } else if (next < measure.columns.size() && measure.columns[next] == event) {
            ++next;
            event->m_timeCorrection = graces.empty() ? 0 : place(event->GetMinLength(true));
            event->m_time += event->m_timeCorrection;
            graces.clear();
        }
    }

    if (measure.columns.empty()) {
        place(measure.measure->GetLength());
        return;
    }
    const int taken = place(std::max(end - measure.columns.back()->m_time, 0));
    for (CVerticalEventChunk* grace : graces) {
        grace->m_time -= taken;
        grace->m_timeCorrection = 0;
    }
}

void CBarTiming::StoreResult(const TMeasureEvents& entry, const TTimedStaff& staff, int writtenLength,
                             int expectedLength)
{
    CMeasure& measure = *entry.measure;
    const int end = Rounded(staff.end);
    measure.m_writtenLength = end;
    if (entry.hasMeasureRest) {
        measure.m_writtenLength = std::max(end, std::min(writtenLength, expectedLength));
        for (const CVerticalEventChunk* event : entry.events)
            for (CDurationChunk* member : event->GetMembers())
                if (member->m_isMeasureRest)
                    member->m_timeCorrection = member->GetLength(true) - expectedLength;
    }

    const bool leavesRoom = end < expectedLength || staff.hasSilence;
    const auto roomIsFilled = [&] {
        return staff.columns.empty() || entry.hasMeasureRest || !measure.GetVisitingEvents().empty();
    };
    measure.m_addsUp = end <= expectedLength && !staff.hasOverlap && (!leavesRoom || roomIsFilled());
}

void CMeasure::UpdateMeasure()
{
    CBarTiming::Update(this);
}

int CMeasure::GetWrittenLength() const
{
    CBarTiming::Update(this);
    return m_writtenLength;
}

bool CMeasure::HasRhythmError() const
{
    CBarTiming::Update(this);
    return !m_addsUp && !IsOnOssiaStaff();
}

int CSystem::GetWrittenLength() const
{
    int length = 0;
    for (const CMeasure* measure : GetMeasures())
        if (!measure->IsOnOssiaStaff())
            length = std::max(length, measure->GetWrittenLength());
    return length > 0 ? length : GetLength();
}

} // namespace notavio
