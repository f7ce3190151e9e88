#include "recognition/notes/accidental_locators.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/profile_peaks.h"
#include "recognition/page/run_length_image.h"
#include "recognition/signatures/accidental_scores.h"

#include <optional>

namespace notavio {

namespace {

constexpr int kDoubleSharpPassPoints = 18;
constexpr int kDoubleSharpFullPoints = 22;
constexpr int kSureSharpScore = 150;

// The window's columns over the rows around the site's.
TRect Around(const TRect& window, const TAccidentalSite& site, int above, int below)
{
    return {window.left, site.row - above, window.right, site.row + below};
}

int LastPeak(const TProfile& profile, int drop)
{
    return FindLastPeak(profile, profile.Size() - 1, profile.max, drop);
}

int CountAlike(const TProfile& a, const TProfile& b, int tolerance)
{
    int alike = 0;
    for (int i = 0; i < a.Size(); ++i)
        alike += std::abs(a[i] - b[i]) <= tolerance;
    return alike;
}

bool IsMostlyAlike(const TProfile& a, const TProfile& b, int tolerance)
{
    return CountAlike(a, b, tolerance) >= a.Size() - a.Size() / 8 - 1;
}

bool IsSymmetric(const TProfile& profile)
{
    int alike = 0;
    for (int i = 0; i < profile.Size() / 2; ++i)
        alike += std::abs(profile[i] - profile[profile.Size() - 1 - i]) < 2;
    return 3 * alike >= profile.Size();
}

TProfile DiagonalRunLengths(const CRunLengthImage& runs, const TRect& box, bool falling)
{
    TProfile lengths;
    for (int i = 0; i < box.Width(); ++i) {
        const int drop = i * box.Height() / box.Width();
        const TRun run = runs.FindColumnRun(box.left + i, falling ? box.top + drop : box.bottom - drop);
        lengths.counts.push_back(run.ink ? run.Length() : 0);
        lengths.max = std::max(lengths.max, lengths.counts.back());
    }
    return lengths;
}

// The four notches between the arms of the cross.
int CountNotches(const CRunLengthImage& runs, const TRect& box)
{
    const auto isNotch = [](const TRun& run, int size) { return !run.ink && run.Length() < size - size / 4; };
    const TPoint center = box.Center();
    bool notches[4] = {};
    for (int depth = 0; depth < box.Height() / 3; ++depth) {
        notches[0] |= isNotch(runs.FindRowRun(center.x, box.top + depth), box.Width());
        notches[1] |= isNotch(runs.FindRowRun(center.x, box.bottom - depth), box.Width());
    }
    for (int depth = 0; depth < box.Width() / 3; ++depth) {
        for (int row = center.y - 3; row <= center.y + 3; ++row) {
            notches[2] |= isNotch(runs.FindColumnRun(box.left + depth, row), box.Height());
            notches[3] |= isNotch(runs.FindColumnRun(box.right - depth, row), box.Height());
        }
    }
    return static_cast<int>(std::ranges::count(notches, true));
}

int CountSymmetries(const CRunLengthImage& runs, const TRect& box)
{
    const TPoint center = box.Center();
    return IsSymmetric(runs.ColumnProjection(box)) + IsSymmetric(runs.RowProjection(box)) +
           IsMostlyAlike(runs.ColumnProjection({box.left, box.top, box.right, center.y}),
                         runs.ColumnProjection({box.left, center.y, box.right, box.bottom}), 3) +
           IsMostlyAlike(runs.RowProjection({box.left, box.top, center.x, box.bottom}),
                         runs.RowProjection({center.x, box.top, box.right, box.bottom}), 3);
}

// The columns around a stroke that hold more than the staff lines, within half of a sharp's or natural's height.
std::optional<std::pair<int, int>> FindSignEdges(const CRunLengthImage& runs, const TRect& band, int stroke,
                                                 int position)
{
    const TProfile columns = runs.ColumnProjection(band);
    if (columns.min >= columns.mean - 1 && columns.max <= columns.mean + 1)
        return std::nullopt;
    const int index = stroke - band.left;
    const int leftThreshold = (MinOfRange(columns, 0, index) + columns.mean) / 2;
    const int rightLeast = MinOfRange(columns, index, columns.Size());
    const int rightThreshold =
        std::max(1, IsLinePosition(position) ? (rightLeast + columns.mean) / 2 : (3 * rightLeast + columns.mean) / 4);
    int left = stroke;
    while (left - 1 > band.left && columns.At(left - 1) > leftThreshold)
        --left;
    int right = stroke;
    while (columns.At(right) > rightThreshold)
        ++right;
    return std::pair(left, right);
}

bool HasTwoUprights(const CRunLengthImage& runs, const TRect& box, const TAccidentalSite& site)
{
    const int height = site.staffHeight;
    for (const TRect& half : {Around(box, site, site.row - box.top, 0), Around(box, site, 0, box.bottom - site.row)}) {
        if (runs.ColumnProjection(half).max < half.Height() / 2)
            return false;
    }
    const TProfile lengths = BridgedColumnRunLengths(runs, box.left, box.right, site.row, height / 8, height / 8);
    if (lengths.max < height / 4 || lengths.max > height / 16 + height / 8 + height / 4 + height / 2)
        return false;
    const int first = FindFirstPeak(lengths, lengths.max, lengths.max / 4);
    const int last = LastPeak(lengths, lengths.max / 4);
    return first != last && first <= box.Width() / 2 && last >= box.Width() / 2 &&
           MinOfRange(lengths, first, last) < lengths.max / 2 + lengths.max / 4;
}

// One long upright at the left, and the bowl closing at the right.
bool HasUprightAndBowl(const CRunLengthImage& runs, const TRect& box, const TAccidentalSite& site)
{
    const int height = site.staffHeight;
    const TProfile columns = runs.ColumnProjection(box);
    const int longest = BridgedColumnRunLengths(runs, box.left, box.right, site.row, 3, height / 8).max;
    if (columns.max <= height / 4 || longest < height / 4 || longest > height / 2 + height / 4)
        return false;
    const TProfile lengths = ColumnRunLengths(runs, box.left, box.right, site.row);
    const auto longestFrom = [&](int first) {
        return *std::max_element(lengths.counts.begin() + first, lengths.counts.end());
    };
    return longestFrom(box.Width() / 2) < 3 * lengths.max / 4 &&
           longestFrom(box.Width() / 2 + box.Width() / 4) > (lengths.min + columns.mean) / 2;
}

} // namespace

TFoundAccidental ScoreDoubleSharp(const CRunLengthImage& runs, const TAccidentalSite& site)
{
    const int height = site.staffHeight;
    const int maxSize = height / 4 + height / 8;
    TRect box{site.right - height / 2 - 1, site.row - height / 8, site.right, site.row + height / 8};
    const TProfile window = runs.ColumnProjection(box);
    box.left = box.right = site.right - height / 4;
    while (window.At(box.left - 1) > height / 16)
        --box.left;
    while (window.At(box.right) > height / 16)
        ++box.right;
    if (box.IsEmpty() || box.Width() < height / 8 || box.Width() > maxSize)
        return {};

    const TRect core = box.Inflated(-box.Width() / 4, -box.Height() / 3);
    const TProfile columns = runs.ColumnProjection(box);
    if (runs.ColumnProjection(core).mean < core.Height() / 2 || columns.mean == columns.min ||
        columns.mean == columns.max)
        return {};
    const TProfile falling = DiagonalRunLengths(runs, box, true);
    const TProfile rising = DiagonalRunLengths(runs, box, false);
    if (falling.max > maxSize || rising.max > maxSize)
        return {};

    const int points =
        2 * (CountSymmetries(runs, box) + IsMostlyAlike(falling, rising, 5)) + 3 * CountNotches(runs, box);
    return {Accidental::DoubleSharp, box, points < kDoubleSharpPassPoints ? 0 : points * 1000 / kDoubleSharpFullPoints};
}

TFoundAccidental LocateFlatBeforeNote(const CRunLengthImage& runs, const TAccidentalSite& site)
{
    const int height = site.staffHeight;
    TRect box{site.right - height / 2, site.staffTop, site.right - 2, site.staffTop + height};
    TProfile columns = runs.ColumnProjection(box);
    if (columns.max >= height - 2) { // A stem or a barline ends the search.
        box.left += LastPeak(columns, 2);
        while (columns.At(box.left) > columns.mean)
            ++box.left;
    }

    box.right = site.right - 3;
    columns = runs.ColumnProjection(Around(box, site, height / 2, height / 4));
    int upright = LastPeak(columns, height / 8);
    while (upright >= 0 && columns[upright] >= columns.mean)
        --upright;
    box.left += upright + 1;
    box.right = std::min(box.left + height / 8 + height / 2, site.right);

    box = Around(box, site, height / 4, height / 4);
    columns = runs.ColumnProjection(box);
    if (columns.min + 1 >= columns.mean || columns.max - 1 <= columns.mean)
        return {};
    const int threshold =
        site.position >= kBottomLinePosition ? (columns.min + columns.mean) / 2 : (3 * columns.min + columns.mean) / 4;
    const int bowlStart = box.left + height / 32 + height / 8;
    for (box.right = bowlStart; columns.At(box.right) > threshold;)
        ++box.right;
    if (box.right == bowlStart || box.Width() < height / 16 || box.Width() > height / 4 + height / 8)
        return {};
    if (!HasUprightAndBowl(runs, box, site))
        return {};
    return {Accidental::Flat, box, ScoreFlat(runs, box, site.row, height)};
}

TFoundAccidental LocateSharpOrNatural(const CRunLengthImage& runs, const TAccidentalSite& site)
{
    const int height = site.staffHeight;
    const int reach = SharpReach(height);
    TRect window{site.right - height / 2 - height / 4, site.staffTop, site.right - 3, site.staffTop + height};
    TProfile columns = runs.ColumnProjection(window);
    const bool followsStem = columns.max >= height;
    if (followsStem)
        window.left += LastPeak(columns, 1) + 2;

    columns = runs.ColumnProjection(Around(window, site, reach, reach));
    if (columns.min >= columns.mean - 2 || columns.max <= columns.mean + 2)
        return {};
    const int stroke = window.left + LastPeak(columns, height / 8);
    window.left = followsStem ? window.left : stroke - reach;
    window.right = std::min(stroke + reach, site.right);

    const auto upper = FindSignEdges(runs, Around(window, site, height / 4, 0), stroke, site.position);
    const auto lower = FindSignEdges(runs, Around(window, site, 0, height / 4), stroke, site.position);
    if (!upper || !lower)
        return {};
    const TRect box{std::max(upper->first, lower->first), site.row - reach, std::min(upper->second, lower->second),
                    site.row + reach};
    if (box.left == window.left || box.Width() < height / 16 + height / 8 || !HasTwoUprights(runs, box, site))
        return {};

    const int sharp = ScoreSharp(runs, box, site.row, height);
    const int natural = ScoreNatural(runs, box, site.row, height);
    if (sharp >= kSureSharpScore && sharp >= natural)
        return {Accidental::Sharp, box, sharp};
    return {Accidental::Natural, box, natural};
}

} // namespace notavio
