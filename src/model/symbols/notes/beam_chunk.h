// A beam over the stems of one voice. It is one straight line from its first stem to its last, even across a barline
// or a line break, and its stems are as long as it makes them. Its two ends are fine positions of its outer edge.
#pragma once

#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/duration_chunk.h"

namespace notavio {

// The two ends always refer to the same staff.
struct TBeamEnds {
    int start = FineOfStep(16);
    int end = FineOfStep(16);

    bool operator==(const TBeamEnds&) const = default;
};

class CBeamChunkData final : public CLongChunkData {
public:
    explicit CBeamChunkData(ObjectId id);
    // An empty beam. Associate gives it its stems and AutoPlace its height.
    static CBeamChunkData* Create(CUndoTransaction& transaction, CStaff& staff);

    // From left to right.
    const std::vector<CDurationChunk*>& GetMembers() const { return m_members; }
    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    bool HasEnoughMembers() const { return m_members.size() > 1; }
    CDurationChunk* GetFirstMember() const override;
    CDurationChunk* GetLastMember() const override;
    CDurationChunk* GetNextMember(const CDurationChunk& member) const;
    CDurationChunk* GetPreviousMember(const CDurationChunk& member) const;
    bool IsFirstMember(const CDurationChunk& member) const { return GetFirstMember() == &member; }
    bool IsLastMember(const CDurationChunk& member) const { return GetLastMember() == &member; }
    bool IsSecondMember(const CDurationChunk& member) const;
    bool IsPenultimateMember(const CDurationChunk& member) const;
    bool IsDown() const;
    bool IsGrace() const;
    bool CrossesMeasures() const;

    const TBeamEnds& GetEnds() const { return m_ends; }
    void SetEnds(const TBeamEnds& ends);
    int GetStartY() const { return m_ends.start; }
    int GetEndY() const { return m_ends.end; }
    // Each takes the other end to the same staff.
    void SetStartY(int y);
    void SetEndY(int y);
    void ChangeStartY(CUndoTransaction& transaction, int y);
    void ChangeEndY(CUndoTransaction& transaction, int y);
    void ChangeEnds(CUndoTransaction& transaction, const TBeamEnds& ends);
    // Puts the beam where the own heights of its first and last stem end, but clear of all its notes.
    void AutoPlace(CUndoTransaction& transaction);
    void Flip(CUndoTransaction& transaction);

    // The members beyond that one get a beam of their own, unless there is only one.
    void SplitAfter(CUndoTransaction& transaction, const CDurationChunk& member);
    void SplitBefore(CUndoTransaction& transaction, const CDurationChunk& member);
    void MergeFrom(CUndoTransaction& transaction, CBeamChunkData& other);

    // In page units, at least 1.
    int GetTotalLength() const { return m_totalLength; }

    // Only stems and tablature stems that are on no other beam.
    bool AddMember(CScoreObject& member) override;
    bool RemoveMember(CScoreObject& member) override;
    CMeasure* GetFirstMeasure() const override;
    CMeasure* GetLastMeasure() const override;
    void Rebuild() override;
    // Also gives every stem its length.
    void LayoutPieces() override;
    bool IsHidden() const override;
    int GetVoice() const override;
    bool ChangeVoice(CUndoTransaction& transaction, int voice) override;
    CLongChunkData* CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const override;
    bool IsMarked() const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    int GetStartX() const override;
    int GetEndX() const override;
    void Link() override;
    void Unlink() override;

    static void ReleaseStem(CDurationChunk& stem);
    void SortMembers();
    void SetMemberEnds();
    void ReachStems();
    void SplitOff(CUndoTransaction& transaction, std::vector<CDurationChunk*> members);
    void KeepClearOfNotes(TBeamEnds& ends, bool down) const;

    std::vector<CDurationChunk*> m_members;
    TBeamEnds m_ends;
    int m_totalLength = 1;
};

// The beam lines at one stem. x is in page units from the left edge of the measure.
struct CBeamLineRecord {
    int x = 0;
    int leftLines = 0;
    int rightLines = 0;
};

// The part of a beam that lies in one measure.
class CBeamChunk final : public CLongChunk {
public:
    CBeamChunk(ObjectId id, CBeamChunkData& beam) : CLongChunk(id, beam) {}

    CBeamChunkData* GetBeam() const { return static_cast<CBeamChunkData*>(GetData()); }
    // One record for each stem in this measure, between two that stand for the beam's stems before and after it.
    std::vector<CBeamLineRecord> ComputeLines() const;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    Tool GetToolId() const override { return Tool::None; }
};

} // namespace notavio
