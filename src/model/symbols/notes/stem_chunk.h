// A chord: one or more note heads that share a value, a stem with its flags or beam, and the marks written on it.
// Even a whole note has a stem object, of height 0. Heights are in fine units from the outer note, positive upwards.
#pragma once

#include "model/symbols/notes/note_chunk.h"

#include <climits>

namespace notavio {

// The heads on one side of a stem, as positions without a staff.
struct THeadRange {
    int lowest = INT_MAX;
    int highest = 0;

    bool IsEmpty() const { return lowest > highest; }
};

// The state of a search for the scanned note that the end of an arc points at.
struct TNoteSearch {
    TPoint point;           // In pixels.
    bool arcStarts = false; // The note is then expected left of the point, otherwise right of it.
    bool arcIsBelow = false;

    CNoteChunk* note = nullptr;
    std::int64_t squaredDistance = INT64_MAX;
};

class CStemChunk final : public CDurationChunk {
public:
    static constexpr int kDefaultHeight = 7 * kFinePerStep;

    explicit CStemChunk(ObjectId id, NoteValue value = NoteValue::Quarter, int dots = 0);
    ~CStemChunk() override;
    // Takes the place of a rest in that voice; a stem that is already there is returned as it is. kNoVoice takes the
    // first free voice.
    static CStemChunk* Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice, NoteValue value,
                              int dots = 0);
    // A stem without notes that has the value, the marks and the other properties of a stem or tablature stem.
    static CStemChunk* CreateLike(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice,
                                  const CDurationChunk& model);

    // By position word, so that notes on the staff below come first.
    const std::vector<std::unique_ptr<CNoteChunk>>& GetHeads() const { return m_notes; }
    CNoteChunk* GetFirstNote() const;
    CNoteChunk* GetLastNote() const;
    CNoteChunk* FindNote(int position) const;
    CNoteChunk* FindNoteByKey(int key) const;
    // Octaves up, from the octave lines over it.
    int GetOttavaShift() const;
    // Enters the accidentals of the notes on that staff.
    void UpdateAccidentalState(CAccidentalState& state, StaffSelector staff) const;

    // The stem's own height, and the one it is drawn with, which a beam dictates. Both are 0 from whole notes up.
    int GetRawStemHeight() const;
    int GetStemHeight() const;
    // The own height as it is stored, which a change to a shorter value brings back.
    int GetStoredStemHeight() const { return m_stemHeight; }
    // By the own height: 1 up, -1 down, 0 without a stem.
    int GetOwnDirection() const;
    void SetStemHeight(int height);
    void ChangeStemHeight(CUndoTransaction& transaction, int height);
    // Where the stem ends by its own height, in fine units.
    int GetStemEnd() const;
    // Makes the stem reach its beam at that fine position.
    void SetBeamEnd(int y);
    int GetFlagTop() const;
    int GetFlagBottom() const;
    int GetMiddlePosition() const;

    // Decides on which side of the stem each head lies. It runs by itself after every change.
    void RecalcNoteLayout();
    bool HasSeconds() const { return m_hasSeconds; }
    bool HasHeadsLeft() const { return m_hasHeadsLeft; }
    bool HasHeadsRight() const { return m_hasHeadsRight; }
    THeadRange GetHeadRange(StaffSelector staff, bool leftOfStem) const;
    bool CanShareHeadsWith(const CStemChunk& other) const;

    const CStemArticulations& GetArticulations() const { return m_articulations; }
    void SetArticulations(const CStemArticulations& articulations) { m_articulations = articulations; }
    void ChangeArticulation(CUndoTransaction& transaction, Articulation which, bool above);
    void ReplaceArticulations(CUndoTransaction& transaction, const CStemArticulations& articulations);
    // With a reference, only the notes that look and sound like it.
    void ChangeHeadShapes(CUndoTransaction& transaction, const CNoteChunk* reference, HeadShape shape);
    void ToggleHook(CUndoTransaction& transaction);

    bool HasOutgoingTie() const;
    void TieAll(CUndoTransaction& transaction, bool flip);
    void UntieAll(CUndoTransaction& transaction);
    // Finds the missing note of every tie that has only one, or deletes the tie.
    void ReconnectTies(CUndoTransaction& transaction);
    CStemChunk* FindTremoloPartner() const;
    void JoinNextBeam(CUndoTransaction& transaction);
    void JoinPreviousBeam(CUndoTransaction& transaction);
    void JoinBothBeams(CUndoTransaction& transaction);
    // Gives the lower half of the notes a stem of their own in another voice. Null when that cannot be done.
    CStemChunk* SplitChord(CUndoTransaction& transaction);

    // Takes over the search when one of its notes is nearer.
    void FindNoteNear(TNoteSearch& search) const;
    void SumImageWidths(double& sum, int& count) const;

    bool HoldsNotes() const override { return true; }
    std::vector<CNoteBaseChunk*> GetNotes() const override;
    CDurationChunk* GetTiedChunk(NoteLink link) const override;
    bool IsGrace() const override;
    int GetAttribute(DurationAttribute which) const override;
    void SetAttribute(DurationAttribute which, int value) override;
    CImageRect GetImageBox() const override;
    int GetAccidentalWidth() const override;
    int GetRightExtent() const override;
    int GetHeadX(int lineSpacing = -1) const override;
    int GetTop() const override;
    int GetBottom() const override;
    int GetHighestPosition() const override;
    int GetLowestPosition() const override;
    bool IsStemDown() const override { return GetStemHeight() < 1; }
    // The first stem of a beam flips the whole beam, and the others do nothing, unless the beam is ignored.
    void FlipStem(CUndoTransaction& transaction, bool ignoreBeam = false) override;
    void MoveVertically(CUndoTransaction& transaction, int steps, int staves) override;
    CDurationChunk* CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const override;

    // Through the item of its marks it deletes only those.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsNotEmpty() const override { return !m_notes.empty(); }
    void Select() override;
    void Deselect() override;
    bool RemoveIfEmpty() override;

    CGraphicItem& CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return GetNoteTool(); }
    std::vector<Tool> GetExtraToolIds() const override;
    Tool GetItemToolId(const CGraphicItem& item) const override;
    std::vector<Tool> GetItemExtraToolIds(const CGraphicItem& item) const override;

    void ListChildren(ObjectList& children) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;
    void OnStemChanged() override;

    bool HasStemLine() const { return GetValue() > NoteValue::Whole; }
    bool HasFlags() const { return FlagCount(GetValue()) > 0 && !HasBeamInPlaceOfFlags(); }
    int GetFlagLength() const;
    CBeamChunkData* GetBeamOfNeighbour(bool next) const;
    // Null starts a new beam.
    CBeamChunkData& JoinBeam(CUndoTransaction& transaction, CBeamChunkData* beam);
    bool DeleteMarks(CUndoTransaction& transaction, MarkSide side);
    bool MatchesInsertTool(const TEditFilter& filter) const;
    bool MatchesDeleteTool(const TEditFilter& filter) const;
    void DrawLedgerLines(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags) const;
    void DrawMarks(CScoreDrawContext& context, const CGraphicItem& item) const;
    void DrawDots(CScoreDrawContext& context, const CGraphicItem& item) const;
    void DrawVoiceLines(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags) const;

    std::vector<std::unique_ptr<CNoteChunk>> m_notes;
    CStemArticulations m_articulations;
    int m_stemHeight;
    std::optional<int> m_beamHeight;
    bool m_hasSeconds = false;
    bool m_hasHeadsLeft = false;
    bool m_hasHeadsRight = false;
};

} // namespace notavio
