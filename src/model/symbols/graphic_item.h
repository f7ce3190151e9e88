#pragma once

// Display items and edit handles. Laying out a staff row asks each symbol for the items through which it is drawn and
// hit; the view asks an item for the handles by which its symbol is dragged. Both live in pools, and either the pool
// or the symbol may go first.
//
// x is in page units from the start of the row, y in fine units with larger values higher.

#include "model/score/tools.h"

#include <deque>

namespace notavio {

class CChunk;
class CEditHandlePool;
class CLineStaff;
class CScoreDrawContext;

// Bits of CGraphicItem::flags and TItemPlacement::flags.
namespace item_flag {
constexpr unsigned kLineStartSign = 0x1;    // A clef or key signature drawn in the header of a line.
constexpr unsigned kInFirstMeasure = 0x2;   // The measure begins its line.
constexpr unsigned kStartsLine = 0x4;       // Barlines.
constexpr unsigned kEndsLine = 0x8;         // Barlines.
constexpr unsigned kLineStartRepeat = 0x40; // The left repeat that follows the header of a line.
constexpr unsigned kCarriedOver = 0x80;     // A header clef that belongs to an earlier measure.
constexpr unsigned kMarksAbove = 0x200;     // The item stands for the marks above a stem or rest.
constexpr unsigned kMarksBelow = 0x400;
} // namespace item_flag

// Where a symbol is asked to put its items.
struct TItemPlacement {
    int x = 0; // The left edge of the measure, or the column of a header sign.
    int lineSpacing = 0;
    unsigned flags = 0;
    bool showHidden = false;
};

class CGraphicItem {
public:
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    int value = 0; // The owner's own; as a rule its anchor x.
    unsigned flags = 0;
    int extra = 0;            // The owner's own.
    bool crossesRows = false; // It may be dragged onto the staff above or below.

    // Null once the symbol has gone.
    CChunk* GetOwner() const { return m_owner; }
    CLineStaff* GetRow() const { return m_row; }
    // The line spacing of the row, in page units.
    int GetRowY() const { return m_lineSpacing; }

    // The corners may come in any order.
    void SetRect(int x1, int y1, int x2, int y2);
    // Whether the rectangle with these corners touches the item.
    bool HitTest(int x1, int y1, int x2, int y2) const;
    bool IsCenterAbove(int y) const;
    bool MatchesFilter(const TEditFilter& filter) const;
    void CreateHandles(CEditHandlePool& pool) const;
    // Adds the owner's selected, highlighted and hidden state to the flags.
    void Draw(CScoreDrawContext& context, unsigned drawFlags, bool all = false) const;

private:
    friend class CChunk;
    friend class CGraphicItemPool;

    CChunk* m_owner = nullptr;
    CLineStaff* m_row = nullptr;
    int m_lineSpacing = 0;
};

// The items of one staff row, in the order in which they were added. They never move.
class CGraphicItemPool {
public:
    CGraphicItemPool() = default;
    CGraphicItemPool(const CGraphicItemPool&) = delete;
    CGraphicItemPool& operator=(const CGraphicItemPool&) = delete;
    ~CGraphicItemPool();

    // Empties the pool and says which row the next items lie on.
    void Reset(CLineStaff* row, int lineSpacing);
    CGraphicItem& Add(CChunk& owner, int x1, int y1, int x2, int y2, int value);

    CLineStaff* GetRow() const { return m_row; }
    // Includes items whose symbol has gone; these neither draw nor match.
    std::deque<CGraphicItem>& GetItems() { return m_items; }
    const std::deque<CGraphicItem>& GetItems() const { return m_items; }

private:
    CLineStaff* m_row = nullptr;
    int m_lineSpacing = 0;
    std::deque<CGraphicItem> m_items;
};

enum class HandleKind { Vertical = 1, Horizontal = 2, Free = 3 };

// What dragging a handle changes. A symbol class may define further roles of its own.
namespace handle_role {
constexpr int kHorizontal = 1;
constexpr int kSimplePosition = 7;
constexpr int kVerticalReference = 8;
// The roles of a spanner's handles are sums of these.
constexpr int kSpannerStart = 1;
constexpr int kSpannerEnd = 2;
constexpr int kSpannerPlacement = 4;
} // namespace handle_role

class CEditHandle {
public:
    int x = 0;
    int y = 0;
    HandleKind kind = HandleKind::Free;
    int role = 0;
    int xOffset = 0; // From the point that is dragged to where the handle is shown.
    int yOffset = 0;
    bool movesFinely = false; // The view hands Move a y between the staff steps.
    CEditHandle* partner = nullptr;

    // Null once the symbol has gone.
    CChunk* GetOwner() const { return m_owner; }
    CLineStaff* GetRow() const { return m_row; }
    void Pair(CEditHandle& other);

private:
    friend class CChunk;
    friend class CEditHandlePool;

    CChunk* m_owner = nullptr;
    CLineStaff* m_row = nullptr;
};

class CEditHandlePool {
public:
    CEditHandlePool() = default;
    CEditHandlePool(const CEditHandlePool&) = delete;
    CEditHandlePool& operator=(const CEditHandlePool&) = delete;
    ~CEditHandlePool();

    // A handle for the symbol of the item, on the row of the item.
    CEditHandle& Add(const CGraphicItem& item, int x, int y, HandleKind kind, int role);
    void Clear();

    std::deque<CEditHandle>& GetHandles() { return m_handles; }
    const std::deque<CEditHandle>& GetHandles() const { return m_handles; }

private:
    std::deque<CEditHandle> m_handles;
};

} // namespace notavio
