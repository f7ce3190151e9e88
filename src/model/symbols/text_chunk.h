// A free block of text in a measure. Its x and y are those of the block's top left corner.

#pragma once

#include "model/symbols/measure_chunk.h"
#include "model/symbols/styled_text.h"

namespace notavio {

class CTextChunk final : public CMeasureSimplePosChunk {
public:
    explicit CTextChunk(ObjectId id, CStyledText text = {});
    static CTextChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x, CStyledText text = {});

    const CStyledText& GetStyledText() const { return m_text; }
    void SetStyledText(const CStyledText& text) { m_text = text; }
    std::string GetText() const override { return m_text.GetText(); }
    void SetText(const std::string& text) override { m_text = CStyledText(text, m_text.GetStyle()); }
    void ChangeText(CUndoTransaction& transaction, const CStyledText& text);
    void SetStyle(CUndoTransaction& transaction, int style);
    // Goes back to the default style when it has this one.
    void ResetStyle(CUndoTransaction& transaction, int style);

    // While the editor shows the text, the symbol does not.
    bool IsInEdit() const { return m_inEdit; }
    void SetInEdit(bool inEdit) { m_inEdit = inEdit; }

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::Text; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    CStyledText m_text;
    bool m_inEdit = false;
};

} // namespace notavio
