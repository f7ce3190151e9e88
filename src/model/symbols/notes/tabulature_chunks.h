// Chords on a tablature staff, whose lines are the strings of a guitar or bass, counted from the lowest. A note is a
// fret number on a string; its stem carries the rhythm, above the staff for the first voice and below for the second.
#pragma once

#include "model/symbols/notes/note_chunk.h"

namespace notavio {

// While a fret is being typed: whether the next digit starts a new number.
enum class FretEntry { None, Fresh, Continued };

class CTabulatureNoteChunk final : public CNoteBaseChunk {
public:
    static constexpr int kFretLimit = 100; // A fret has two digits.

    explicit CTabulatureNoteChunk(ObjectId id, int string = 0, int fret = 0);
    static CTabulatureNoteChunk* Create(CUndoTransaction& transaction, CTabulatureStemChunk& stem, int string,
                                        int fret = 0);
    static CTabulatureNoteChunk* CreateAtPosition(CUndoTransaction& transaction, CTabulatureStemChunk& stem,
                                                  int position);
    // On a free string that can play the key. Null when there is none, even after moving the chord's other notes.
    static CTabulatureNoteChunk* CreateForKey(CUndoTransaction& transaction, CTabulatureStemChunk& stem, int key);

    CTabulatureStemChunk* GetStem() const;
    int GetString() const { return m_string; }
    int GetFret() const { return m_fret; }
    // The line of its string, as a position word.
    int GetPosition() const;
    void ChangeFingering(CUndoTransaction& transaction, int string, int fret);

    FretEntry GetEntryState() const { return m_entryState; }
    void SetEntryState(FretEntry state) { m_entryState = state; }
    void TypeFretDigit(CUndoTransaction& transaction, int digit);
    void EraseFretDigit(CUndoTransaction& transaction);

    int GetKey(bool ownAccidental = false) const override;
    // Stays on its string when it can. A key that no string can play changes nothing.
    void SetKey(CUndoTransaction& transaction, int key) override;
    int GetAttribute(NoteAttribute which) const override;
    void SetAttribute(NoteAttribute which, int value) override;
    void PasteInto(CTabulatureStemChunk& stem, const TPasteContext& context) const;
    void PasteIntoStandard(CStemChunk& stem, const TPasteContext& context) const;
    // A click on the only note of a chord deletes the chord.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;

    void CreateGraphicItem(CGraphicItemPool& pool, int lineSpacing, int x);
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::None; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    int m_string;
    int m_fret;
    FretEntry m_entryState = FretEntry::None;
};

class CTabulatureStemChunk final : public CDurationChunk {
public:
    static constexpr int kVoices = 2;

    explicit CTabulatureStemChunk(ObjectId id, NoteValue value = NoteValue::Quarter, int dots = 0);
    ~CTabulatureStemChunk() override;
    // Takes the place of a rest in that voice; a tablature stem that is already there is returned as it is.
    static CTabulatureStemChunk* Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice,
                                        NoteValue value, int dots = 0);
    // A stem without notes that has the value and the other properties of the model. Null beyond the two voices.
    static CTabulatureStemChunk* CreateLike(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice,
                                            const CDurationChunk& model);

    // In the order in which they were made.
    const std::vector<std::unique_ptr<CTabulatureNoteChunk>>& GetFrets() const { return m_notes; }
    CTabulatureNoteChunk* FindNoteOnString(int string) const;
    bool HasNoteOnString(int string) const { return FindNoteOnString(string) != nullptr; }
    // Open strings do not count.
    std::optional<int> GetLowestFret() const;
    // Takes over the notes for which it has a string free, and the other's value if that is shorter.
    void MergeFrom(CUndoTransaction& transaction, CTabulatureStemChunk& other);

    bool HoldsNotes() const override { return true; }
    std::vector<CNoteBaseChunk*> GetNotes() const override;
    bool IsGrace() const override;
    int GetRightExtent() const override;
    int GetHeadX(int lineSpacing = -1) const override;
    int GetTop() const override { return ToFine(GetHighestPosition()); }
    int GetBottom() const override { return ToFine(GetLowestPosition()); }
    int GetHighestPosition() const override;
    int GetLowestPosition() const override;
    bool IsStemDown() const override { return GetVoice() > 0; }
    CDurationChunk* CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const override;

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsNotEmpty() const override { return !m_notes.empty(); }
    void Select() override;
    void Deselect() override;
    bool RemoveIfEmpty() override;

    CGraphicItem& CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return GetNoteTool(); }
    std::vector<Tool> GetExtraToolIds() const override;

    void ListChildren(ObjectList& children) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;

    std::vector<std::unique_ptr<CTabulatureNoteChunk>> m_notes;
};

} // namespace notavio
