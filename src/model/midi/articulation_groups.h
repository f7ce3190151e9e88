// The marks of a chord that change how its notes are played: accents make them louder, a staccato shorter and a
// tenuto longer. Each group belongs to one stem and acts on the twins of its notes.

#pragma once

#include "model/midi/note_group.h"

namespace notavio {

class CStemChunk;

class CMidiArticulationGroup : public CMidiNoteGroup {
public:
    using CMidiNoteGroup::CMidiNoteGroup;
    ~CMidiArticulationGroup() override;

    CStemChunk* GetChunk() const { return m_chunk; }
    // Takes the twins of the stem's notes as members.
    void SetChunk(CStemChunk* chunk);
    std::vector<CMidiMeasure*> GetMeasures() const override;
    void ForgetCreatedEvent(CMidiTrackEvent& event) override;

protected:
    // Gives a note a new performed length. Past the barline it goes on in tied notes of the following bars, which
    // belong to the group.
    void SetNoteLength(CMidiNote& note, int length);
    void DeleteCreatedNotes();

private:
    CStemChunk* m_chunk = nullptr;
    std::vector<CMidiNote*> m_created;
    bool m_deleting = false;
};

// Kinds Sforzato and Sforzando add 30 percent; a strong accent and an accent add the stem's amount.
class CMidiAccent final : public CMidiArticulationGroup {
public:
    static constexpr int kSuddenAccentPercent = 30;

    explicit CMidiAccent(MidiGroupKind kind) : CMidiArticulationGroup(kind) {}
    void Apply(CMidiMeasure& measure) override;
};

class CMidiStaccatoTenuto final : public CMidiArticulationGroup {
public:
    explicit CMidiStaccatoTenuto(bool staccato)
        : CMidiArticulationGroup(staccato ? MidiGroupKind::Staccato : MidiGroupKind::Tenuto)
    {
    }
    void Apply(CMidiMeasure& measure) override;
};

// The groups that the marks of a stem call for, with their members.
std::vector<std::unique_ptr<CMidiNoteGroup>> CreateArticulationGroups(CStemChunk& stem);

} // namespace notavio
