// Where the pages and their staff rows lie on the desk, and the one mapping between score and device coordinates that
// drawing and hit tests share. `int` lengths are page units (1/9144 inch), `double` lengths device units.
#pragma once

#include "base/geometry.h"

#include <unordered_map>
#include <vector>

namespace notavio {

class CLineStaff;
class CScorePage;

// Pages and rows are known by their address only.
using PageKey = const CScorePage*;
using RowKey = const CLineStaff*;

// The first four are a score's view modes.
enum class PageArrangement { Horizontal = 0, Vertical = 1, Facing = 2, LongView = 3, Printing = 4 };

// A stretch of a row, from its left end; both ends belong to it.
struct TXRange {
    int from = 0;
    int to = 0;

    bool operator==(const TXRange&) const = default;
};

struct TPageGeometry {
    int width = 0;
    int height = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    // The room of title and composer.
    int headingHeight = 0;
    // Among facing pages, the next page starts a new row.
    bool endsRow = false;
};

struct TRowGeometry {
    int staffNumber = 0;
    int xOffset = 0;
    int spaceAbove = 0;
    int lineSpacing = 0;
    int spaceBelow = 0;
    int topStep = 0x8008;
    int bottomStep = 0x8000;
    // The number of rows in the row's line.
    int rowCount = 1;
    bool isFirstRow = true;
    bool isLastRow = true;
    // Barlines run on to the row above, and through this row where it is absent.
    bool joinAbove = false;
    bool passThrough = false;
    // A partial row exists only over its present ranges.
    bool partial = false;
    std::vector<TXRange> presentRanges;
};

struct TStaffLayout {
    TRowGeometry row;
    // The row's left end on the desk.
    int x = 0;
    // The middle of the top line.
    double y0 = 0;
    double spacing = 0;
    double spaceAbove = 0;
    double spaceBelow = 0;

    double GetBottom() const { return y0 + (row.topStep - row.bottomStep) * spacing / 2; }
    bool IsPresentAt(int xInRow) const;
};

struct TPageLayout {
    TPageGeometry page;
    int left = 0;
    int top = 0;
    std::vector<TStaffLayout> staves;

    TRect GetRect() const { return {left, top, left + page.width, top + page.height}; }
};

class CPageDesk {
public:
    static constexpr int kPageShadow = 457;

    // Device units to 100 page units. Zoom and grid take effect with the next layout pass.
    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    // On a pixel grid (the default) staff lines lie a whole number of pixels apart and strokes cover whole pixels.
    void SetPixelGrid(bool on) { m_pixelGrid = on; }
    bool HasPixelGrid() const { return m_pixelGrid; }
    double ToDevice(double pageUnits) const { return pageUnits * m_zoom * 0.01; }
    TRectF ToDevice(const TRect& rect) const;
    int ToPageUnits(double device) const;

    // The layout pass: each page is followed by its rows, from the top down.
    void ResetLayout(PageArrangement arrangement);
    void AddPage(PageKey key, const TPageGeometry& page);
    void AddSpace(int height) { m_nextRowTop += height; }
    void AddStaff(RowKey key, const TRowGeometry& row);
    int GetExtentWidth() const { return m_extentWidth; }
    int GetExtentHeight() const { return m_extentHeight; }

    // Pages by their index in the order added; an index out of range gives zeros.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // -1 for an unknown page.
    int FindPage(PageKey key) const;
    // The point is in page units; -1 when it lies on no page.
    int HitTestPage(TPoint point) const;
    TPoint GetPagePosition(int index) const;
    TPointF GetPageOrigin(int index) const;
    TRectF GetPageRect(int index) const;
    TRectF GetPageRectWithShadow(int index) const;

    // Selecting a row moves the origin to its left end. An unknown row selects a plain staff on no page.
    void SelectStaff(RowKey key);
    RowKey GetSelectedStaffKey() const { return m_selectedKey; }
    const TStaffLayout& GetStaffLayout() const;
    const TStaffLayout& GetStaffLayout(RowKey key) const;
    void SetPresentRanges(const std::vector<TXRange>& ranges);
    double GetLineSpacing() const { return GetStaffLayout().spacing; }
    double GetStaffHeight(RowKey key) const;
    TPointF GetStaffAreaTopLeft(RowKey key) const;

    int GetOriginX() const { return m_originX; }
    double XToDevice(int x) const { return ToDevice(static_cast<double>(m_originX) + x); }
    int DeviceToX(double x) const { return ToPageUnits(x) - m_originX; }
    double StepToY(int step) const;
    double PositionToY(int position) const;
    // Steps carry the selector of the row they belong to. A drag that began on a neighbour prefers that one.
    int YToStaffStep(double y, bool allowNeighbour, int preferredSelector) const;
    int YToLineStep(double y) const;
    int YToPosition(double y, bool allowNeighbour, int preferredPositionSelector) const;
    // Generous, since symbols draw beyond their items. Without a clip everything is visible.
    bool IsXRangeVisible(int left, int right, const TRectF* clip) const;

protected:
    // Backgrounds and marks of a line keep this many device units from the page's edges.
    static constexpr double kStaffAreaInset = 10;

    const TPageLayout* GetPageLayout(PageKey key) const;
    const TPageLayout* GetPageOfRow(RowKey key) const;
    // The row that many below the selected one on its page, or null.
    const TStaffLayout* GetRowBelow(int distance) const;
    // 1 for a step of the row below, -1 for one of the row above.
    static int GetRowDistance(int step);
    double SnapToGrid(double coordinate) const;
    double SnapThickness(double thickness) const;
    // A stroke of that many page units on a staff of ordinary size; thinner on a smaller one.
    double GetStrokeWidth(int pageUnits, const TRowGeometry& row) const;
    double GetStaffLineThickness(const TRowGeometry& row) const;

private:
    struct TRowIndex {
        int page = -1;
        int staff = -1;
    };

    TRowIndex FindRow(RowKey key) const;
    const TStaffLayout* GetRow(TRowIndex index) const;
    const TStaffLayout& GetRowOrPlainStaff(TRowIndex index) const;
    void AdvanceCursor(const TPageGeometry& page);

    double m_zoom = 100;
    bool m_pixelGrid = true;
    PageArrangement m_arrangement = PageArrangement::Horizontal;
    std::vector<TPageLayout> m_pages;
    std::unordered_map<PageKey, int> m_pageIndexes;
    std::unordered_map<RowKey, TRowIndex> m_rowIndexes;
    int m_extentWidth = 0;
    int m_extentHeight = 0;

    TPoint m_cursor;
    int m_deskRowHeight = 0;
    int m_deskRowPageCount = 0;
    int m_nextRowTop = 0;

    RowKey m_selectedKey = nullptr;
    TRowIndex m_selected;
    int m_originX = 0;
};

} // namespace notavio
