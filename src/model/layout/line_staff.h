// One staff's row in a printed line: its measures there, its vertical room, and the display items of its symbols.
// Lengths are in page units. A "row x" counts from the row's left end, a "page x" from the left edge of the page.
//
// Items are made when a row is first drawn or asked for them, and are dropped by the next Reformat. Keep
// the symbol's id across an edit, not the item.
#pragma once

#include "model/drawing/page_desk.h"
#include "model/symbols/graphic_item.h"

#include <span>
#include <vector>

namespace notavio {

class CMeasure;
class CScoreDrawContext;
class CScoreLine;
class CStaff;
class CUndoTransaction;
enum class MeasureParam;
struct TPageDrawOptions;

struct TMeasureHit {
    CMeasure* measure = nullptr;
    int offset = 0; // From the measure's left edge.

    explicit operator bool() const { return measure != nullptr; }
};

class CLineStaff {
public:
    CLineStaff(CScoreLine& line, CStaff& staff);

    CScoreLine* GetLine() const { return m_line; }
    CStaff* GetStaff() const { return m_staff; }
    int GetStaffNumber() const { return m_geometry.staffNumber; }
    bool IsOssia() const;
    bool IsTablature() const;
    // One for each bar of the line, whether shown or not.
    std::span<CMeasure* const> GetMeasures() const { return m_measures; }
    // The first measure that is shown; it gives the row its vertical values.
    CMeasure* GetFirstMeasure() const { return m_firstShown; }

    // The page x of the row's left end.
    int GetX() const;
    int GetWidth() const;
    int GetSpaceAbove() const { return m_geometry.spaceAbove; }
    // At least as much as the row's lyrics need.
    int GetSpaceBelow() const { return m_geometry.spaceBelow; }
    int GetLineDistance() const { return m_geometry.lineSpacing; }
    int GetTopStep() const { return m_geometry.topStep; }
    int GetBottomStep() const { return m_geometry.bottomStep; }
    int GetStaffHeight() const;
    // The staff with the room above and below it.
    int GetHeight() const { return GetSpaceAbove() + GetStaffHeight() + GetSpaceBelow(); }
    // The position, in fine units, that the rows of lyrics hang from.
    int GetVerticalReference() const;
    int GetLyricLineCount() const;

    // With clamp, an x beyond either end gives the measure at that end.
    TMeasureHit FindMeasureAt(int rowX, bool clamp) const;
    // The id of the ossia that covers the x, or 0.
    unsigned GetOssiaIdAt(int rowX) const;

    std::deque<CGraphicItem>& GetItems();
    // Of the items at the point that the filter accepts, the smallest. y is in fine units.
    CGraphicItem* HitTestItem(int rowX, int y, const TEditFilter& filter);
    // The corners may come in any order.
    std::vector<CGraphicItem*> FindItemsInRect(int x1, int y1, int x2, int y2, const TEditFilter& filter);

    void SetLineDistance(CUndoTransaction& transaction, int distance);
    void SetSpaceAbove(CUndoTransaction& transaction, int space);
    void SetSpaceBelow(CUndoTransaction& transaction, int space);

    void RegisterLayout(CScoreDrawContext& context) const;
    // A line draws the staves of all its rows before any symbols, which may reach across to a neighbour.
    void DrawStaff(CScoreDrawContext& context, const TPageDrawOptions& options) const;
    void DrawSymbols(CScoreDrawContext& context, const TPageDrawOptions& options);

private:
    friend class CScoreLine;

    void TakeMeasures();
    int GetLyricDepth() const;
    int GetContentHeightAbove() const;
    void BuildItems();
    void BuildBarlineItems();
    void ChangeParam(CUndoTransaction& transaction, MeasureParam which, int value);
    void UpdatePresentRanges();
    unsigned GetDrawFlags(const CScoreDrawContext& context, const TPageDrawOptions& options) const;
    void DrawLyrics(CScoreDrawContext& context, const TPageDrawOptions& options) const;

    CScoreLine* m_line;
    CStaff* m_staff;
    std::vector<CMeasure*> m_measures;
    CMeasure* m_firstShown = nullptr;
    TRowGeometry m_geometry;
    CGraphicItemPool m_items;
};

} // namespace notavio
