// The form in which all of recognition reads a page: the ink runs of every row and of every column.
//
// Positions are page pixels, x to the right and y downwards; ranges and rectangles exclude their far end. Everything
// beyond the page edge counts as paper, so a window may stick out of the page and no question can fail.
#pragma once

#include "base/geometry.h"
#include "recognition/page/profile.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace notavio {

class CImage;

// A stretch of ink in one row or column.
struct TInkRun {
    int16_t start = 0;
    int16_t end = 0;

    int Length() const { return end - start; }
};

// The stretch of ink or of paper that holds a given position.
struct TRun {
    int start = 0;
    int end = 0;
    bool ink = false;

    int Length() const { return end - start; }
};

// The ink runs of all rows, or of all columns, of a page. Lookups take constant time.
class CRunLines {
public:
    // Each line is (length + 63) / 64 words; the most significant bit comes first and padding bits are clear.
    void Build(std::span<const uint64_t> bits, int lineCount, int length);

    int LineCount() const { return m_lineCount; }
    int Length() const { return m_length; }

    std::span<const TInkRun> Runs(int line) const;
    TRun FindRun(int line, int position) const;
    int CountInk(int line, int from, int to) const;
    void Project(int firstLine, int endLine, int from, int to, TProfile& profile) const;

private:
    static constexpr int kBlockShift = 6;

    bool HasLine(int line) const { return line >= 0 && line < m_lineCount; }
    uint32_t FirstRunEndingAfter(int line, int position) const;
    int InkBefore(int line, int position) const;
    void AppendLine(int line, std::span<const uint64_t> words);

    int m_lineCount = 0;
    int m_length = 0;
    std::vector<TInkRun> m_runs;        // Every line closes with an empty run that no position passes.
    std::vector<uint16_t> m_inkBefore;  // Per run: the ink of its line in front of it.
    std::vector<uint32_t> m_lineStarts; // Per line: its first run.
    std::vector<uint32_t> m_blockRuns;  // Per block of 64 positions and per line: the first run that reaches it.
};

class CRunLengthImage {
public:
    static constexpr int kMaxSide = 32766;

    CRunLengthImage() = default;
    explicit CRunLengthImage(const CImage& image) { Rebuild(image); }

    // Takes the runs afresh, as after erasing symbols. A page beyond kMaxSide gives false and an empty image.
    bool Rebuild(const CImage& image);

    int Width() const { return m_rows.Length(); }
    int Height() const { return m_columns.Length(); }
    TRect PageRect() const { return {0, 0, Width(), Height()}; }

    // The ink runs of a line in increasing order; none for a blank line or one outside the page.
    std::span<const TInkRun> GetRowRecord(int row) const { return m_rows.Runs(row); }
    std::span<const TInkRun> GetColumnRecord(int column) const { return m_columns.Runs(column); }

    // Outside the page the answer is an empty paper run: at 0, or at the far edge for a position beyond it.
    TRun FindRowRun(int x, int row) const { return m_rows.FindRun(row, x); }
    TRun FindColumnRun(int column, int y) const { return m_columns.FindRun(column, y); }
    bool IsInk(int x, int y) const { return FindRowRun(x, y).ink; }

    int CountRowInk(int row, int left, int right) const { return m_rows.CountInk(row, left, right); }
    int CountColumnInk(int column, int top, int bottom) const { return m_columns.CountInk(column, top, bottom); }
    int CountInk(const TRect& window) const;

    // The ink of each row (column) of the window. An empty window gives an empty profile. The forms that fill a given
    // profile reuse its storage.
    TProfile RowProjection(const TRect& window) const;
    TProfile ColumnProjection(const TRect& window) const;
    void RowProjection(const TRect& window, TProfile& profile) const;
    void ColumnProjection(const TRect& window, TProfile& profile) const;

    // Negative sides become 0, right and bottom at most the page size. An inverted rectangle stays inverted.
    TRect ClampRect(const TRect& rect) const;
    // Cuts a non-empty rectangle to the page; false when it was empty or nothing is left.
    bool ClipToPage(TRect& rect) const;
    // Grows the rectangle on all sides and cuts it to the page; true when nothing had to be cut.
    bool InflateRectInPage(TRect& rect, int dx, int dy) const;

    // Widens the box until the column beside it is blank, on either side.
    void ExtendToBlankColumns(TRect& box) const;
    // Moves the bottom down while the row below goes on with ink; a lone run under minInkRun does not count.
    void ExtendDown(TRect& box, int minInkRun) const;
    // Grows the box over adjoining ink up to minSize; true when both width and height stay below it.
    bool GrowToMinSize(TRect& box, int minSize) const;

private:
    bool IsColumnBlankBeside(const TRect& box, int column) const;
    bool IsRowBlankBeside(const TRect& box, int row) const;

    CRunLines m_rows;
    CRunLines m_columns;
};

inline uint32_t CRunLines::FirstRunEndingAfter(int line, int position) const
{
    uint32_t run = m_blockRuns[static_cast<size_t>(position >> kBlockShift) * m_lineCount + line];
    while (m_runs[run].end <= position)
        ++run;
    return run;
}

inline int CRunLines::InkBefore(int line, int position) const
{
    const uint32_t run = FirstRunEndingAfter(line, position);
    return m_inkBefore[run] + std::max(0, position - m_runs[run].start);
}

inline TRun CRunLines::FindRun(int line, int position) const
{
    if (!HasLine(line) || position < 0)
        return {};
    if (position >= m_length)
        return {m_length, m_length, false};
    const uint32_t index = FirstRunEndingAfter(line, position);
    const TInkRun run = m_runs[index];
    if (position >= run.start)
        return {run.start, run.end, true};
    return {index == m_lineStarts[line] ? 0 : m_runs[index - 1].end, std::min<int>(run.start, m_length), false};
}

inline int CRunLines::CountInk(int line, int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, m_length);
    return HasLine(line) && from < to ? InkBefore(line, to) - InkBefore(line, from) : 0;
}

} // namespace notavio
