// The wavy line before a chord whose notes are played one after another. It covers a range of positions in one
// vertical event. Across several staves it is a chain of arpeggios, which is drawn, selected and played as one.
#pragma once

#include "model/score/staff_position.h"
#include "model/symbols/chunk.h"

namespace notavio {

class CNoteChunk;
class CVerticalEventChunk;
struct TPasteContext;

enum class ArpeggioDirection { Up, Down }; // Only the downward one has an arrowhead.

// Position words, both included.
struct TArpeggioExtent {
    int top = OnStaff(kTopLine);
    int bottom = OnStaff(kBottomLine);

    bool operator==(const TArpeggioExtent&) const = default;
};

class CArpeggioChunk final : public CChunk {
public:
    explicit CArpeggioChunk(ObjectId id, ArpeggioDirection direction = ArpeggioDirection::Up);
    // It covers the notes that the event has. Null when the event has an arpeggio already.
    static CArpeggioChunk* Insert(CUndoTransaction& transaction, CVerticalEventChunk& event,
                                  ArpeggioDirection direction);

    CVerticalEventChunk* GetVerticalEvent() const;
    ArpeggioDirection GetDirection() const { return m_direction; }
    const TArpeggioExtent& GetExtent() const { return m_extent; }
    void SetExtent(const TArpeggioExtent& extent);
    void ChangePitches(CUndoTransaction& transaction, int top, int bottom);
    // Towards a partner the range is open.
    bool Covers(int position) const;
    // Those of its own event, from the lowest up.
    std::vector<CNoteChunk*> GetCoveredNotes() const;

    // Over how many 128ths of the shortest note the chord is spread. A change holds for the whole chain.
    int GetSpread() const { return m_spread; }
    void SetSpread(int spread);
    void ChangeStyle(CUndoTransaction& transaction, int spread);

    CArpeggioChunk* GetUpperPartner() const { return m_upper; }
    CArpeggioChunk* GetLowerPartner() const { return m_lower; }
    // From the top staff down.
    std::vector<CArpeggioChunk*> GetChain() const;
    // Links or unlinks both sides. False unless the other one is free and stands on a lower staff of the same bar.
    bool SetPartner(CArpeggioChunk* lower);
    bool Connect(CUndoTransaction& transaction, CArpeggioChunk& lower);
    void Disconnect(CUndoTransaction& transaction, CArpeggioChunk& partner);

    // Without partners. Null when the event has an arpeggio already.
    CArpeggioChunk* CreateCopy(CUndoTransaction& transaction, CVerticalEventChunk& target) const;
    void PasteInto(CVerticalEventChunk& target, const TPasteContext& context) const;
    // Deletes the whole chain.
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void DissolveLinks(CUndoTransaction& transaction) override;
    void Select() override;
    void Deselect() override;
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;

    // How far left of its event's x it ends, in quarters of a head width.
    int GetDistance() const;
    void CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at);
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::Arpeggio; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;
    void AfterLoad(CENFReadStream& stream) override;

private:
    void Unlink() override;

    ArpeggioDirection m_direction;
    TArpeggioExtent m_extent;
    int m_spread;
    CArpeggioChunk* m_upper = nullptr;
    CArpeggioChunk* m_lower = nullptr;
};

} // namespace notavio
