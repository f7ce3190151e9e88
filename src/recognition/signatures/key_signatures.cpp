#include "recognition/signatures/key_signatures.h"

#include "recognition/page/convex_blob.h"
#include "recognition/page/profile_peaks.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"
#include "recognition/signatures/accidental_scores.h"

namespace notavio {
namespace {

enum class KeyAccidental { Sharp, Flat };

// The codes of the accidentals of a key, as they follow one another, for each family of clefs.
struct TKeyTable {
    std::array<int, kMaxKeyAccidentals> sharps;
    std::array<int, kMaxKeyAccidentals> flats;
    bool retries; // Whether an accidental not found is looked for an octave away.
};

constexpr TKeyTable kTrebleKeys{{136, 133, 137, 134, 131, 135, 132}, {132, 135, 131, 134, 130, 133, 129}, false};
constexpr TKeyTable kBassKeys{{134, 131, 135, 132, 129, 133, 130}, {130, 133, 129, 132, 128, 131, 127}, false};
constexpr TKeyTable kSopranoKeys{{133, 130, 134, 131, 135, 132, 136}, {129, 132, 128, 131, 134, 137, 133}, true};
constexpr TKeyTable kAltoKeys{{135, 132, 136, 133, 137, 134, 131}, {131, 134, 130, 133, 129, 132, 128}, true};
constexpr TKeyTable kTenorKeys{{130, 134, 131, 135, 132, 136, 133}, {133, 136, 132, 135, 131, 134, 130}, true};

const TKeyTable* FindTable(FoundClef clef)
{
    switch (clef) {
    case FoundClef::G: return &kTrebleKeys;
    case FoundClef::F: return &kBassKeys;
    case FoundClef::CSecondLine: return &kSopranoKeys;
    case FoundClef::CThirdLine: return &kAltoKeys;
    case FoundClef::CFourthLine: return &kTenorKeys;
    default: return nullptr;
    }
}

TProfile Columns(const CRunLengthImage& runs, int left, int top, int right, int bottom)
{
    return runs.ColumnProjection({left, top, right, bottom});
}

int FirstEmptyAfterInk(const TProfile& profile)
{
    bool seenInk = false;
    for (int i = 0; i < profile.Size(); ++i) {
        if (profile[i] > 0)
            seenInk = true;
        else if (seenInk)
            return i;
    }
    return -1;
}

struct TEdges {
    int left = 0;
    int right = 0;
};

// The outer edges of a sharp's strokes in one half of its box, walking out from the first stroke at index d.
std::optional<TEdges> SharpBandEdges(const TProfile& band, int centre, int d, bool onLine, bool rightInclusive,
                                     int rightLimit)
{
    if (band.min >= band.mean - 1 && band.max <= band.mean + 1)
        return std::nullopt;
    const int leftThreshold = (MinOfRange(band, 0, d) + band.mean) / 2;
    int passed = 0;
    while (passed < d && band[d - passed] > leftThreshold)
        ++passed;
    TEdges edges{centre - passed, centre};
    const int least = MinOfRange(band, d, 2 * d);
    const int rightThreshold = std::max(1, onLine ? (least + band.mean) / 2 : (band.mean + 3 * least) / 4);
    int index = d;
    while (centre + (index - d) < rightLimit &&
           (rightInclusive ? band[index] >= rightThreshold : band[index] > rightThreshold))
        ++index;
    edges.right = centre + index - d;
    return edges;
}

} // namespace

int RowOfCode(const TStaffLines& staff, int x, int code)
{
    const TStaffSample lines = staff.GetLinesAt(x);
    const int height = lines.Row(4) - lines.Row(0);
    const auto row = [&](int i) { return lines.Row(i); };
    if (code >= kBottomLineCode && code <= kTopLineCode)
        return (row((137 - code) / 2) + row((136 - code) / 2)) / 2;
    if (code < kBottomLineCode)
        return (row((129 - code) / 2) + row((128 - code) / 2)) / 2 + height;
    return (row((145 - code) / 2) + row((144 - code) / 2)) / 2 - height;
}

std::span<const int> KeyCodes(FoundClef clef, bool flats)
{
    const TKeyTable* table = FindTable(clef);
    if (!table)
        return {};
    return flats ? std::span<const int>(table->flats) : std::span<const int>(table->sharps);
}

int LocateSharp(const TKeyContext& context, TRect& box, int code)
{
    const CRunLengthImage& runs = context.runs;
    const TStaffSample lines = context.staff.GetLinesAt((box.left + box.right) / 2);
    const int r0 = lines.Row(0);
    const int r4 = lines.Row(4);
    const int h = r4 - r0;
    const int y = RowOfCode(context.staff, (box.left + box.right) / 2, code);
    const int d = 2 * h / 5;
    if (h < 8 || box.Width() < 2)
        return 0;
    TRect r{box.left, r0, box.right, r4};

    int limit = -1;
    const TProfile whole = runs.ColumnProjection(r);
    if (const int empty = whole.min == 0 ? FirstEmptyAfterInk(whole) : -1; empty >= 0) {
        limit = box.left + empty - 2;
    } else if (whole.max > h - 3) {
        const int e = FindFirstPeak(whole, whole.max, 4);
        limit = e >= 3 ? box.left + e - 2 : -1;
    }
    if (limit > 0)
        r.right = limit;
    if (r.Width() < 2)
        return 0;

    const TProfile around = Columns(runs, r.left, y - d, r.right, y + d);
    if (around.min >= around.mean - 2 || around.max <= around.mean + 2)
        return 0;
    const int centre = r.left + FindFirstPeak(around, around.max, 7);
    r.left = centre - d;
    r.right = limit > 0 ? limit : centre + d;
    const bool onLine = code % 2 == 0;
    const auto upper =
        SharpBandEdges(Columns(runs, r.left, y - h / 4, r.left + 2 * d, y), centre, d, onLine, false, r.right);
    if (!upper)
        return 0;
    const auto lower =
        SharpBandEdges(Columns(runs, r.left, y, r.left + 2 * d, y + h / 4), centre, d, onLine, true, r.right);
    if (!lower)
        return 0;
    const int left = std::max(upper->left, lower->left);
    int right = std::min(upper->right, lower->right);
    int extra = 0;
    if (std::abs(upper->right - lower->right) < 3) {
        extra = std::abs(upper->right - lower->right);
        right = std::max(upper->right, lower->right);
    }
    const int width = right - left;
    if (width < (d >> 4) + (d >> 3) + (d >> 2) || width > 2 * d || (left + right) / 2 < box.left)
        return 0;
    for (const auto& [top, bottom] : {std::pair{y + d, r4}, std::pair{r0, y - d}}) {
        const int rows = bottom - top;
        if (rows >= h / 8 && Columns(runs, left, top, right, bottom).max >= rows / 2 + rows / 4)
            return 0;
    }
    if (HasSingleFall(Columns(runs, left, y - d, right, y + d), width - extra) || 4 * width < 2 * d)
        return 0;
    const TRect sharp{left, y - d, right, y + d};
    const int score = ScoreSharp(runs, sharp, y, h);
    if (score > 0)
        box = sharp;
    return score;
}

int LocateFlat(const TKeyContext& context, TRect& box, int code)
{
    const CRunLengthImage& runs = context.runs;
    const int middle = (box.left + box.right) / 2;
    const TStaffSample lines = context.staff.GetLinesAt(middle);
    const int r0 = lines.Row(0);
    const int r4 = lines.Row(4);
    const int h = r4 - r0;
    const int y = RowOfCode(context.staff, middle, code);
    if (h < 8)
        return 0;
    TRect r{box.left - context.shortUnit, r0, box.right, r4};
    if (r.Width() < 2)
        return 0;

    int limit = -1;
    const TProfile whole = runs.ColumnProjection(r);
    if (whole.max > h - 3) {
        limit = r.left + FindFirstPeak(whole, whole.max, 4) - 2;
        if (limit > 0)
            r.right = limit;
    }
    if (r.Width() < 2)
        return 0;
    const TProfile bowlRows = Columns(runs, r.left, y - h / 4, r.right, y + h / 4);
    int e = FindFirstPeak(bowlRows, bowlRows.max, h / 8);
    while (e >= 0 && bowlRows[e] >= bowlRows.mean)
        --e;
    r.left += e + 1;
    r.right = r.left + h / 2 + h / 8;
    if (limit >= 1 && limit < r.right)
        r.right = limit;

    const TProfile middleRows = Columns(runs, r.left, y - h / 8, r.right, y + h / 8);
    if (middleRows.min + 1 >= middleRows.mean || middleRows.max - 1 <= middleRows.mean)
        return 0;
    const int threshold = (middleRows.min + 2 * middleRows.mean) / 3;
    int index = h / 8;
    while (index < r.Width() && middleRows[index] > threshold)
        ++index;
    if (index == h / 8)
        return 0;
    r.right = r.left + index;
    if (r.Width() < h / 16 || r.Width() > h / 4 + h / 8)
        return 0;
    if (Columns(runs, r.left, y - h / 4, r.right, y + h / 4).max <= h / 4)
        return 0;
    const int stemRight = (r.left + r.right) / 2;
    for (const auto& [top, bottom] : {std::pair{y + h / 4, r4}, std::pair{r0, y - h / 2}}) {
        const int rows = bottom - top;
        if (rows >= h / 4 && Columns(runs, r.left, top, stemRight, bottom).max >= rows / 2 + rows / 4)
            return 0;
    }
    const TRect flat{r.left, y - h / 4, r.right, y + h / 4};
    const int score = ScoreFlat(runs, flat, y, h);
    if (score > 0)
        box = flat;
    return score;
}

namespace {

int Locate(const TKeyContext& context, KeyAccidental kind, TRect& box, int code, bool retries)
{
    const auto locate = [&](int at) {
        TRect found = box;
        const int score =
            kind == KeyAccidental::Sharp ? LocateSharp(context, found, at) : LocateFlat(context, found, at);
        if (score > 0)
            box = found;
        return score;
    };
    if (const int score = locate(code); score > 0 || !retries)
        return score;
    if (code <= 130)
        return locate(code + 7);
    if (code >= 134)
        return locate(code - 7);
    return 0;
}

struct TFollowed {
    int count = 0;
    std::array<TRect, kMaxKeyAccidentals + 1> boxes;
};

TFollowed FollowKeySignature(const TKeyContext& context, KeyAccidental kind, std::span<const int> codes, bool retries,
                             TRect start, bool firstOnly)
{
    const TStaffSample lines = context.staff.GetLinesAt(start.left);
    const int h = lines.Row(4) - lines.Row(0);
    const int pageRight = context.runs.Width() - context.shortUnit;
    TFollowed followed;
    TRect box = start;
    box.right = std::min(box.left + (firstOnly ? (h + 1) / 2 + (h + 2) / 4 : h), pageRight);
    if (Locate(context, kind, box, codes[0], retries) <= 0)
        return followed;
    const bool checksTime = !firstOnly && context.startsTimeSignature;
    if (checksTime && context.startsTimeSignature(box))
        return followed;

    const int step = (h + 4) / 8;
    const int width = (h + 2) / 4;
    TRect next{box.left - context.shortUnit, box.top, box.left - context.shortUnit, box.bottom};
    int lastRight = next.left;
    for (int i = 0; i < kMaxKeyAccidentals; ++i) {
        next.right = std::min(next.right + step + width, pageRight);
        TRect found = next;
        if (Locate(context, kind, found, codes[i], retries) <= 0)
            break;
        // A sign far beyond the last accidental may be the time signature.
        if (i > 0 && found.left - lastRight > h / 4 && checksTime && context.startsTimeSignature(found))
            break;
        followed.boxes[i] = found;
        followed.count = i + 1;
        lastRight = found.right;
        next = {found.right, found.top, found.right, found.bottom};
    }
    return followed;
}

// A key stands clear of the notes: an accidental with a head right behind it, or on the stem of a note that stands
// above or below the staff, belongs to that note.
bool IsNoteAccidental(const TKeyContext& context, const TRect& box)
{
    const CRunLengthImage& runs = context.runs;
    const int space = context.staff.lineSpacing;
    const int middle = box.Center().y;
    // A head begins right behind the accidental, and is about a space wide above and below its middle.
    const int gap = space / 2;
    const auto headRow = [&](int row) {
        TRun run = runs.FindRowRun(box.right, row);
        if (!run.ink)
            run = runs.FindRowRun(run.end, row);
        return run.ink && run.start < box.right + gap && 5 * run.Length() >= 4 * space && 5 * run.Length() <= 9 * space;
    };
    if (headRow(middle - space / 4) && headRow(middle + space / 4))
        return true;
    const TRect beside{box.right, middle - space / 2, box.right + gap + 2 * space, middle + space / 2};
    if (const auto head = FindConvexBlob(runs, beside, std::max(3, space / 2), 2 * space, 0);
        head && head->box.left < box.right + gap)
        return true;
    const int stem = box.left + std::max(1, box.Width() / 8);
    for (const int x : {stem, box.left + 1})
        for (const int y : {box.top + 1, middle, box.bottom - 2}) {
            const TRun run = runs.FindColumnRun(x, y);
            if (run.ink && (box.top - run.start > 2 * space || run.end - box.bottom > space / 2))
                return true;
        }
    return false;
}

void DropNoteAccidental(const TKeyContext& context, TFollowed& followed)
{
    if (followed.count > 0 && IsNoteAccidental(context, followed.boxes[followed.count - 1]))
        --followed.count;
}

} // namespace

TKeyReading FindKeySignature(const TKeyContext& context, FoundClef clef, const TRect& after, bool atStaffStart)
{
    const TKeyTable* table = FindTable(clef);
    if (!table)
        return {};
    TRect sharpStart{after.right, after.top, after.right, after.bottom};
    TRect flatStart = sharpStart;
    if (atStaffStart && clef == FoundClef::G)
        sharpStart.left = sharpStart.right = after.right - context.shortUnit;
    if (atStaffStart && (clef == FoundClef::G || clef == FoundClef::CThirdLine || clef == FoundClef::CFourthLine))
        flatStart.left = flatStart.right = after.right + context.shortUnit;

    TFollowed sharps =
        FollowKeySignature(context, KeyAccidental::Sharp, table->sharps, table->retries, sharpStart, !atStaffStart);
    TFollowed flats =
        FollowKeySignature(context, KeyAccidental::Flat, table->flats, table->retries, flatStart, !atStaffStart);
    if (sharps.count > 0 && flats.count > 0) {
        if (flats.boxes[0].left + context.shortUnit > sharps.boxes[0].left)
            flats.count = 0;
        else
            sharps.count = 0;
    }
    if (sharps.count == flats.count)
        return {};
    const bool isFlat = flats.count > sharps.count;
    TFollowed winner = isFlat ? flats : sharps;
    DropNoteAccidental(context, winner);
    if (winner.count == 0)
        return {};
    return {isFlat, winner.count, winner.boxes};
}

} // namespace notavio

namespace notavio {
namespace {

// The position code of a row on the staff, from the lines and the spaces and the steps just outside; 0 when it lies
// too far from all of them.
int CodeOfRow(const TStaffSample& lines, int row)
{
    const auto r = [&](int i) { return lines.Row(i); };
    std::vector<std::pair<int, int>> places{{2 * r(0) - r(1), 138}, {r(0) - (r(1) - r(0)) / 2, 137}};
    for (int j = 0; j < 4; ++j) {
        places.push_back({r(j), 136 - 2 * j});
        places.push_back({(r(j) + r(j + 1)) / 2, 135 - 2 * j});
    }
    places.push_back({r(4), 128});
    places.push_back({r(4) + (r(4) - r(3)) / 2, 127});
    places.push_back({2 * r(4) - r(3), 126});
    const auto nearest = std::ranges::min_element(
        places, [&](const auto& a, const auto& b) { return std::abs(a.first - row) < std::abs(b.first - row); });
    const int height = r(4) - r(0);
    return std::abs(nearest->first - row) < height / 8 ? nearest->second : 0;
}

// The row at which an accidental of a code stands.
int ExpectedRow(const TStaffSample& lines, int code)
{
    const int steps = kTopLineCode - code;
    const int e = std::min(8, std::max(0, steps)) / 2;
    if (e == 0)
        return lines.Row(0) + (lines.Row(1) - lines.Row(0)) * steps / 2;
    return lines.Row(e) + (lines.Row(e) - lines.Row(e - 1)) * (steps - 2 * e) / 2;
}

// The two strokes of a natural in a window right of the last one: the left one higher than the right one.
std::optional<TRect> FindNextNatural(const TKeyContext& context, const TStaffSample& lines, const TRect& last, int code)
{
    const CRunLengthImage& runs = context.runs;
    const int s = lines.Row(4) - lines.Row(0);
    const int u = context.shortUnit;
    const int y = ExpectedRow(lines, code);
    TRect window{last.right + 1, y, last.right + 1 + s / 2, y};
    if (!runs.InflateRectInPage(window, 0, s / 2 - (s + 8) / 16))
        return std::nullopt;
    const int mid = (window.top + window.bottom) / 2;
    const TProfile columns = runs.ColumnProjection(window);
    int x = window.left;
    while (x < window.right && columns.At(x) <= s / 4)
        ++x;
    TRect a{x, 0, x, 0};
    int t = s / 4;
    while (x < window.right && columns.At(x) > t) {
        if (columns.At(x) - columns.At(x) / 4 >= t)
            t = columns.At(x) - columns.At(x) / 4;
        ++x;
    }
    a.right = x;
    int t2 = t - (t + 4) / 8;
    if (t2 <= s / 4)
        t2 = s / 4;
    x += u / 2;
    while (x < window.right && columns.At(x) <= t2)
        ++x;
    TRect b{x, 0, x, 0};
    while (x < window.right && columns.At(x) > t2) {
        if (columns.At(x) - columns.At(x) / 4 >= t2)
            t2 = columns.At(x) - columns.At(x) / 4;
        ++x;
    }
    b.right = x;
    if (a.Width() <= 0 || b.Width() <= 0)
        return std::nullopt;
    // The staff lines that a stroke crosses add to its columns' counts, but not to its length.
    const int lineCount = std::max(lines.lineCount, 1);
    const int lineThickness = context.staff.lineInk / lineCount;
    const auto tallest = [&](const TRect& stroke, int top, int bottom) {
        int crossed = 0;
        for (int line = 0; line < lineCount; ++line)
            crossed += lines.Row(line) >= top && lines.Row(line) < bottom;
        const int most = runs.ColumnProjection({stroke.left, top, stroke.right, bottom}).max;
        return most > 0 ? std::max(most - crossed * lineThickness, 1) : 0;
    };
    a.top = mid - tallest(a, window.top, mid);
    a.bottom = a.top + tallest(a, a.top, window.bottom);
    b.bottom = mid + tallest(b, mid, window.bottom);
    b.top = b.bottom - tallest(b, window.top, b.bottom);
    const int overlap = a.bottom - b.top;
    const bool accepted = a.left - last.right < s / 2 && b.left - a.right < s / 4 && a.Width() < t2 && b.Width() < t2 &&
                          overlap > s / 4 && overlap < s / 2 + context.staff.lineInk / 2 &&
                          (b.bottom - a.bottom) + (b.top - a.top) > 2 * u && b.top - a.top >= u &&
                          b.bottom - a.bottom >= u;
    if (!accepted)
        return std::nullopt;
    return TRect{a.left, a.top, b.right, b.bottom};
}

} // namespace

std::vector<TRect> ListUprightStrokes(const CRunLengthImage& runs, const TRect& window, int minLength)
{
    std::vector<TRect> strokes;
    std::optional<TRect> open;
    for (int x = std::max(window.left, 0); x < std::min(window.right, runs.Width()); ++x) {
        std::optional<TRect> here;
        for (const TInkRun run : runs.GetColumnRecord(x)) {
            if (run.end <= window.top || run.start >= window.bottom || run.Length() < minLength)
                continue;
            const TRect piece{x, run.start, x + 1, run.end};
            if (!here || (open && piece.Intersects({open->left, open->top, x + 1, open->bottom})))
                here = piece;
        }
        if (open && here && here->top < open->bottom && open->top < here->bottom) {
            open = TRect{open->left, std::min(open->top, here->top), x + 1, std::max(open->bottom, here->bottom)};
            continue;
        }
        if (open)
            strokes.push_back(*open);
        open = here;
    }
    if (open)
        strokes.push_back(*open);
    return strokes;
}

int FindKeyCancellation(const TKeyContext& context, FoundClef clef, const TKeyReading& previous, TRect& box,
                        std::span<const TRect> strokes)
{
    const int entryLeft = box.left;
    const auto fail = [&] {
        box.left = box.right = (box.left + entryLeft) / 2;
        return 0;
    };
    const int n = previous.count;
    const TStaffSample lines = context.staff.GetLinesAt(box.right);
    const int s = lines.Row(4) - lines.Row(0);
    const int u = context.shortUnit;
    const auto next = std::ranges::find_if(strokes, [&](const TRect& stroke) { return stroke.left > box.right; });
    if (n <= 0 || next == strokes.end() || next + 1 == strokes.end())
        return fail();
    const TRect a = *next;
    const TRect b = *(next + 1);
    if (a.left - box.right > 2 * (lines.Row(4) - lines.Row(1)))
        return fail();
    box = a;
    const bool overlap = (b.top <= a.top && a.top < b.bottom) || (b.top <= a.bottom && a.bottom < b.bottom);
    const int d = std::abs(a.bottom - b.top);
    if (!overlap || a.Width() >= s / 2 || std::abs(b.left - a.right) >= s / 4 || a.Width() > 2 * (u + (u + 1) / 2) ||
        b.Width() > 2 * (u + (u + 1) / 2) || d <= s / 4 || d >= s / 2 + s / 16 || std::abs(b.top - a.top) < u ||
        std::abs(b.bottom - a.bottom) < u)
        return fail();
    const int m = (a.bottom + b.top) / 2;
    if (lines.Row(0) - m > s + (s + 4) / 8)
        return fail();
    const int code = CodeOfRow(lines, m);
    const std::span<const int> codes = KeyCodes(clef, previous.flats);
    if (code == 0 || codes.empty())
        return fail();
    const auto first = std::find(codes.begin(), codes.begin() + std::min<int>(n, std::ssize(codes)), code);
    if (first == codes.begin() + std::min<int>(n, std::ssize(codes)))
        return fail();
    const int i = static_cast<int>(first - codes.begin());
    TRect natural{a.left, a.top, b.right, b.bottom};
    const int firstLeft = natural.left;
    box = natural;
    int confirmed = 1;
    for (int j = i + 1; j < n && j < std::ssize(codes); ++j) {
        if (const std::optional<TRect> found = FindNextNatural(context, lines, box, codes[j])) {
            box = *found;
            ++confirmed;
        }
    }
    box.left = firstLeft;
    return 2 * confirmed > n - i ? n - i : 0;
}

} // namespace notavio
