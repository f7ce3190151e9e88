#pragma once

// The parts of a spanner that stand in measures: its markers and its drawn pieces. See long_chunk_data.h.

#include "model/symbols/long_chunk_data.h"
#include "model/symbols/measure_chunk.h"

namespace notavio {

class CLongChunkEnd : public CMeasureChunk {
public:
    using CMeasureChunk::CMeasureChunk;

    CLongChunkData* GetData() const { return m_data; }
    bool IsStartMarker() const;
    bool IsEndMarker() const;

    // Follows a drag to x, in page units from the start of the row. A marker never passes its partner.
    void DragTo(CUndoTransaction& transaction, const CLineStaff* row, int x);
    void MarkIfVoice(std::span<const int> voices);

    bool IsLongChunkEnd() const override { return true; }
    ChunkRank GetRank() const override;
    int GetVoice() const override;
    void SetMarked(bool marked) override;
    // Deletes the whole spanner.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void DissolveLinks(CUndoTransaction& transaction) override;
    bool RemoveIfEmpty() override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;

    // A marker is invisible, and is pasted by its spanner.
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    Tool GetToolId() const override { return Tool::None; }
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

protected:
    void Link() override;
    void Unlink() override;

private:
    friend class CLongChunkData;

    CLongChunkData* m_data = nullptr;
};

// The stretch of a spanner that one piece draws, in page units.
struct TPieceExtent {
    int startX = 0; // From the left edge of the piece's measure.
    int endX = 0;
    int lengthBefore = 0; // Of the spanner, in the pieces before and after this one.
    int lengthAfter = 0;
};

// A piece has no state of its own: visibility, selection, voice and deletion are those of the spanner.
class CLongChunk : public CMeasureChunk {
public:
    CLongChunk(ObjectId id, CLongChunkData& data);

    CLongChunkData* GetData() const { return m_data; }
    bool IsFirstPiece() const;
    bool IsLastPiece() const;
    virtual int GetDefaultY() const;

    const TPieceExtent& GetExtent() const { return m_extent; }
    void SetExtent(const TPieceExtent& extent) { m_extent = extent; }
    // The spanner's extensions on its first and last piece, else 0.
    int GetStartPieceExtension(int lineSpacing) const;
    int GetLastPieceExtension(int lineSpacing) const;
    // How far the whole spanner, with its extensions, reaches before and beyond this piece's item.
    int GetVirtualStart(int lineSpacing) const;
    int GetVirtualEnd(int lineSpacing) const;

    bool IsLongChunk() const final { return true; }
    bool IsStored() const final { return false; }
    ChunkRank GetRank() const override { return ChunkRank::Drawn; }
    ObjectId GetSymbolId() const override;
    bool IsHidden() const override;
    void SetHidden(bool hidden) override;
    void Hide(CUndoTransaction& transaction, bool hidden) override;
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    int GetVoice() const override;
    void SetVoice(CUndoTransaction& transaction, int voice) override;
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;

    // A handle at either end of the spanner, which drags that marker and the placement.
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;

protected:
    void Unlink() override;

private:
    CLongChunkData* m_data;
    TPieceExtent m_extent;
};

} // namespace notavio
