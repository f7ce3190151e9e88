#include "model/midi/midi_system.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_structure_operations.h"
#include "model/score/system.h"

namespace notavio {

namespace {

TMidiMeter MakeUsable(TMidiMeter meter)
{
    meter.numerator = std::max(meter.numerator, 1);
    meter.denominator = std::max(meter.denominator, 1);
    return meter;
}

} // namespace

CMidiSystem::CMidiSystem(int id, CMidiPart& part) : CMidiObject(id), m_part(part), m_measures(part.GetTrackCount()) {}

CMidiSystem::~CMidiSystem() = default;

CMidiSystem* CMidiSystem::InsertUndoable(CUndoTransaction& transaction, CMidiPart& part, int index)
{
    const CUndoGroup group(transaction, "Add midi system");
    const int id = part.GetMidi().NewId();
    transaction.DoOperation(std::make_unique<COpMidiSystemIns>(part, id, index));
    CMidiSystem* system = part.FindSystemById(id);
    for (const auto& track : part.GetTracks()) {
        if (system && !system->GetMeasure(*track))
            CMidiMeasure::InsertUndoable(transaction, *track, *system);
    }
    return system;
}

CSystem* CMidiSystem::GetScoreSystem() const
{
    return dynamic_cast<CSystem*>(GetScoreTwin());
}

CMidiSystem* CMidiSystem::GetPrev() const
{
    return m_part.GetSystemByIndex(m_index - 1);
}

CMidiSystem* CMidiSystem::GetNext() const
{
    return m_part.GetSystemByIndex(m_index + 1);
}

int CMidiSystem::GetDivision() const
{
    return m_part.GetMidi().GetDivision();
}

int CMidiSystem::GetStart() const
{
    m_part.ComputeStarts(m_index + 1);
    return m_start;
}

int CMidiSystem::GetFirstBarNumber() const
{
    m_part.ComputeStarts(m_index + 1);
    return m_firstBarNumber;
}

int CMidiSystem::GetBarLengthAtDivision(int division) const
{
    if (m_writtenDuration)
        return ClampMidiTime(std::int64_t{division} * *m_writtenDuration / kQuarterTicks);
    return std::max(m_meter.GetBarLength(division), 1);
}

int CMidiSystem::GetBarLength() const
{
    return GetBarLengthAtDivision(GetDivision());
}

int CMidiSystem::GetLengthAtDivision(int division) const
{
    return ClampMidiTime(std::int64_t{GetBarLengthAtDivision(division)} * m_barCount);
}

int CMidiSystem::GetLength() const
{
    return GetLengthAtDivision(GetDivision());
}

int CMidiSystem::GetBeatLength() const
{
    return GetDivision() * 4 / m_meter.denominator;
}

void CMidiSystem::SetBarCount(int count)
{
    count = std::clamp(count, 1, kMaxMidiTime);
    if (std::exchange(m_barCount, count) != count)
        RecomputeStarts();
}

void CMidiSystem::SetWrittenDuration(std::optional<int> scoreTicks)
{
    if (std::exchange(m_writtenDuration, scoreTicks) == scoreTicks)
        return;
    RecomputeStarts();
    InvalidateMeasures();
}

void CMidiSystem::RecomputeStarts()
{
    m_part.InvalidateStarts(m_index);
    for (const auto& measure : m_measures) {
        if (measure && !measure->GetNext())
            measure->GetTrack().PinEndOfTrack();
    }
    m_part.GetMidi().StopBeforeEdit();
}

int CMidiSystem::ScoreDurationToTicks(int scoreTicks) const
{
    return static_cast<int>(std::int64_t{GetDivision()} * scoreTicks / kQuarterTicks);
}

int CMidiSystem::TicksToScoreDuration(int ticks) const
{
    return static_cast<int>(std::int64_t{ticks} * kQuarterTicks / GetDivision());
}

const CMidiSystem* CMidiSystem::GetNextInRun() const
{
    const CMidiSystem* next = GetNext();
    return next && next->m_meter == m_meter ? next : nullptr;
}

TMidiPosition CMidiSystem::TimeToPositionInRun(int ticks) const
{
    int bar = 0;
    const CMidiSystem* system = this;
    for (; ticks >= system->GetLength() && system->GetNextInRun(); system = system->GetNext()) {
        ticks -= system->GetLength();
        bar += system->m_barCount;
    }
    if (const int barLength = system->GetBarLength(); barLength > 0) {
        bar += ticks / barLength;
        ticks %= barLength;
    }
    const int beatLength = GetBeatLength();
    return beatLength > 0 ? TMidiPosition{bar, ticks / beatLength, ticks % beatLength} : TMidiPosition{bar, 0, ticks};
}

int CMidiSystem::PositionToTimeInRun(const TMidiPosition& position) const
{
    std::int64_t bar = position.bar;
    const CMidiSystem* system = this;
    for (; bar >= system->m_barCount && system->GetNextInRun(); system = system->GetNext())
        bar -= system->m_barCount;
    return ClampMidiTime(system->GetStart() - GetStart() + bar * system->GetBarLength() +
                         std::int64_t{position.beat} * GetBeatLength() + position.tick);
}

CMidiMeasure* CMidiSystem::GetMeasureAt(int trackIndex) const
{
    return trackIndex >= 0 && trackIndex < GetMeasureSlotCount() ? m_measures[trackIndex].get() : nullptr;
}

CMidiMeasure* CMidiSystem::GetMeasure(const CMidiTrack& track) const
{
    return &track.GetPart() == &m_part ? GetMeasureAt(track.GetIndex()) : nullptr;
}

CMidiMeasure* CMidiSystem::FindMeasureById(int id) const
{
    for (const auto& measure : m_measures) {
        if (measure && measure->GetId() == id)
            return measure.get();
    }
    return nullptr;
}

std::optional<std::pair<int, int>> CMidiSystem::GetMarkedMeasureRange() const
{
    std::optional<std::pair<int, int>> range;
    for (int index = 0; index < GetMeasureSlotCount(); ++index) {
        if (m_measures[index] && m_measures[index]->HasMarkedEvent())
            range = {range && range->first > 0 ? range->first : index, index};
    }
    return range;
}

void CMidiSystem::MoveConductorEvents(CMidiSystem& target)
{
    if (!GetFirstMeasure() || !target.GetFirstMeasure())
        return;
    for (CMidiTrackEvent* event : GetFirstMeasure()->ListPrimaryEvents())
        event->AttachToMeasure(*target.GetFirstMeasure());
}

void CMidiSystem::InvalidateMeasures()
{
    for (const auto& measure : m_measures) {
        if (measure)
            measure->Invalidate(false);
    }
}

void CMidiSystem::Resync()
{
    InvalidateMeasures();
    m_part.SyncPending(true);
}

CMidiTimeSignature* CMidiSystem::GetTimeSignatureEvent() const
{
    const CMidiMeasure* conductor = GetFirstMeasure();
    return conductor ? static_cast<CMidiTimeSignature*>(conductor->FindNext(nullptr, CMidiTimeSignature::kKind))
                     : nullptr;
}

void CMidiSystem::AssignTimeSignature(const TMidiMeter& meter)
{
    if (MakeUsable(meter) == m_meter)
        return;
    m_meter = MakeUsable(meter);
    for (CMidiSystem* later = GetNext(); later && !later->GetTimeSignatureEvent(); later = later->GetNext())
        later->m_meter = m_meter;
    RecomputeStarts();
}

void CMidiSystem::SetTimeSignature(const TMidiMeter& meter)
{
    // The bars of a score are each told their own, so there a change does not run on through the whole part.
    if (!m_part.IsLinked()) {
        AssignTimeSignature(meter);
    } else if (std::exchange(m_meter, MakeUsable(meter)) != MakeUsable(meter)) {
        RecomputeStarts();
        if (CMidiSystem* next = GetNext())
            next->UpdateTimeSignatureEvent();
    }
    UpdateTimeSignatureEvent();
}

void CMidiSystem::UpdateTimeSignatureEvent()
{
    const bool isNeeded = !GetPrev() || GetPrev()->m_meter != m_meter;
    CMidiTimeSignature* event = GetTimeSignatureEvent();
    if (isNeeded && !event && GetFirstMeasure())
        GetFirstMeasure()->AddEvent(std::make_unique<CMidiTimeSignature>(m_part.GetMidi().NewId()));
    else if (!isNeeded && event && m_part.IsLinked())
        event->DetachFromMeasure();
}

CMidiTimeSignature* CMidiSystem::ChangeTimeSignature(CUndoTransaction& transaction, const TMidiMeter& meter)
{
    RecordMidiChange<COpMidiTimeSignatureChg>(transaction, "Change time signature", *this, meter);
    return GetTimeSignatureEvent();
}

CMidiTimeSignature* CMidiSystem::ChangeTimeSignatureKeep(CUndoTransaction& transaction, int numerator, int denominator)
{
    return ChangeTimeSignature(transaction,
                               {numerator, denominator, m_meter.clocksPerClick, m_meter.thirtySecondsPerQuarter});
}

CMidiMetaKeySignature* CMidiSystem::GetKeySignature(int trackIndex) const
{
    const CMidiTrack* track = m_part.GetTrack(trackIndex);
    return track ? static_cast<CMidiMetaKeySignature*>(track->FindLastUpToBar(m_index, CMidiMetaKeySignature::kKind))
                 : nullptr;
}

CMidiMetaKeySignature* CMidiSystem::GetFirstKeySignature() const
{
    for (int trackIndex = 0; trackIndex < GetMeasureSlotCount(); ++trackIndex) {
        if (CMidiMetaKeySignature* event = GetKeySignature(trackIndex))
            return event;
    }
    return nullptr;
}

void CMidiSystem::SetKeySignature(int trackIndex, const TMidiKeySignature& key)
{
    CMidiMeasure* measure = GetMeasureAt(trackIndex);
    if (!measure)
        return;
    const CMidiMetaKeySignature* before = GetPrev() ? GetPrev()->GetKeySignature(trackIndex) : nullptr;
    auto* own = static_cast<CMidiMetaKeySignature*>(measure->FindPrev(nullptr, CMidiMetaKeySignature::kKind));
    if (before && before->GetKey() == key)
        RemoveKeySignature(trackIndex);
    else if (own)
        own->SetKey(key);
    else
        measure->AddEvent(std::make_unique<CMidiMetaKeySignature>(m_part.GetMidi().NewId(), key));
}

void CMidiSystem::RemoveKeySignature(int trackIndex)
{
    const CMidiMeasure* measure = GetMeasureAt(trackIndex);
    if (CMidiTrackEvent* own = measure ? measure->FindPrev(nullptr, CMidiMetaKeySignature::kKind) : nullptr)
        own->DetachFromMeasure();
}

void CMidiSystem::SetKeySignatureAll(CUndoTransaction& transaction, const TMidiKeySignature& key)
{
    const CUndoGroup group(transaction, "Change key signature");
    for (const auto& measure : m_measures) {
        if (measure)
            measure->ChangeKeySignature(transaction, key);
    }
}

void CMidiSystem::SetTempo(CUndoTransaction& transaction, int microseconds)
{
    if (CMidiTempo* tempo = m_part.GetMidi().FindTempoAt(GetStart() + 1))
        tempo->ChangeTempo(transaction, microseconds);
    else if (CMidiMeasure* conductor = GetFirstMeasure())
        CMidiTempo::Insert(transaction, *conductor, 0, microseconds);
}

} // namespace notavio
