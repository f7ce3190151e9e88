// A sign that steers the performance from a barline: segno, coda, "Fine", "To Coda", or a da capo or dal segno.

#pragma once

#include "model/score/staff_position.h"
#include "model/symbols/chunk.h"

namespace notavio {

class CBarlineChunk;

// The numbers are stored.
enum class JumpKind {
    DaCapoAlCoda = 1,
    DalSegnoAlCoda,
    DaCapoAlFine,
    DaCapoAlSegno,
    Fine,
    Segno,
    DalSegnoAlFine,
    Coda,
    ToCoda,
    RepeatLastMeasure, // Neither drawn nor played; the sign itself is a property of a measure.
    DaCapo,
    DalSegno,
};

struct TJumpPlace {
    int xOffset = 0;        // From the barline, in page units.
    int y = FineOfStep(14); // Of the baseline, in fine units.

    bool operator==(const TJumpPlace&) const = default;
};

class CJumpChunk final : public CChunk {
public:
    explicit CJumpChunk(ObjectId id, JumpKind kind = JumpKind::Segno);
    static CJumpChunk* Create(CUndoTransaction& transaction, CBarlineChunk& barline, JumpKind kind);

    JumpKind GetKind() const { return m_kind; }
    int GetSubType() const override { return static_cast<int>(m_kind); }
    CBarlineChunk* GetBarline() const;

    const TJumpPlace& GetPlace() const { return m_place; }
    void SetPlace(const TJumpPlace& place) { m_place = place; }
    void ChangePosition(CUndoTransaction& transaction, const TJumpPlace& place);

    // The copy starts at the default place.
    CJumpChunk* CopyToBarline(CBarlineChunk& target, CUndoTransaction& transaction) const;
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsAlwaysCopied() const override { return true; }
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;

    // x is that of the barline, and the flags say whether it starts or ends its line: at a line break the words
    // stand at the end of the old line, and the signs they lead to at the start of the new one.
    void CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at);
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    JumpKind m_kind;
    TJumpPlace m_place;
};

} // namespace notavio
