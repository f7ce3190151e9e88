#pragma once

// Symbols that stand in one measure of one staff. Their x is a fraction of the measure's note area, from 0 to
// kMeasureSpan; CMeasureSimplePosChunk adds a free height for texts, dynamics and the like.

#include "model/score/staff_position.h"
#include "model/symbols/chunk.h"

#include <string>

namespace notavio {

class CStaff;
struct TPasteContext;

// Orders the symbols that share an x, so that a clef or a dynamics mark governs the notes it is aligned with.
enum class ChunkRank { Clef, StartMarker, Mark, Event, EndMarker, Drawn };

class CMeasureChunk : public CChunk {
public:
    using CChunk::CChunk;

    CStaff* GetStaff() const;

    int GetPosition() const { return m_x; }
    // Only stores x, which is enough before the symbol is inserted.
    virtual void SetPosition(int x);
    // Sets x and brings the measure up to date.
    void Reposition(int x);
    // In page units from the left edge of the measure.
    int GetDisplayX() const;
    // In ticks from the start of the measure, interpolated between the vertical events around it.
    virtual int GetTimePosition() const;
    // Orders symbols across bars.
    std::int64_t GetOrderKey() const;
    virtual ChunkRank GetRank() const;

    // When it answers false, "allowed" (if given) receives the nearest x that the symbol can take.
    virtual bool CanMoveTo(int x, int* allowed) const;
    virtual bool SetPositionUndoable(CUndoTransaction& transaction, int x);
    virtual void ChangeMeasure(CUndoTransaction& transaction, CMeasure& measure);
    virtual void MoveToMeasure(CUndoTransaction& transaction, CMeasure& measure, int x);
    virtual bool AlignWith(CUndoTransaction& transaction, CMeasureChunk& other);
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;

    // A text that the user has put in place of the symbol's usual word.
    virtual std::string GetText() const { return {}; }
    virtual void SetText(const std::string& text);

    bool IsMeasureChunk() const final { return true; }
    virtual bool IsLongChunk() const { return false; }
    // A piece of a spanner that is not tied to particular notes' stems, as a beam, tie or tuplet is.
    bool IsFreeSpanner() const;
    virtual bool HasSelected() const { return IsSelected(); }
    virtual void UpdateMembers() {}

    virtual void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) = 0;

    // Inserts a copy with every stored property and child. An x beyond the target moves on to the following measures.
    // Null when nothing was pasted.
    virtual CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

protected:
    // Follows a drag to rowX by at most one measure, and never off the row. Returns the x it asks for there.
    int DragAlongRow(CUndoTransaction& transaction, const CLineStaff* row, int rowX);

private:
    int m_x = 0;
};

class CMeasureSimplePosChunk : public CMeasureChunk {
public:
    CMeasureSimplePosChunk(ObjectId id, KindTag kind, int y);

    // In fine units.
    int GetY() const { return m_y; }
    void SetY(int y);
    void ChangePitch(CUndoTransaction& transaction, int y);

    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    int m_y = 0;
};

} // namespace notavio
