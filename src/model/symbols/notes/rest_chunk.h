// A rest: a duration without notes, standing at a height of its own.
#pragma once

#include "model/symbols/notes/duration_chunk.h"

namespace notavio {

class CRestChunk final : public CDurationChunk {
public:
    static constexpr int kDefaultPosition = OnStaff(kMiddleLine);

    explicit CRestChunk(ObjectId id, NoteValue value = NoteValue::Quarter, int dots = 0);
    // Null when the voice is taken. kNoVoice takes the first free one.
    static CRestChunk* Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice, NoteValue value,
                              int dots = 0);

    // A position word.
    int GetBasePitch() const { return m_basePitch; }
    void SetBasePitch(int position);
    void ChangeBasePitch(CUndoTransaction& transaction, int position);
    // Where it is printed: moved by whole spaces off a beam that passes over or under it. Not stored.
    int GetShownPitch() const { return m_basePitch + m_shownShift; }
    void SetShownShift(int steps) { m_shownShift = steps; }

    int GetRightExtent() const override;
    int GetTop() const override;
    int GetBottom() const override;
    int GetHighestPosition() const override { return m_basePitch; }
    int GetLowestPosition() const override { return m_basePitch; }
    void MoveVertically(CUndoTransaction& transaction, int steps, int staves) override;
    CDurationChunk* CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const override;
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;

    CGraphicItem& CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;
    std::vector<Tool> GetExtraToolIds() const override;
    Tool GetItemToolId(const CGraphicItem& item) const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    CGraphicItem& CreateTablatureItem(CGraphicItemPool& pool, const TItemPlacement& at);

    int m_basePitch = kDefaultPosition;
    int m_shownShift = 0; // In steps.
};

} // namespace notavio
