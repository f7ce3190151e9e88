#include "model/midi/note_group.h"

#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_system.h"

namespace notavio {

namespace {

int GetBarIndex(const CMidiNote& note)
{
    return note.GetMeasure() ? note.GetMeasure()->GetSystem().GetIndex() : -1;
}

bool NotePrecedes(const CMidiNote* first, const CMidiNote* second)
{
    return std::pair(GetBarIndex(*first), first->GetTime()) < std::pair(GetBarIndex(*second), second->GetTime());
}

template <class T>
bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::ranges::find(list, item) != list.end();
}

} // namespace

CMidiNoteGroup::~CMidiNoteGroup()
{
    for (CMidiNote* note : std::exchange(m_notes, {}))
        note->RemoveGroup(*this);
    while (!m_measures.empty())
        m_measures.back()->RemoveNoteGroup(*this);
}

int CMidiNoteGroup::GetStartTime() const
{
    return m_notes.empty() ? 0 : m_notes.front()->GetAbsTime();
}

void CMidiNoteGroup::AddNote(CMidiNote& note)
{
    if (!note.GetMeasure() || Holds(m_notes, &note))
        return;
    m_notes.insert(std::ranges::upper_bound(m_notes, &note, NotePrecedes), &note);
    note.GetMeasure()->AddNoteGroup(*this);
    note.AddGroup(*this);
}

void CMidiNoteGroup::RemoveNote(CMidiNote& note)
{
    if (std::erase(m_notes, &note) == 0)
        return;
    note.RemoveGroup(*this);
    UpdateMeasureLinks();
}

void CMidiNoteGroup::RemoveAllNotes()
{
    while (!m_notes.empty())
        RemoveNote(*m_notes.back());
}

void CMidiNoteGroup::SortNotes()
{
    std::ranges::stable_sort(m_notes, NotePrecedes);
}

std::vector<CMidiMeasure*> CMidiNoteGroup::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures;
    for (const CMidiNote* note : m_notes) {
        if (note->GetMeasure() && !Holds(measures, note->GetMeasure()))
            measures.push_back(note->GetMeasure());
    }
    return measures;
}

void CMidiNoteGroup::UpdateMeasureLinks()
{
    const std::vector<CMidiMeasure*> wanted = GetMeasures();
    for (CMidiMeasure* measure : std::vector(m_measures)) {
        if (!Holds(wanted, measure))
            measure->RemoveNoteGroup(*this);
    }
    for (CMidiMeasure* measure : wanted)
        measure->AddNoteGroup(*this);
}

void CMidiNoteGroup::InvalidateMeasures()
{
    for (CMidiMeasure* measure : GetMeasures())
        measure->Invalidate(false);
}

void CMidiNoteGroup::InvalidateMeasure(CMidiMeasure& measure)
{
    measure.Invalidate(false);
}

} // namespace notavio
