// Small marks that stand freely above or below a measure, and the three plainest of them: the breath mark, the
// rehearsal mark and the expression text. Dynamics, tempo words and pedal marks have files of their own.

#pragma once

#include "model/symbols/measure_chunk.h"

namespace notavio {

// Where a new mark stands, in fine units.
constexpr int kAboveStaffY = FineOfStep(12);

class CSimpleMeasureChunk : public CMeasureSimplePosChunk {
public:
    // Any mark of this family, by its tag and the number of its kind. Null for other tags.
    static CSimpleMeasureChunk* Create(CUndoTransaction& transaction, CMeasure& measure, KindTag tag, int kind, int x);

    int GetSubType() const override { return m_kind; }
    bool IsSimpleMeasureChunk() const final { return true; }
    void ChangeUncommonName(CUndoTransaction& transaction, const std::string& text);
    // How far the mark reaches to the right, in line spaces.
    virtual int GetWidth() const = 0;

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) final;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const final;

    void Read(CENFReadStream& stream) final;
    void WriteBody(CENFWriteStream& stream) const final;

protected:
    struct TKindRange {
        int first = 0;
        int last = 0;
    };

    CSimpleMeasureChunk(ObjectId id, KindTag tag, int kind, TKindRange kinds, int y = kAboveStaffY);

    // The width of the symbol's text, or the given one when it has none.
    int GetTextWidthOr(int width) const;
    // In staff steps.
    virtual int GetHeightAbove() const { return 1; }
    virtual void DrawMark(CScoreDrawContext& context, int x) const = 0;
    // What the record holds between the kind and the hidden flag.
    virtual void ReadFields(CENFReadStream& stream);
    virtual void WriteFields(CENFWriteStream& stream) const;

private:
    TKindRange m_kinds;
    int m_kind;
};

class CBreathChunk final : public CSimpleMeasureChunk {
public:
    explicit CBreathChunk(ObjectId id);

    int GetWidth() const override { return 1; }
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::Breath; }

private:
    void DrawMark(CScoreDrawContext& context, int x) const override;
};

class CRehearsalChunk final : public CSimpleMeasureChunk {
public:
    static constexpr int kMarkCount = 10;

    // Index 0 is shown as 1 or as A.
    explicit CRehearsalChunk(ObjectId id, int index = 0);

    int GetIndex() const { return GetSubType(); }
    int GetWidth() const override { return 3; }
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return ToolAfter(Tool::Rehearsal0, GetIndex()); }

private:
    int GetHeightAbove() const override { return 3; }
    void DrawMark(CScoreDrawContext& context, int x) const override;
};

class CExpressionChunk final : public CSimpleMeasureChunk {
public:
    explicit CExpressionChunk(ObjectId id, std::string text = {});
    static CExpressionChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x, std::string text = {});

    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    int GetWidth() const override { return GetTextWidthOr(0); }

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::Expression; }

private:
    void DrawMark(CScoreDrawContext& context, int x) const override;
    void ReadFields(CENFReadStream& stream) override;
    void WriteFields(CENFWriteStream& stream) const override;

    std::string m_text;
};

} // namespace notavio
