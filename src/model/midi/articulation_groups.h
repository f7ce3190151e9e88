// The signs of the score that change how its notes are played: the marks of a chord, ornaments, slurs, trills,
// dynamics and tempo changes, fermatas and arpeggios. Each group acts on the twins of the notes that its sign governs,
// and is made again whenever their bars are built again.

#pragma once

#include "model/midi/note_group.h"

namespace notavio {

class CAccelerandoChunkData;
class CArpeggioChunk;
class CDurationChunk;
class CDynamicsChunkData;
class CGlissChunkData;
class CLongTremoloChunkData;
class CMidiTempo;
class CSlurChunkData;
class CStemChunk;
class CTrillChunkData;
class CVerticalEventChunk;

// A group that can lengthen notes past their barline, with tied notes of its own in the following bars.
class CMidiLengtheningGroup : public CMidiNoteGroup {
public:
    using CMidiNoteGroup::CMidiNoteGroup;
    ~CMidiLengtheningGroup() override;

    void ForgetCreatedEvent(CMidiTrackEvent& event) override;

protected:
    // Changes the performed length only.
    void SetNoteLength(CMidiNote& note, int length);
    // Those made for the notes of one measure, or all.
    void DeleteCreatedNotes(const CMidiMeasure* source = nullptr);
    // A short note made of the source note's values that follows the previous piece. Without a measure it goes into
    // that of the previous piece.
    CMidiNote& AddPiece(CMidiNote& previous, int key, int time, int length, CMidiMeasure* measure = nullptr);

private:
    struct TCreated {
        CMidiNote* note;
        const CMidiMeasure* source; // Where the note lies that it continues.
    };

    std::vector<TCreated> m_created;
    bool m_deleting = false;
};

class CMidiArticulationGroup : public CMidiLengtheningGroup {
public:
    using CMidiLengtheningGroup::CMidiLengtheningGroup;

    CStemChunk* GetChunk() const { return m_chunk; }
    // Takes the twins of the stem's notes as members.
    void SetChunk(CStemChunk* chunk);
    std::vector<CMidiMeasure*> GetMeasures() const override;

private:
    CStemChunk* m_chunk = nullptr;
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

// While velocity goes out as modulation, each chord sends the mean velocity of its notes on the modulation wheel.
class CMidiVelocityAsMod final : public CMidiNoteGroup {
public:
    static constexpr int kModulationController = 1;
    static constexpr int kLargestWheelValue = 0x3FFF;
    static constexpr int kMidiValueCount = 128;

    CMidiVelocityAsMod(const CDurationChunk& chunk, CMidiMeasure& measure);
    ~CMidiVelocityAsMod() override;

    std::vector<CMidiMeasure*> GetMeasures() const override { return {&m_measure}; }
    void Apply(CMidiMeasure& measure) override;
    void ForgetCreatedEvent(CMidiTrackEvent& event) override;

private:
    void DeleteEvent();

    const CDurationChunk& m_chunk;
    CMidiMeasure& m_measure;
    CMidiTrackEvent* m_event = nullptr;
};

// Mordents and turns play neighbour notes before the note's own key; a tremolo repeats the chord's last note.
class CMidiOrnament final : public CMidiArticulationGroup {
public:
    using CMidiArticulationGroup::CMidiArticulationGroup;
    void Apply(CMidiMeasure& measure) override;
};

// The notes under a crescendo or diminuendo run from its begin velocity to its end velocity.
class CMidiCrescendo final : public CMidiNoteGroup {
public:
    explicit CMidiCrescendo(const CDynamicsChunkData& data) : CMidiNoteGroup(MidiGroupKind::Crescendo), m_data(data) {}
    void Apply(CMidiMeasure& measure) override;

private:
    const CDynamicsChunkData& m_data;
};

// Each note under a slur is held longer, but none past the end of the last.
class CMidiSlur final : public CMidiLengtheningGroup {
public:
    explicit CMidiSlur(const CSlurChunkData& data) : CMidiLengtheningGroup(MidiGroupKind::Slur), m_data(data) {}
    void Apply(CMidiMeasure& measure) override;

private:
    const CSlurChunkData& m_data;
};

// A fermata slows the tempo by its percentage while its chord or rest lasts, and then restores it.
class CMidiFermata final : public CMidiNoteGroup {
public:
    CMidiFermata(const CDurationChunk& chunk, CMidiMeasure& measure);
    ~CMidiFermata() override;

    std::vector<CMidiMeasure*> GetMeasures() const override { return {&m_measure}; }
    void Apply(CMidiMeasure& measure) override;
    void ForgetCreatedEvent(CMidiTrackEvent& event) override;

private:
    void DeleteTempos();
    // The absolute ticks the fermata's chord or rest spans; false when it changes no tempo.
    bool GetSpan(int& start, int& end) const;
    // In microseconds per quarter, leaving out the tempos that fermatas have put in.
    int TempoInForce(int time) const;
    int GetSlowBpm(int start) const;
    // Where another sign has put a tempo at the same time already, that one stays.
    void Place(CMidiTempo*& own, int time, int microseconds);

    const CDurationChunk& m_chunk;
    CMidiMeasure& m_measure;
    CMidiTempo* m_slowDown = nullptr;
    CMidiTempo* m_restore = nullptr;
};

// The notes of an arpeggiated chord start one after the other, from the lowest key or from the highest, and all end
// together. A chain over several staves is rolled as one chord.
class CMidiArpeggio final : public CMidiNoteGroup {
public:
    // The spread counts in 128ths of the shortest note.
    static constexpr int kSpreadUnits = 128;

    explicit CMidiArpeggio(const CArpeggioChunk& chunk) : CMidiNoteGroup(MidiGroupKind::Arpeggio), m_chunk(chunk) {}
    void Apply(CMidiMeasure& measure) override;
    void InvalidateMeasure(CMidiMeasure& measure) override;

private:
    const CArpeggioChunk& m_chunk;
};

// Between its markers a tempo line runs from its begin percentage of the tempo in force to its end percentage, in ten
// steps, and then the former tempo returns.
class CMidiAccelerando final : public CMidiNoteGroup {
public:
    explicit CMidiAccelerando(const CAccelerandoChunkData& data)
        : CMidiNoteGroup(MidiGroupKind::Accelerando), m_data(data)
    {
    }
    ~CMidiAccelerando() override;

    void Apply(CMidiMeasure& measure) override;
    void InvalidateMeasure(CMidiMeasure& measure) override;
    void ForgetCreatedEvent(CMidiTrackEvent& event) override;

private:
    void DeleteTempos();

    const CAccelerandoChunkData& m_data;
    std::vector<CMidiTempo*> m_tempos;
    bool m_deleting = false;
};

// The group of the tempo line that begins at this chord, with its notes as members; null for others.
std::unique_ptr<CMidiNoteGroup> CreateTempoLineGroup(const CAccelerandoChunkData& data,
                                                     const CVerticalEventChunk& event);

// The group of the arpeggio chain that starts at this one, the topmost; null for the others.
std::unique_ptr<CMidiNoteGroup> CreateArpeggioGroup(const CArpeggioChunk& arpeggio);

// Each note under a trill line alternates with its upper neighbour, as fast as the trill's rate says.
class CMidiTrill final : public CMidiLengtheningGroup {
public:
    explicit CMidiTrill(const CTrillChunkData& data) : CMidiLengtheningGroup(MidiGroupKind::Trill), m_data(data) {}
    void Apply(CMidiMeasure& measure) override;

private:
    const CTrillChunkData& m_data;
};

// A glissando slides chromatically from its first note to its second, in equal steps of time and velocity.
class CMidiGlissando final : public CMidiLengtheningGroup {
public:
    explicit CMidiGlissando(const CGlissChunkData& data) : CMidiLengtheningGroup(MidiGroupKind::Glissando), m_data(data)
    {
    }
    void Apply(CMidiMeasure& measure) override;
    void InvalidateMeasure(CMidiMeasure& measure) override;

private:
    const CGlissChunkData& m_data;
};

// A tremolo between two chords plays them in turn, as fast as its strokes say, for as long as both last.
class CMidiAltTremolo final : public CMidiLengtheningGroup {
public:
    explicit CMidiAltTremolo(const CLongTremoloChunkData& data)
        : CMidiLengtheningGroup(MidiGroupKind::AlternatingTremolo), m_data(data)
    {
    }
    void Apply(CMidiMeasure& measure) override;
    void InvalidateMeasure(CMidiMeasure& measure) override;

private:
    const CLongTremoloChunkData& m_data;
};

// The group of the glissando that leaves a note, with both of its notes as members.
std::unique_ptr<CMidiNoteGroup> CreateGlissandoGroup(const CGlissChunkData& data);

// The groups that the marks of a stem call for, with their members.
std::vector<std::unique_ptr<CMidiNoteGroup>> CreateArticulationGroups(CStemChunk& stem);
// The groups of the slurs and dynamics changes that begin at a stem, with the twins of all their notes as members.
std::vector<std::unique_ptr<CMidiNoteGroup>> CreateSpannerGroups(const CStemChunk& stem);

} // namespace notavio
