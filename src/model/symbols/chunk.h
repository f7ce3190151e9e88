#pragma once

// The base of every notation symbol. To a score object it adds being drawn and hit through display items, being
// dragged by edit handles, and answering to the tools of the editor.

#include "model/score/durations.h"
#include "model/score/score_object.h"
#include "model/symbols/graphic_item.h"

namespace notavio {

class CChunk : public CScoreObject {
public:
    using CScoreObject::CScoreObject;
    ~CChunk() override;

    virtual bool IsHidden() const { return m_hidden; }
    virtual void SetHidden(bool hidden) { m_hidden = hidden; }
    virtual void Hide(CUndoTransaction& transaction, bool hidden);

    // The id under which the view remembers the symbol; all pieces of a spanner share one.
    virtual ObjectId GetSymbolId() const { return GetId(); }
    virtual int GetVoice() const { return kNoVoice; }
    virtual void SetVoice(CUndoTransaction& transaction, int voice);
    virtual bool IsNotEmpty() const { return true; }
    virtual bool IsAnyPartSelected() const { return IsSelected(); }
    virtual bool IsMeasureChunk() const { return false; }
    virtual bool IsSimpleMeasureChunk() const { return false; }
    virtual bool IsLongChunkEnd() const { return false; }

    // The item is the one that was hit, if any: it tells the marks of a stem from the stem itself.
    virtual bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr);

    // With "all" the symbol also draws what otherwise has items of its own, such as the members of a vertical event.
    virtual void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const = 0;
    virtual void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item);
    // Follows a drag of one of its handles to x (page units from the start of the handle's row) and y (fine units).
    virtual void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction);

    virtual bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const;
    // The tool that inserts such a symbol, and the further tools that describe this one (dots, accidental and so on).
    virtual Tool GetToolId() const = 0;
    virtual std::vector<Tool> GetExtraToolIds() const { return {}; }
    // The same for one of its items, which may stand for an accidental or for the marks of a stem.
    virtual Tool GetItemToolId(const CGraphicItem& /*item*/) const { return GetToolId(); }
    virtual std::vector<Tool> GetItemExtraToolIds(const CGraphicItem& /*item*/) const { return GetExtraToolIds(); }

    const std::vector<CGraphicItem*>& GetGraphicItems() const { return m_items; }
    CGraphicItem* GetFirstGraphicItem() const;
    CGraphicItem* FindGraphicItemOnRow(const CLineStaff* row) const;
    // Without a current row every item counts as being on it.
    void DrawGraphicItems(CScoreDrawContext& context, const CLineStaff* currentRow, unsigned flags) const;
    void DrawGraphicItemsOnRow(const CLineStaff* row, CScoreDrawContext& context, const CLineStaff* currentRow,
                               unsigned flags) const;

private:
    friend class CEditHandlePool;
    friend class CGraphicItemPool;

    void ReleaseDisplay() final;

    std::vector<CGraphicItem*> m_items;
    std::vector<CEditHandle*> m_handles;
    bool m_hidden = false;
};

} // namespace notavio
