// One printed line, or system: a run of bars with a row for each staff that shows there.
// Lengths are in page units, and coordinates count from the top left corner of the line's page.
#pragma once

#include "base/geometry.h"
#include "model/layout/bar_insets.h"
#include "model/layout/line_staff.h"

#include <memory>
#include <optional>
#include <string>

namespace notavio {

class CPart;
class CScorePage;
class CSystem;

// The name in front of a staff, or of the staves that a brace joins.
struct TStaffName {
    CLineStaff* row = nullptr;
    CLineStaff* lastRow = nullptr;
    std::string text; // Broken into lines where it would not fit.
    bool abbreviated = false;
    TRect rect;
};

class CScoreLine {
public:
    struct TBarEntry {
        CSystem* bar = nullptr;
        int x = 0; // From the line's left end.
        int width = 0;
        TBarInsets insets;
    };

    explicit CScoreLine(CPart& part);
    ~CScoreLine();

    CPart& GetPart() const { return m_part; }
    CScorePage* GetPage() const { return m_page; }
    // These go on across pages; null at the ends of the part.
    CScoreLine* GetPrevious() const;
    CScoreLine* GetNext() const;
    // Whether it is the first line of its part.
    bool IsOnFirstPage() const;

    const std::vector<TBarEntry>& GetBars() const { return m_bars; }
    int GetBarCount() const { return static_cast<int>(m_bars.size()); }
    CSystem* GetBar(int index) const;
    CSystem* GetFirstBar() const { return GetBar(0); }
    CSystem* GetLastBar() const { return GetBar(GetBarCount() - 1); }

    const std::vector<std::unique_ptr<CLineStaff>>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CLineStaff* GetRow(int index) const;
    CLineStaff* GetFirstRow() const { return GetRow(0); }
    CLineStaff* GetLastRow() const { return GetRow(GetRowCount() - 1); }
    int IndexOfRow(const CLineStaff* row) const;
    // Null where the staff is hidden.
    CLineStaff* FindRow(const CStaff* staff) const;
    // The rows that are not ossia rows.
    int CountMainRows() const;
    CLineStaff* GetMainRow(int index) const;
    CLineStaff* GetFirstMainRow() const { return GetMainRow(0); }

    int GetLeftIndent() const { return m_leftIndent; }
    int GetRightIndent() const { return m_rightIndent; }
    int GetPartNameIndent() const;
    int GetX() const;
    int GetWidth() const;
    // Half of the gap lies above the line and half below.
    int GetSystemSpacing() const { return m_systemGap; }
    int GetTopOffset() const { return m_topOffset; }
    int GetTop() const { return m_top; }
    // Where the room above the first row begins.
    int GetFirstRowTop() const { return m_top + m_systemGap / 2 + m_topOffset; }
    int GetHeight() const;
    // The y of the row's top staff line.
    int GetRowY(const CLineStaff* row) const;
    CLineStaff* FindNearestRow(int y) const;

    std::vector<TStaffName> GetStaffNames() const;
    std::optional<TStaffName> HitStaffName(TPoint point) const;

    // Edits. They show after the next Reformat.
    void SetLeftIndent(CUndoTransaction& transaction, int indent);
    void SetRightIndent(CUndoTransaction& transaction, int indent);
    void SetPartNameIndent(CUndoTransaction& transaction, int indent);
    // The distance from GetTop to GetFirstRowTop.
    void SetTopSpace(CUndoTransaction& transaction, int space);
    // Makes the widths at which the bars are shown their own, so that changing one moves its barline by as much.
    void RecordBarWidths(CUndoTransaction& transaction);
    // Readies the line for a barline drag: a bar that is pushed to the next line will look like that line.
    void SpreadLayout(CUndoTransaction& transaction);
    void StretchBars(CUndoTransaction& transaction, int delta);

    // Makes the display items of all rows unless they exist; the other drops them.
    void EnsureItems();
    void ReleaseItems();
    bool HasItems() const { return m_hasItems; }

    void RegisterLayout(CScoreDrawContext& context) const;
    void Draw(CScoreDrawContext& context, const TPageDrawOptions& options);

private:
    friend class CPartLayout;
    friend class CScorePage;

    // Takes these bars, and a row for each staff that shows in one of them.
    void SetBars(std::span<const std::unique_ptr<CSystem>> bars);
    // Whether it holds these bars and they have the values that it was made from.
    bool IsMadeFrom(std::span<const std::unique_ptr<CSystem>> bars) const;
    void JoinBarlines();
    void Squeeze(int height);
    // Fits the bars to the page that the line is on.
    void FinishLayout();
    int GetAvailableWidth() const;

    bool IsVisible(const CScoreDrawContext& context, const TPageDrawOptions& options) const;
    void DrawGroupSigns(CScoreDrawContext& context) const;
    void DrawEndingLines(CScoreDrawContext& context) const;

    CPart& m_part;
    CScorePage* m_page = nullptr;
    std::vector<TBarEntry> m_bars;
    std::vector<std::unique_ptr<CLineStaff>> m_rows;
    int m_leftIndent = 0;
    int m_rightIndent = 0;
    int m_systemGap = 0;
    int m_topOffset = 0;
    int m_top = 0;
    bool m_hasItems = false;

    // What the line was laid out for.
    std::vector<int> m_ownWidths;
    bool m_wasLastLine = false;
    int m_justifiedWidth = 0; // 0 before FinishLayout.
    bool m_stale = true;
};

} // namespace notavio
