// The base of whatever turns a sign of the score into performance, such as a slur, an accent or a trill. A group knows
// the notes it acts on and their measures, and these know the group. Whenever a measure has been reset from the score,
// its groups apply themselves to it again, so that their effects never pile up.

#pragma once

#include "model/midi/midi_object.h"

namespace notavio {

class CMidiMeasure;
class CMidiNote;
class CMidiTrackEvent;

// In the order in which the groups are applied.
enum class MidiGroupKind {
    VelocityAsModulation,
    Accelerando,
    Fermata,
    Crescendo,
    Sforzato,
    Sforzando,
    StrongAccent,
    Accent,
    Staccato,
    Tenuto,
    Slur,
    Arpeggio,
    Glissando,
    Trill,
    InvertedMordent,
    Mordent,
    Tremolo,
    AlternatingTremolo,
    Turn,
    Styles,
    Swing,
    Random,
};

class CMidiNoteGroup : public CMidiObject {
public:
    explicit CMidiNoteGroup(MidiGroupKind kind) : CMidiObject(kNoMidiId), m_kind(kind) {}
    CMidiNoteGroup(const CMidiNoteGroup&) = delete;
    // A group that generates events has to delete them before it gets here.
    ~CMidiNoteGroup() override;

    MidiGroupKind GetKind() const { return m_kind; }
    // In the order of time.
    const std::vector<CMidiNote*>& GetNotes() const { return m_notes; }
    virtual int GetStartTime() const;
    // A note outside a measure is not taken.
    virtual void AddNote(CMidiNote& note);
    virtual void RemoveNote(CMidiNote& note);
    void RemoveAllNotes();
    void SortNotes();

    // The measures that the group has to act on, and those that know of it at present.
    virtual std::vector<CMidiMeasure*> GetMeasures() const;
    const std::vector<CMidiMeasure*>& GetLinkedMeasures() const { return m_measures; }
    void UpdateMeasureLinks();
    virtual void InvalidateMeasures();
    virtual void InvalidateMeasure(CMidiMeasure& measure);

    virtual void Apply(CMidiMeasure& measure) = 0;
    // An event that the group generated is being destroyed.
    virtual void ForgetCreatedEvent(CMidiTrackEvent&) {}

private:
    friend class CMidiMeasure;

    MidiGroupKind m_kind;
    std::vector<CMidiNote*> m_notes;
    std::vector<CMidiMeasure*> m_measures;
};

} // namespace notavio
