// The barline between two bars of a part, through all its staves. It carries whatever belongs to that border: repeat
// signs, the start and end of alternative endings, a line or page break, and jump signs.

#pragma once

#include "model/score/notation_kinds.h"
#include "model/symbols/bar_boundary.h"
#include "model/symbols/jump_chunk.h"

namespace notavio {

class CScoreLine;

// The numbers are stored.
enum class BarlineBreak { Default, BreakPage, NeverBreakLine };

enum class BarlineParam { Type, Hidden, PageLayout, RepeatCount };

constexpr bool IsLeftRepeat(BarlineType type)
{
    return type == BarlineType::LeftRepeat || type >= BarlineType::DoubleRepeat;
}

constexpr bool IsRightRepeat(BarlineType type)
{
    return type == BarlineType::RightRepeat || type == BarlineType::DoubleRepeat;
}

// What a barline becomes when a repeated section starts at it.
BarlineType WithLeftRepeat(BarlineType type);

class CBarlineChunk final : public CBarBoundary {
public:
    static constexpr int kDefaultRepeatCount = 2;
    static constexpr int kMaxRepeatCount = 8;
    // The mask that recognition gives an ending whose number it could not read.
    static constexpr std::uint32_t kUnreadEndings = 255;

    explicit CBarlineChunk(ObjectId id, BarlineType type = BarlineType::Single);
    ~CBarlineChunk() override;

    BarlineType GetType() const { return m_type; }
    void SetType(BarlineType type);
    BarlineBreak GetPageLayout() const { return m_pageLayout; }
    // How often the section that starts here is played.
    int GetRepeatCount() const { return m_repeatCount; }
    bool IsPlain() const override;

    int GetParam(BarlineParam param) const;
    void ApplyParam(BarlineParam param, int value);
    void SetParam(CUndoTransaction& transaction, BarlineParam param, int value);
    void ChangeType(CUndoTransaction& transaction, BarlineType type);

    // The alternative endings that start here: bit n stands for ending n + 1.
    std::uint32_t GetEndingMask() const { return m_endingMask; }
    bool EndsEnding() const { return m_endsEnding; }
    // These two only store.
    void SetEndingMask(std::uint32_t mask) { m_endingMask = mask; }
    void SetEndsEnding(bool ends) { m_endsEnding = ends; }
    // These two also give the barline the type that suits its endings.
    void SetAltRepeatNum(CUndoTransaction& transaction, std::uint32_t mask);
    void SetAltRepeatEnd(CUndoTransaction& transaction, bool ends);
    // The barline at which the ending starts that closes here, and the mask of that ending (or 0).
    CBarlineChunk* FindEndingStart() const;
    std::uint32_t GetClosedEnding() const;
    // The barline at which the ending closes that starts here.
    CBarlineChunk* FindEndingClose() const;

    std::vector<CJumpChunk*> GetJumps() const { return PointersTo(m_jumps); }
    CJumpChunk* FindJumpOfKind(JumpKind kind) const;
    bool HasJumpOfKind(JumpKind kind) const { return FindJumpOfKind(kind) != nullptr; }
    void DeleteJumps(CUndoTransaction& transaction);

    // Takes over the left repeat, the endings and the jumps of a barline that is about to become one with this.
    void MergeFrom(CUndoTransaction& transaction, const CBarlineChunk& other);
    void CopyAttributesTo(CBarlineChunk& target, CUndoTransaction& transaction) const;
    // Makes one bar of the two on its sides. False for the first and the last barline of a part.
    bool RemoveByJoiningBars(CUndoTransaction& transaction);

    // The line that starts with this barline, if it has been laid out.
    CScoreLine* FindLineStart() const;
    // The flags (item_flag::kStartsLine, kEndsLine, kLineStartRepeat) say where on its line the barline stands.
    void CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at);
    void CreateJumpItems(CGraphicItemPool& pool, const TItemPlacement& at);
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

    void ListChildren(ObjectList& children) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

protected:
    bool CanAdopt(const CScoreObject& child) const override;
    void Adopt(std::unique_ptr<CScoreObject> child) override;
    std::unique_ptr<CScoreObject> Release(CScoreObject& child) override;

private:
    void UpdateTypeFromEnding(CUndoTransaction& transaction);
    bool ShowsBarNumber(bool atLineStart, bool atLineEnd) const;

    BarlineType m_type = BarlineType::Single;
    BarlineBreak m_pageLayout = BarlineBreak::Default;
    int m_repeatCount = kDefaultRepeatCount;
    std::uint32_t m_endingMask = 0;
    bool m_endsEnding = false;
    std::vector<std::unique_ptr<CJumpChunk>> m_jumps;
};

} // namespace notavio
