#include "recognition/marks/rest_recognizer.h"

#include "recognition/page/run_length_image.h"

#include <cmath>

namespace notavio {
namespace {

constexpr double kMaxDistanceFromStaff = 4;

} // namespace

bool CRestRecognizer::Recognize(TRect& box, int staff, int& code, int& value)
{
    code = kNoRest;
    value = 0;
    TRect r = box;
    if (!SelectStaff(staff))
        return false;
    if (IsBlockRest(r)) {
        code = m_hangs ? kWholeRest : kHalfRest;
        return true;
    }

    WidenToInk(r);
    WidenToInk(r);
    TrimLineColumns(r);
    r.right += 1;
    SelectStaff(staff);
    const double s = Spacing();
    const int h = r.Height();
    const int w = r.Width();
    if (Line(0, r) - r.bottom > kMaxDistanceFromStaff * s || r.top - Line(4, r) > kMaxDistanceFromStaff * s ||
        h >= m_extentLimit || w >= m_extentLimit || h <= s || w <= 0.5 * s)
        return false;

    struct TTest {
        bool (CRestRecognizer::*test)(TRect&, int&);
        int code;
    };
    static constexpr TTest kTests[] = {
        {&CRestRecognizer::IsEighthRest, kEighthRest},
        {&CRestRecognizer::IsSixteenthRest, kSixteenthRest},
        {&CRestRecognizer::IsThirtySecondRest, kThirtySecondRest},
        {&CRestRecognizer::IsQuarterRest, kQuarterRest},
    };
    for (const TTest& test : kTests) {
        TRect tested = r;
        int score = 0;
        if ((this->*test.test)(tested, score)) {
            code = test.code;
            value = score;
            box = tested;
            return true;
        }
    }
    return false;
}

bool CRestRecognizer::SelectStaff(int staff)
{
    if (staff < 0 || staff >= kMaxStaves || staff >= static_cast<int>(m_staves.size()))
        return false;
    if (staff != m_staffIndex) {
        m_staff = m_staves[staff];
        m_staffIndex = staff;
    }
    m_spacing = std::max(1, m_staff.lineSpacing);
    m_lineInk = m_staff.lineInk;
    m_tolerance = static_cast<int>(m_lineInk / 5);
    m_extentLimit = static_cast<int>(m_lineInk + 4 * m_spacing);
    return true;
}

int CRestRecognizer::LineCount() const
{
    return m_staff.samples.empty() ? 0 : m_staff.LineCount();
}

// Line k of a five-line staff at the box's centre column; a staff with fewer lines repeats its outer ones.
int CRestRecognizer::Line(int k, const TRect& r) const
{
    const TStaffSample lines = m_staff.GetLinesAt((r.left + r.right) / 2);
    return k >= 4 ? lines.Bottom() : lines.Row(k);
}

bool CRestRecognizer::IsColumnClear(int column, int y0, int y1) const
{
    if (y0 >= y1)
        return false;
    const TRun run = m_runs.FindColumnRun(column, y0);
    return !run.ink && run.end >= y1;
}

bool CRestRecognizer::CoversRow(int row, int x0, int x1) const
{
    const TRun run = m_runs.FindRowRun(x0, row);
    return run.start <= x0 && run.end >= x1;
}

bool CRestRecognizer::IsOnLine(int row, const TRect& r) const
{
    for (int k = 0; k < 5; ++k) {
        if (std::abs(row - Line(k, r)) < 0.3 * Spacing())
            return true;
    }
    return false;
}

TProfile CRestRecognizer::Rows(const TRect& r) const
{
    return m_runs.RowProjection(r);
}

TProfile CRestRecognizer::Columns(const TRect& r) const
{
    return m_runs.ColumnProjection(r);
}

bool CRestRecognizer::IsBlockRest(TRect r)
{
    constexpr double kMaxHeight = 5;
    constexpr double kLineReach = 0.2;
    constexpr double kPassScore = 0.85;
    static constexpr TRestTerm kHeight{0.44, 0.91, 0.65};
    // Block rests are from 1.1 to 1.5 spaces wide, depending on the face.
    static constexpr TRestTerm kWidth{0.923, 1.96, 1.25};
    static constexpr TRestTerm kFill{0.89, 1.01, 1.0};

    const double s = Spacing();
    m_hangs = m_sits = false;
    if (r.Height() > kMaxHeight * s || r.IsEmpty())
        return false;
    const int middle = (r.top + r.bottom) / 2;
    const int slack = (static_cast<int>(m_lineInk / 5) + 2) / 4;
    const int halfSpace = static_cast<int>(0.5 * s);
    const int fromLine1 = middle - Line(1, r);
    const int fromLine2 = Line(2, r) - middle;
    m_hangs = fromLine1 < halfSpace && fromLine1 > -slack;
    m_sits = fromLine2 < halfSpace && fromLine2 > -slack;

    const int h = r.Height();
    while (r.right - r.left < m_extentLimit) {
        const TRun column = m_runs.FindColumnRun(r.right, middle);
        if (!column.ink || column.Length() < 0.85 * h)
            break;
        ++r.right;
    }
    const int w = r.Width();
    if (!m_hangs && !m_sits) {
        for (int k = static_cast<int>(-kLineReach * s); k <= kLineReach * s; ++k) {
            const TRun above = m_runs.FindRowRun(r.left, r.top - k);
            const TRun below = m_runs.FindRowRun(r.left, r.bottom + k);
            m_hangs = m_hangs || (above.ink && above.Length() > w + 0.5 * s);
            m_sits = m_sits || (below.ink && below.Length() > w + 0.5 * s);
        }
        if (m_hangs && m_sits)
            return false;
    }
    const double fill = double(m_runs.CountInk(r)) / (double(w) * h);
    const double score = (kHeight.Grade(h / s) + kWidth.Grade(w / s) + kFill.Grade(fill)) / 3;
    return score > kPassScore && (m_hangs || m_sits);
}

// The box's bottom is taken as its last row; afterwards it is one past it again.
void CRestRecognizer::FitRows(TRect& r, int x0, int x1) const
{
    const auto isPlain = [&](int row, int from, int to) {
        return CoversRow(row, from, to) && (!m_runs.IsInk(from, row) || IsOnLine(row, r));
    };
    int top = r.top;
    int bottom = r.bottom;
    while (bottom > top &&
           (isPlain(bottom, x0, x1) || (!CoversRow(bottom, x0, x1) && isPlain(bottom - 1, r.left, r.right))))
        --bottom;
    while (top < bottom &&
           (isPlain(top, r.left, r.right) || (!CoversRow(top, r.left, r.right) && isPlain(top + 1, x0, x1))))
        ++top;
    while (!CoversRow(bottom + 1, x0, x1) && bottom + 1 < m_runs.Height() && bottom + 1 - top <= m_extentLimit)
        ++bottom;
    ++bottom;
    while (top > 0 && !CoversRow(top - 1, x0, x1) && bottom - (top - 1) <= m_extentLimit)
        --top;
    r.top = top;
    r.bottom = bottom;
}

void CRestRecognizer::FitColumnsInBand(TRect& r, int y0, int y1) const
{
    if (y0 >= y1)
        return;
    const int origin = r.left;
    while (r.right < origin + m_extentLimit && r.right < m_runs.Width() && !IsColumnClear(r.right, y0, y1))
        ++r.right;
    while (r.left > origin - m_extentLimit && r.left > 0 && !IsColumnClear(r.left, y0, y1))
        --r.left;
}

void CRestRecognizer::WidenToInk(TRect& r) const
{
    FitRows(r, r.left, r.right);
    const int d = static_cast<int>(0.3 * Spacing());
    const TRect at = r;
    int lines[5];
    for (int k = 0; k < 5; ++k)
        lines[k] = Line(k, at);
    if (r.bottom <= lines[0] - d || r.top >= lines[4] + d) {
        FitColumnsInBand(r, r.top, r.bottom);
    } else {
        const int top = r.top;
        const int bottom = r.bottom;
        if (lines[0] > top)
            FitColumnsInBand(r, top, lines[0] - d);
        for (int k = 0; k < 4; ++k)
            FitColumnsInBand(r, std::max(top, lines[k] + d), std::min(bottom, lines[k + 1] - d));
        if (lines[4] < bottom)
            FitColumnsInBand(r, lines[4] + d, bottom);
    }
    r.left += 1;
}

bool CRestRecognizer::IsTrimmable(int column, const TRect& r, bool isLeftEdge) const
{
    constexpr int kLongestLineCrossing = 10;
    const int d = static_cast<int>(0.35 * Spacing());
    int lines[5];
    for (int k = 0; k < 5; ++k)
        lines[k] = Line(k, r);
    const auto clear = [&](int y0, int y1) { return IsColumnClear(column, y0, y1); };
    if ((r.top < lines[0] - d && r.bottom < lines[0] - d) || (r.top > lines[4] + d && r.bottom > lines[4] + d))
        return clear(r.top, r.bottom);

    if (lines[0] > r.top && !clear(r.top, lines[0] - d))
        return false;
    for (int k = 0; k < 4; ++k) {
        const int below = lines[k] + d;
        const int next = lines[k + 1] - d;
        if (r.top <= below && below < r.bottom) {
            if (r.bottom >= next) {
                if (!clear(below, next))
                    return false;
                const TRun crossing = m_runs.FindColumnRun(column, lines[k + 1]);
                if (isLeftEdge && crossing.ink && crossing.Length() > kLongestLineCrossing)
                    return false;
            } else if (!clear(below, r.bottom)) {
                return false;
            }
        }
        if (below < r.top && r.top <= next && !clear(r.top, std::min(next, r.bottom)))
            return false;
    }
    return !(lines[4] < r.bottom && !clear(lines[4] + d, r.bottom));
}

// Drops edge columns that hold nothing but staff lines.
void CRestRecognizer::TrimLineColumns(TRect& r) const
{
    while (r.left <= r.right && IsTrimmable(r.left, r, true))
        ++r.left;
    while (r.right >= r.left && IsTrimmable(r.right, r, false))
        --r.right;
}

double CRestRecognizer::WidthCloseness(const TRect& r) const
{
    const double ratio = r.Width() / (1.12 * Spacing());
    return ratio <= 1 ? ratio : 1 / ratio;
}

double CRestRecognizer::NonFullColumnShare(const TRect& r) const
{
    if (r.IsEmpty())
        return 0;
    const TProfile columns = Columns(r);
    const auto full = std::ranges::count_if(columns.counts, [&](int count) { return count >= r.Height(); });
    return 1 - double(full) / r.Width();
}

double CRestRecognizer::NonLineRowShare(const TRect& r) const
{
    if (r.IsEmpty())
        return 0;
    const TProfile rows = Rows(r);
    int full = 0;
    for (int index = 0; index < rows.Size(); ++index) {
        const int row = rows.origin + index;
        full += rows[index] >= r.Width() && !IsOnLine(row, r) ? 1 : 0;
    }
    return 1 - double(full) / r.Height();
}

bool CRestRecognizer::HasColumnJumps(const TRect& r) const
{
    const double s = Spacing();
    const int jumpLimit = s >= 20 ? static_cast<int>(0.75 * s) : static_cast<int>(s);
    const int stepLimit = static_cast<int>(0.3 * s);
    const TProfile columns = Columns(r);
    int rises = 0;
    bool rising = false;
    for (int x = 0; x + 1 < columns.Size(); ++x) {
        const int change = columns[x + 1] - columns[x];
        if (std::abs(change) > jumpLimit)
            return true;
        if (change > stepLimit && !rising) {
            rising = true;
            ++rises;
        } else if (-change > stepLimit) {
            rising = false;
        }
    }
    return rises >= 2;
}

} // namespace notavio
