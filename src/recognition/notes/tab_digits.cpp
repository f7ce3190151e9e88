#include "recognition/notes/tab_digits.h"

#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/page/profile_peaks.h"

#include <limits>

namespace notavio {
namespace {

constexpr int kTabLines = 6;

// Moves the top and the bottom of a digit's box to the thinnest rows near them, so that a line through the digit does
// not stretch it.
void FitRows(const CRunLengthImage& runs, TRect& rect)
{
    const int h = rect.Height() / 2;
    const int first = rect.top - h;
    const TProfile p = runs.RowProjection({rect.left, first, rect.right, rect.bottom + h});
    const int n = p.Size();
    const auto cost = [&](int i, int edge) {
        const double count = p[i];
        const double distance = std::abs(first + i - edge) + 1;
        return count * count * distance * distance;
    };
    double best = std::numeric_limits<int>::max();
    int top = rect.top;
    for (int i = (n / 2 + 2 * h) / 3; i >= 3; --i)
        if (p[i] < p[i + 1] && p[i] <= p[i - 1] && cost(i, rect.top) < best) {
            best = cost(i, rect.top);
            top = first + i + 1;
        }
    best = std::numeric_limits<int>::max();
    int bottom = rect.bottom;
    for (int i = (n / 2 + 2 * (rect.Height() + h)) / 3; i <= n - 3; ++i)
        if (p[i] < p[i - 1] && p[i] <= p[i + 1] && cost(i, rect.bottom) < best) {
            best = cost(i, rect.bottom);
            bottom = first + i;
        }
    rect.top = top;
    rect.bottom = bottom;
}

// The blobs on one line of one bar: columns with more ink beside the line than the strips above and below it hold.
void FindCandidates(const TPageState& page, int staff, const TRect& band, int row, int line,
                    std::vector<TTabDigit>& digits)
{
    const CRunLengthImage& runs = page.runs;
    const int q = band.Height() / 6 + 1;
    const TProfile above = runs.ColumnProjection({band.left, band.top, band.right, row - q});
    const TProfile below = runs.ColumnProjection({band.left, row + q, band.right, band.bottom});
    const int threshold = above.mean + below.mean;
    std::vector<TRect> candidates;
    for (int x = band.left; x < band.right;) {
        const auto inked = [&](int column) { return above.At(column) + below.At(column) > threshold; };
        if (!inked(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < band.right && inked(x))
            ++x;
        if (x >= band.right)
            break;
        const TRect candidate{start, band.top, x, band.bottom};
        if (CountEmptyRows(runs.RowProjection(candidate)) < band.Height() / 2)
            candidates.push_back(candidate);
    }
    for (size_t i = 1; i < candidates.size(); ++i) {
        TRect& previous = candidates[i - 1];
        TRect& next = candidates[i];
        if (!previous.IsEmpty() && next.left - previous.right <= q && next.right - previous.left < band.Height()) {
            next.left = previous.left;
            previous = {};
        }
    }
    for (TRect& candidate : candidates) {
        if (candidate.IsEmpty())
            continue;
        FitRows(runs, candidate);
        digits.push_back({staff, candidate, line, -1});
    }
}

void CollectCandidates(const TPageState& page, std::vector<TTabDigit>& digits)
{
    for (int staff = 0; staff < page.StaffCount(); ++staff) {
        const TStaffLines& lines = page.staves[staff];
        if (lines.LineCount() != kTabLines)
            continue;
        const std::vector<TBarlineRec>& barlines = page.barlines[staff].records;
        for (size_t j = 0; j < std::max<size_t>(barlines.size(), 1); ++j) {
            const int x1 = j < barlines.size() ? barlines[j].MusicStart() : lines.left;
            const int x2 = j + 1 < barlines.size() ? barlines[j + 1].left : lines.right;
            const TStaffSample a = lines.GetLinesAt(x1);
            const TStaffSample b = lines.GetLinesAt(x2);
            const auto spacing = [&](const TStaffSample& sample) {
                return sample.spacing > 0 ? sample.spacing : lines.lineSpacing;
            };
            const int g = (spacing(a) + spacing(b)) / 2 + 1;
            if (x2 - x1 < 2 * g)
                continue;
            const int half = g / 2;
            for (int k = 0; k < kTabLines; ++k) {
                const int top = std::min(a.Row(k), b.Row(k)) - half;
                const int bottom = std::max(a.Row(k), b.Row(k)) + half;
                FindCandidates(page, staff, {x1, top, x2, bottom}, a.Row(k), k, digits);
            }
        }
    }
}

// A 1 right before another digit on the same line is the first digit of a two-digit fret.
void MergeDigits(std::vector<TTabDigit>& digits)
{
    std::erase_if(digits, [](const TTabDigit& digit) { return digit.value < 0; });
    for (size_t i = 1; i < digits.size(); ++i) {
        TTabDigit& first = digits[i - 1];
        TTabDigit& second = digits[i];
        if (first.value == 1 && second.value >= 0 && first.staff == second.staff && first.line == second.line &&
            second.rect.left - first.rect.right < std::max(first.rect.Width(), second.rect.Width())) {
            first.rect.right = second.rect.right;
            first.value = 10 + second.value;
            second.value = -1;
        }
    }
    std::erase_if(digits, [](const TTabDigit& digit) { return digit.value < 0; });
}

void GroupChords(const std::vector<TTabDigit>& digits, CLocMgrTabChords& chords)
{
    for (const TTabDigit& digit : digits) {
        const auto chord = std::ranges::find_if(chords.Items(), [&](const TTabChordItem& item) {
            return item.staff == digit.staff && digit.rect.left < (item.rect.left + 7 * item.rect.right) / 8 &&
                   (7 * item.rect.left + item.rect.right) / 8 < digit.rect.right;
        });
        if (chord == chords.Items().end()) {
            chords.Items().push_back({digit.staff, digit.rect, {digit}});
        } else {
            chord->rect = chord->rect.United(digit.rect);
            chord->digits.push_back(digit);
        }
    }
}

} // namespace

void ReadTabDigits(TPageState& page)
{
    if (!page.options.anyLineCount)
        return;
    std::vector<TTabDigit> digits;
    CollectCandidates(page, digits);
    for (TTabDigit& digit : digits)
        digit.value = CTextRecognizer::ReadNumber(page.image, digit.rect);
    MergeDigits(digits);
    GroupChords(digits, page.locator->tabChords);
    for (const TTabChordItem& chord : page.locator->tabChords.Items())
        page.findings.AddBox("tablature", chord.rect, FindingColor::Teal);
}

} // namespace notavio
