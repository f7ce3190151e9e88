#include "model/midi/midi_track.h"

#include "base/text.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/text_events.h"
#include "model/operations/midi_structure_operations.h"
#include "model/score/staff.h"

namespace notavio {

CMidiTrack::CMidiTrack(int id, CMidiPart& part, bool isConductor)
    : CMidiRangeSelectionObject(id), m_part(part), m_isConductor(isConductor)
{
    m_voiceInstrumentIds.fill(kNoMidiId);
}

CMidiTrack::~CMidiTrack()
{
    DeleteAllMeasures();
    CMidiInstrumentList& instruments = m_part.GetMidi().GetInstrumentList();
    for (const int id : m_voiceInstrumentIds) {
        if (CMidiInstrument* instrument = id == kNoMidiId ? nullptr : instruments.FindById(id)) {
            instrument->SetScoreLink(nullptr, 0);
            instruments.RemoveInstrument(*instrument);
        }
    }
}

void CMidiTrack::DeleteAllMeasures()
{
    const std::vector<CMidiMeasure*> measures = GetMeasures();
    for (CMidiMeasure* measure : measures)
        measure->AbandonEvents();
    m_firstMeasure = m_lastMeasure = nullptr;
    m_measuresByKind.clear();
    m_uses.clear();
    for (CMidiMeasure* measure : measures)
        measure->GetSystem().m_measures[m_index].reset();
}

CStaff* CMidiTrack::GetStaff() const
{
    return dynamic_cast<CStaff*>(GetScoreTwin());
}

int CMidiTrack::GetGlobalIndex() const
{
    int index = m_index;
    for (int part = 0; part < m_part.GetIndex(); ++part)
        index += m_part.GetMidi().GetPart(part)->GetTrackCount();
    return index;
}

bool CMidiTrack::IsAutoDrumTrack() const
{
    return m_part.GetDrumTrack() == this;
}

bool CMidiTrack::HasSelection() const
{
    return IsSelected() || std::ranges::any_of(GetMeasures(), &CMidiMeasure::HasSelection);
}

TMidiKeyRange CMidiTrack::GetKeyRange() const
{
    TMidiKeyRange range;
    for (const CMidiMeasure* measure : GetMeasures()) {
        if (const TMidiKeyRange inMeasure = measure->GetKeyRange(); !inMeasure.IsEmpty()) {
            range.Add(inMeasure.lowest);
            range.Add(inMeasure.highest);
        }
    }
    return range;
}

std::string CMidiTrack::GetName() const
{
    if (const CStaff* staff = GetStaff())
        return staff->GetName();
    const CMidiTrackEvent* event = IsLinked() ? nullptr : FindNextEvent(nullptr, CMidiTrackNameText::kKind);
    return event ? static_cast<const CMidiTrackNameText*>(event)->GetDisplayText() : m_name;
}

std::string CMidiTrack::GetTitle(bool isShort) const
{
    const bool namesPart = !isShort && m_part.GetMidi().GetPartCount() > 1;
    const std::string number =
        namesPart ? Format("Part %2d, Track %2d", m_part.GetIndex() + 1, m_index) : std::to_string(m_index);
    const std::string name = GetName();
    return name.empty() ? number : number + ": " + name;
}

std::vector<CMidiObject*> CMidiTrack::GetChildren() const
{
    const std::vector<CMidiMeasure*> measures = GetMeasures();
    return {measures.begin(), measures.end()};
}

int CMidiTrack::GetSelectableLength() const
{
    return m_part.GetEndTime();
}

void CMidiTrack::SelectChildrenInRange(unsigned voiceMask)
{
    const auto [start, end] = GetSelectedRange();
    for (CMidiMeasure* measure : GetMeasures()) {
        const int barStart = measure->GetStart();
        if (end >= 0 && barStart >= end)
            break;
        if (start < barStart + measure->GetLength())
            measure->SelectRange(std::max(start - barStart, -1), std::max(end - barStart, -1), voiceMask);
    }
}

std::vector<CMidiMeasure*> CMidiTrack::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures;
    for (CMidiMeasure* measure = m_firstMeasure; measure; measure = measure->GetNext())
        measures.push_back(measure);
    return measures;
}

CMidiMeasure* CMidiTrack::GetMeasureByIndex(int barIndex) const
{
    const CMidiSystem* system = m_part.GetSystemByIndex(std::max(barIndex, 0));
    return system ? system->GetMeasure(*this) : nullptr;
}

CMidiMeasure* CMidiTrack::FindMeasureById(int id) const
{
    CMidiMeasure* measure = m_firstMeasure;
    while (measure && measure->GetId() != id)
        measure = measure->GetNext();
    return measure;
}

CMidiMeasure* CMidiTrack::FindMeasureAt(int time, OnBarline rule) const
{
    const CMidiSystem* system = m_part.FindSystemAt(time, rule);
    return system ? system->GetMeasure(*this) : nullptr;
}

CMidiMeasure* CMidiTrack::InsertMeasure(CMidiSystem& system, int id)
{
    if (&system.GetPart() != &m_part || m_index < 0 || system.GetMeasure(*this))
        return nullptr;
    m_part.GetMidi().StopBeforeEdit();
    CMidiMeasure* previous = m_lastMeasure;
    if (previous && previous->GetSystem().GetIndex() > system.GetIndex()) {
        previous = nullptr;
        for (const CMidiSystem* earlier = system.GetPrev(); earlier && !previous; earlier = earlier->GetPrev())
            previous = earlier->GetMeasure(*this);
    }

    system.m_measures[m_index] = std::make_unique<CMidiMeasure>(id, *this, system);
    CMidiMeasure* measure = system.GetMeasure(*this);
    CMidiMeasure* next = std::exchange(previous ? previous->m_next : m_firstMeasure, measure);
    (next ? next->m_prev : m_lastMeasure) = measure;
    measure->m_prev = previous;
    measure->m_next = next;

    if (!previous && next)
        MoveAutoProgramChanges(*next, *measure);
    PinEndOfTrack();
    return measure;
}

CMidiMeasure& CMidiTrack::AppendMeasure(int id)
{
    CMidiSystem* system = m_lastMeasure ? m_lastMeasure->GetSystem().GetNext() : m_part.GetFirstSystem();
    if (!system)
        system = &m_part.AppendSystem(false);
    InsertMeasure(*system, id);
    return *system->GetMeasure(*this);
}

void CMidiTrack::RemoveMeasure(CMidiMeasure& measure, bool shiftFollowing)
{
    if (&measure.GetTrack() != this)
        return;
    m_part.GetMidi().StopBeforeEdit();
    measure.ClearEvents();
    CMidiMeasure* next = measure.m_next;
    if (next && !measure.m_prev)
        MoveAutoProgramChanges(measure, *next);
    while (CMidiTrackEvent* rest = measure.GetPrevEvent(nullptr))
        measure.RemoveEvent(*rest);

    (measure.m_prev ? measure.m_prev->m_next : m_firstMeasure) = next;
    (next ? next->m_prev : m_lastMeasure) = measure.m_prev;
    measure.GetSystem().m_measures[m_index].reset();
    for (; shiftFollowing && next; next = next->m_next) {
        CMidiSystem* former = std::exchange(next->m_system, next->m_system->GetPrev());
        next->m_system->m_measures[m_index] = std::move(former->m_measures[m_index]);
    }
    PinEndOfTrack();
}

void CMidiTrack::InvalidateMeasures()
{
    for (CMidiMeasure* measure : GetMeasures())
        measure->Invalidate(false);
}

void CMidiTrack::SyncPending(bool perform)
{
    m_part.SyncPending(perform);
}

CMidiTrack* CMidiTrack::Create(CUndoTransaction& transaction, CMidiPart& part, int index, const std::string& name)
{
    const CUndoGroup group(transaction, "Add midi track");
    const int id = part.GetMidi().NewId();
    transaction.DoOperation(std::make_unique<COpMidiTrackIns>(part, id, std::max(index, 1), name));
    CMidiTrack* track = part.FindTrackById(id);
    for (const auto& system : part.GetSystems()) {
        if (track)
            CMidiMeasure::InsertUndoable(transaction, *track, *system);
    }
    return track;
}

void CMidiTrack::Delete(CUndoTransaction& transaction)
{
    if (!m_part.CanDeleteTrack(*this))
        return;
    const CUndoGroup group(transaction, "Remove midi track");
    const std::vector<CMidiMeasure*> measures = GetMeasures();
    for (CMidiMeasure* measure : measures) {
        measure->DeleteEvents(transaction);
        transaction.DoOperation(std::make_unique<COpMidiMeasureDel>(*measure));
    }
    transaction.DoOperation(std::make_unique<COpMidiTrackDel>(*this));
}

void CMidiTrack::SetName(CUndoTransaction& transaction, const std::string& name)
{
    if (name == GetName())
        return;
    const CUndoGroup group(transaction, "Change text");
    if (CStaff* staff = GetStaff())
        staff->ChangeNameAndAbbreviation(transaction, name, name);
    else if (CMidiTrackEvent* event = FindNextEvent(nullptr, CMidiTrackNameText::kKind))
        static_cast<CMidiTrackNameText*>(event)->ChangeText(transaction, name);
    else if (CMidiMeasure* first = EnsureMeasureAt(transaction, 0))
        CMidiMetaText::Insert(transaction, midi_meta::kTrackName, *first, 0, name);
}

CMidiMeasure* CMidiTrack::EnsureMeasureAt(CUndoTransaction& transaction, int time, OnBarline rule)
{
    const CMidiSystem* system = m_part.EnsureSystemAt(transaction, time, rule);
    return system ? system->GetMeasure(*this) : nullptr;
}

void CMidiTrack::Transpose(CUndoTransaction& transaction, int semitones, bool selectedOnly)
{
    const CUndoGroup group(transaction, "Edit note's MIDI pitch");
    for (CMidiMeasure* measure : GetMeasures())
        measure->Transpose(transaction, semitones, selectedOnly);
}

} // namespace notavio
