#include "recognition/notes/multi_rest_detector.h"

#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/page/staff_lines.h"
#include "recognition/page/staff_zones.h"

namespace notavio {

namespace {

constexpr int kRestLines = 5;
// How much of each measurement must look like the sign, and how much all together.
constexpr double kMinStartStroke = 0.33;
constexpr double kMinBar = 0.4;
constexpr double kMinEndStrokes = 0.5;
constexpr double kMinTotal = 0.47;
constexpr double kStrokeWeight = 0.3;
constexpr double kBarWeight = 0.4;
// Rows above the number that are read with it, for the tops of its digits.
constexpr int kCountHeadroom = 5;
// In line spacings above the staff: the number stands close to it.
constexpr int kCountReach = 4;

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

CMultiRestDetector::CMultiRestDetector(const TPageState& page, int staff)
    : m_page(page), m_staff(page.staves.at(staff)), m_thickness(MeasureLineThickness())
{
}

// The ink that a staff's column holds also counts what crosses its lines, so the top line itself is measured along the
// staff: most of its columns hold nothing else there, even where rests of several bars fill the middle line.
int CMultiRestDetector::MeasureLineThickness() const
{
    constexpr int kColumnStep = 4;
    std::vector<int> heights(std::max(m_staff.lineSpacing, 1) + 1);
    for (int column = m_staff.left; column < m_staff.right; column += kColumnStep) {
        const TStaffSample lines = m_staff.GetLinesAt(column);
        const TRun run = m_page.runs.FindColumnRun(column, lines.Top());
        if (run.ink && run.Length() < std::ssize(heights))
            ++heights[run.Length()];
    }
    const auto mostCommon = std::ranges::max_element(heights);
    if (*mostCommon == 0)
        return m_staff.lineInk / std::max(1, m_staff.LineCount());
    return static_cast<int>(mostCommon - heights.begin());
}

std::optional<TMultiRest> CMultiRestDetector::Detect(const TRect& measure)
{
    if (m_staff.LineCount() != kRestLines || measure.IsEmpty())
        return std::nullopt;
    const TStaffSample lines = m_staff.GetLinesAt((measure.left + measure.right) / 2);
    if (lines.lineCount != kRestLines)
        return std::nullopt;
    m_top = lines.rows[0];
    m_second = lines.rows[1];
    m_middle = lines.rows[2];
    m_fourth = lines.rows[3];
    if (!Scan(measure))
        return std::nullopt;
    const std::optional<int> count = ReadCount(measure);
    if (!count)
        return std::nullopt;
    return TMultiRest{{m_start, m_second, m_current, m_fourth}, *count};
}

// Every measurement looks at the ink that runs through the middle line.
TRun CMultiRestDetector::RunAt(int column) const
{
    return m_page.runs.FindColumnRun(column, m_middle);
}

bool CMultiRestDetector::IsStrokeRun(const TRun& run) const
{
    return run.ink && Within(run.start, m_second - m_thickness, m_second + m_thickness) &&
           Within(run.end - 1, m_fourth - m_thickness, m_fourth + m_thickness + 2);
}

bool CMultiRestDetector::Scan(const TRect& measure)
{
    m_current = measure.left;
    while (m_current <= measure.right) {
        const int from = m_current;
        m_start = m_current;
        const double start = MeasureStartStroke(from, measure.right);
        if (start >= kMinStartStroke) {
            const double bar = MeasureBar(measure.right);
            if (bar >= kMinBar) {
                const double end = MeasureEndStrokes(measure.right);
                if (end >= kMinEndStrokes && kStrokeWeight * (start + end) + kBarWeight * bar >= kMinTotal)
                    return true;
            }
        }
        m_current = std::max(m_current, from + 1);
    }
    return false;
}

// Finds the opening stroke, which may be drawn as the left end of the bar itself. The result is the share of the
// stroke in the columns from the rest's start to the end of the stroke.
double CMultiRestDetector::MeasureStartStroke(int scanStart, int end)
{
    int stroke = m_current;
    while (stroke <= end) {
        const TRun run = RunAt(stroke);
        if (!run.ink) {
            m_current = stroke + 1;
            return 0;
        }
        if (IsStrokeRun(run))
            break;
        ++stroke;
    }
    if (stroke > end) {
        m_current = stroke;
        return 0;
    }
    m_start = stroke;
    m_current = stroke + 1;
    while (m_start - 1 >= scanStart && RunAt(m_start - 1).ink && RunAt(m_start - 1).Length() > m_thickness + 1)
        --m_start;
    while (m_current < end && IsStrokeRun(RunAt(m_current)))
        ++m_current;
    return double(m_current - stroke) / (m_current - m_start);
}

// The share of the columns after the opening stroke that hold a thick bar around the middle line, up to the closing
// stroke.
double CMultiRestDetector::MeasureBar(int end)
{
    const int barTop = (m_second + m_middle) / 2;
    const int barBottom = (m_middle + m_fourth) / 2;
    int good = 0;
    int bad = 0;
    for (; m_current < end; ++m_current) {
        const TRun run = RunAt(m_current);
        if (!run.ink || run.Length() <= m_thickness + 2)
            return 0;
        if (good > 0 && (run.start <= m_second + m_thickness || run.end - 1 >= m_fourth - m_thickness))
            break;
        if (run.start >= barTop && run.end - 1 <= barBottom && run.Length() >= 3 * m_thickness)
            ++good;
        else
            ++bad;
    }
    return good > 0 ? double(good) / (good + bad) : 0;
}

// How well the columns after the bar make the closing stroke: a column counts twice when its ink runs from the second
// line to the fourth, once when it reaches only one of them.
double CMultiRestDetector::MeasureEndStrokes(int end)
{
    int score = 0;
    int columns = 0;
    for (; m_current <= end; ++m_current) {
        const TRun run = RunAt(m_current);
        if (!run.ink || run.Length() <= m_thickness + 2)
            break;
        score += Within(run.start, m_second - m_thickness, m_second + m_thickness) +
                 Within(run.end - 1, m_fourth - m_thickness, m_fourth + m_thickness);
        ++columns;
    }
    return columns > 0 ? 0.5 * score / columns : 0;
}

// From the rows of the measure above the staff, to those of the number.
TRect CMultiRestDetector::FitCountRegion(TRect region) const
{
    const int width = region.Width();
    const auto inkOf = [&](int row) {
        return m_page.runs.RowProjection({region.left, row, region.right, row + 1}).Sum();
    };
    while (region.top > 0 && 10 * inkOf(region.top - 1) >= width)
        --region.top;
    while (region.bottom > region.top && 10 * inkOf(region.bottom - 1) >= 9 * width)
        --region.bottom;
    region.top = std::max(0, region.top - kCountHeadroom);
    return region;
}

std::optional<int> CMultiRestDetector::ReadCount(const TRect& measure) const
{
    const int quarter = (m_current - m_start) / 4;
    const int top = std::max(measure.top, m_top - kCountReach * (m_second - m_top));
    TRect region = FitCountRegion({m_start + quarter, top, m_current - quarter, m_top});
    if (region.IsEmpty() || !m_page.runs.ClipToPage(region))
        return std::nullopt;
    CTextRecognizer reader;
    reader.RecognizeRegion(m_page.image, region);
    return ReadBarCount(reader.GetCharacters());
}

std::optional<int> ReadBarCount(std::span<const COcrItem> characters)
{
    int count = 0;
    int digits = 0;
    for (const COcrItem& character : characters) {
        const int digit = TextToDigit(character);
        if (digit < 0)
            continue;
        if (++digits > CMultiRestDetector::kMaxCountDigits)
            return std::nullopt;
        count = 10 * count + digit;
    }
    return count > 0 ? std::optional(count) : std::nullopt;
}

void FindMultiMeasureRests(TPageState& page, int staff)
{
    CMultiRestDetector detector(page, staff);
    for (const TStaffZones& zones : ListMeasureZones(page, staff)) {
        const TRect measure{zones.staff.left, std::min(zones.above.top, zones.staff.top), zones.staff.right,
                            zones.staff.bottom};
        if (const std::optional<TMultiRest> rest = detector.Detect(measure))
            page.locator->multiMeasureRests.Add(staff, rest->rect, rest->count);
    }
}

int CharToDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    switch (character) {
    case 'B': return 9;
    case 'I':
    case 'l':
    case 't': return 1;
    case 'O':
    case 'o': return 0;
    case 'g': return 3;
    default: return -1;
    }
}

int TextToDigit(const COcrItem& item)
{
    const int digit = item.text.empty() ? -1 : CharToDigit(item.text.front());
    if (digit >= 0 || item.alternative.empty())
        return digit;
    return CharToDigit(item.alternative.front());
}

} // namespace notavio
