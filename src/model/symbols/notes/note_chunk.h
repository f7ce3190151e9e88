// One note head of a chord. Its value, voice and beam are those of its stem; the note holds where it is written, its
// accidental, its velocity and its ties. What it sounds like is never kept, but read from the clef, the key and the
// accidentals before it whenever it is asked for.
#pragma once

#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/pitch_spelling.h"

namespace notavio {

class CNoteChunk;
class CStemChunk;
class CTabulatureStemChunk;

enum class NoteAttribute { Accidental, Pitch, Velocity, HeadShape, Fret, String };

// What notes on a staff and on a tablature have in common.
class CNoteBaseChunk : public CChunk {
public:
    static constexpr int kDefaultVelocity = 85;

    using CChunk::CChunk;

    CDurationChunk* GetStem() const;
    CVerticalEventChunk* GetVerticalEvent() const;
    void ChangeStem(CUndoTransaction& transaction, CDurationChunk& stem);
    int GetTime() const;
    bool IsGrace() const;

    // The MIDI key, which may lie outside 0 to 127. A tied note sounds as the first of its chain, unless its own
    // accidental is asked for.
    virtual int GetKey(bool ownAccidental = false) const = 0;
    // Rewrites the note, and those tied to it, so that it sounds that key.
    virtual void SetKey(CUndoTransaction& transaction, int key) = 0;

    // The velocity is relative to the dynamics mark in force; the effective one is what is played.
    int GetVelocity() const { return m_velocity; }
    int GetEffectiveVelocity() const;
    void SetVelocity(CUndoTransaction& transaction, int velocity);
    void SetEffectiveVelocity(CUndoTransaction& transaction, int velocity);

    virtual CLongChunkData* GetLinkedObject(NoteLink link) const;
    virtual CNoteChunk* GetLinkedNote(NoteLink link) const;
    CNoteChunk* GetNextTiedNote() const { return GetLinkedNote(NoteLink::TieOut); }
    CNoteChunk* GetPrevTiedNote() const { return GetLinkedNote(NoteLink::TieIn); }
    // Null, with nothing recorded, unless both are notes on a staff and free at those ends.
    virtual CLongChunkData* CreateTie(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden, bool below);
    // Curves downwards from notes on or under the middle line.
    virtual CLongChunkData* CreateTieAuto(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden = false);

    virtual int GetAttribute(NoteAttribute which) const;
    virtual void SetAttribute(NoteAttribute which, int value);
    void ChangeAttribute(CUndoTransaction& transaction, NoteAttribute which, int value);

    // Where it was found on a scan.
    const CImageRect& GetImageRect() const { return m_imageRect; }
    void SetImageRect(const CImageRect& rect) { m_imageRect = rect; }

    bool IsHighlighted() const override;
    bool IsHidden() const override;
    void Hide(CUndoTransaction& transaction, bool hidden) override;
    int GetVoice() const override;

private:
    int m_velocity = kDefaultVelocity;
    CImageRect m_imageRect;
};

// Staves count downwards from the stem's own.
constexpr int StaffIndexOf(StaffSelector staff)
{
    return staff == StaffSelector::Above ? -1 : staff == StaffSelector::Below ? 1 : 0;
}

enum class HeadShape { Normal, FullTriangle, EmptyTriangle, FullDiamond, EmptyDiamond, Cross };

// The room that an accidental takes: steps above and below its note, and quarters of a head width.
struct TAccidentalExtent {
    int above = 0;
    int below = 0;
    int width = 0;

    bool operator==(const TAccidentalExtent&) const = default;
};

class CNoteChunk final : public CNoteBaseChunk {
public:
    static constexpr unsigned kAccidentalItem = 0x100; // Among the flags of a display item.
    static constexpr int kTieBelowProperty = 1;        // Among the numeric properties of a tie.

    explicit CNoteChunk(ObjectId id, int position = OnStaff(kBottomLine), TAccidental accidental = {});
    static CNoteChunk* Create(CUndoTransaction& transaction, CStemChunk& stem, int position,
                              TAccidental accidental = {});

    CStemChunk* GetStem() const;

    // A position word; it may name the staff above or below that of the stem.
    int GetPitch() const { return m_position; }
    // The ends of its beam go along, and so do the notes tied to it unless that is turned down.
    void SetPitch(CUndoTransaction& transaction, int position, bool noTies = false);
    // Of the selected notes of a tie chain only the first moves, and takes the others along.
    void MoveVertically(CUndoTransaction& transaction, int steps, int staves);
    const TAccidental& GetAccidental() const { return m_accidental; }
    void ChangeAccidental(CUndoTransaction& transaction, TAccidental accidental);
    HeadShape GetHeadShape() const { return m_headShape; }
    void ChangeHeadShape(CUndoTransaction& transaction, HeadShape shape);

    // Under the clef and accidentals in force, and before any octave line. A tied note keeps the alteration of the
    // first of its chain, unless its own is asked for.
    TWrittenPitch GetWrittenPitch(bool ownAccidental = false) const;
    int GetKey(bool ownAccidental = false) const override;
    // The key that a note at another position would have here, such as the neighbour note of an ornament.
    int CalculateKey(int position, Accidental accidental) const;
    void SetKey(CUndoTransaction& transaction, int key) override;
    // Puts this note alone on the line for that pitch, with an accidental only where one is needed.
    void SetWrittenPitch(CUndoTransaction& transaction, TWrittenPitch pitch);

    // A change elsewhere can alter the key of a tied note or of one on another staff. This reports it as a change of
    // sound, along the ties, when the key is not what it was the last time.
    void ReportKeyChanges();

    // A tie or glissando enters and removes itself. False when another one has that place.
    bool SetLinkedObject(NoteLink link, CLongChunkData* spanner);
    CLongChunkData* GetLinkedObject(NoteLink link) const override;
    CNoteChunk* GetLinkedNote(NoteLink link) const override;
    CNoteChunk* FindTieTarget() const;
    CNoteChunk* FindTieSource() const;
    CNoteChunk* FindGlissTarget() const;
    bool CanAddTie() const;
    bool CanAddGliss() const;
    CLongChunkData* CreateTie(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden, bool below) override;
    CLongChunkData* CreateTieAuto(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden = false) override;
    CLongChunkData* TieToNext(CUndoTransaction& transaction, bool hidden, bool below);
    CLongChunkData* TieToNextAuto(CUndoTransaction& transaction, bool hidden = false);
    CLongChunkData* InsertGlissando(CUndoTransaction& transaction);
    void DeleteOutgoingTie(CUndoTransaction& transaction);
    void DeleteOutgoingGlissando(CUndoTransaction& transaction);

    // The stem decides on which side of it the head lies.
    bool IsLeftOfStem() const { return m_leftOfStem; }
    // The left edge of the head, in quarters of a head width from the event's x.
    int GetHeadColumn() const;
    // How far the accidental is moved left from its place next to the event, in quarters of a head width. Set by the
    // layout of the voices in an event; not stored.
    int GetAccidentalColumn() const { return m_accidentalColumn; }
    void SetAccidentalColumn(int quarterHeads) { m_accidentalColumn = quarterHeads; }
    TAccidentalExtent GetAccidentalExtent() const;
    bool CanShareHead(const CNoteChunk& other) const;
    bool IsUnderArpeggio() const;

    void PasteInto(CStemChunk& stem, const TPasteContext& context) const;
    void PasteIntoTablature(CTabulatureStemChunk& stem, const TPasteContext& context) const;

    int GetAttribute(NoteAttribute which) const override;
    void SetAttribute(NoteAttribute which, int value) override;
    // Through the item of its accidental it deletes only that. The last note leaves an empty stem for the caller.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void DissolveLinks(CUndoTransaction& transaction) override;
    bool IsAnyPartSelected() const override { return false; }

    void BuildGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at, int stemX);
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;
    std::vector<Tool> GetExtraToolIds() const override;
    Tool GetItemToolId(const CGraphicItem& item) const override;
    std::vector<Tool> GetItemExtraToolIds(const CGraphicItem& item) const override;
    Tool GetHeadShapeTool() const;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    friend class CStemChunk;

    void Unlink() override;

    const CNoteChunk& GetFirstOfTieChain() const;
    CNoteChunk* GetNextInTieChain() const;
    std::vector<CNoteChunk*> GetTieChain();
    TWrittenPitch WrittenPitchAt(int position, Accidental accidental) const;
    void SetMidiKey(CUndoTransaction& transaction, int key);
    void SetOwnPitch(CUndoTransaction& transaction, int position);
    CLongChunkData* CreateLink(CUndoTransaction& transaction, KindTag kind, CNoteChunk& target);
    bool Precedes(const CNoteChunk& other) const;

    int m_position;
    TAccidental m_accidental;
    HeadShape m_headShape = HeadShape::Normal;
    std::array<CLongChunkData*, 4> m_links{};
    bool m_leftOfStem = true;
    int m_accidentalColumn = 0;
    std::optional<int> m_reportedKey;
    // As the record had them. A paste buffer lacks the accidentals and octave lines around what was copied.
    std::optional<TWrittenPitch> m_recordedPitch;
    std::optional<int> m_recordedKey;
};

} // namespace notavio
