// Reading the small number of a tuplet: its own box is grown from a search box, and read as one or two digits. A digit
// that the page's text reading has taken already is used from there.
#include "recognition/arcs/arche_recognizer.h"

#include "ocr/text_recognizer.h"
#include "recognition/page/page_state.h"

#include <algorithm>

namespace notavio {
namespace {

constexpr int kLargestTupletNumber = 10;
constexpr int kLinesSampled = 5;

struct TDigitContext {
    const CRunLengthImage& runs;
    const TStaffSample& sample;
    int tolerance = 0; // How near a line's row a long run must be to count as the line.
    int maxWidth = 0;
};

// The ink run at a column of a row, or the nearer one beside it when the column is paper.
std::optional<TRun> FindNearRun(const CRunLengthImage& runs, int x, int row)
{
    const TRun run = runs.FindRowRun(x, row);
    if (run.ink)
        return run;
    if (run.start > 0 && x - (run.start - 1) < run.end - x)
        return runs.FindRowRun(run.start - 1, row);
    if (run.end >= runs.Width())
        return std::nullopt;
    return runs.FindRowRun(run.end, row);
}

bool IsStaffLineRun(const TStaffSample& sample, const TRun& run, int row, int tolerance, int maxWidth)
{
    if (run.Length() <= maxWidth)
        return false;
    for (int line = 0; line < std::min(sample.lineCount, kLinesSampled); ++line) {
        if (std::abs(sample.rows[line] - row) < tolerance)
            return true;
    }
    return false;
}

// Widens the box over a run; false when the run lies beside the search columns.
bool AddDigitRun(TRect& box, bool& hasColumns, const TDigitContext& context, const TRun& run, int row,
                 const TRect& search)
{
    if (IsStaffLineRun(context.sample, run, row, context.tolerance, context.maxWidth))
        return true;
    const auto outside = [&](int x) { return x < search.left || x > search.right; };
    if (outside(run.start) && (outside(run.end) || run.Length() > context.maxWidth))
        return false;
    if (!hasColumns) {
        box.left = run.start;
        box.right = std::min(run.end, run.start + context.maxWidth);
        hasColumns = true;
        return true;
    }
    if (box.right - run.start <= context.maxWidth)
        box.left = std::min(box.left, run.start);
    if (run.end - box.left <= context.maxWidth)
        box.right = std::max(box.right, run.end);
    return true;
}

// Rows from the middle of the search box outwards, as long as the ink at its middle column goes on.
TRect GrowDigitRect(const TRect& in, const TDigitContext& context)
{
    const int cx = (in.left + in.right) / 2;
    const int cy = (in.top + in.bottom) / 2;
    const auto grow = [&](int from, int to, int step, bool& reachedStart) {
        TRect box{0, from, 0, from};
        bool hasColumns = false;
        bool taken = false;
        reachedStart = false;
        for (int r = from; step > 0 ? r < to : r >= to; r += step) {
            const std::optional<TRun> run = FindNearRun(context.runs, cx, r);
            if (run && AddDigitRun(box, hasColumns, context, *run, r, in)) {
                if (!taken)
                    reachedStart = r == from;
                taken = true;
                (step > 0 ? box.bottom : box.top) = step > 0 ? r + 1 : r;
                continue;
            }
            if (taken)
                break;
            (step > 0 ? box.top : box.bottom) = step > 0 ? r + 1 : r;
        }
        return hasColumns && taken ? box : TRect{};
    };
    bool downFromMiddle = false;
    bool upFromMiddle = false;
    const TRect down = grow(cy, in.bottom, 1, downFromMiddle);
    const TRect up = grow(cy - 1, in.top, -1, upFromMiddle);
    if (!down.IsEmpty() && !up.IsEmpty() && downFromMiddle && upFromMiddle)
        return {std::min(down.left, up.left), up.top, std::max(down.right, up.right), down.bottom};
    return down.Height() >= up.Height() ? down : up;
}

// Rows are added above and below while the ink at the search box's middle column goes on.
TRect ExtendDigitRect(const TRect& in, TRect out, const TDigitContext& context)
{
    const int cx = (in.left + in.right) / 2;
    bool hasColumns = !out.IsEmpty();
    const auto extends = [&](int row) {
        const std::optional<TRun> run = FindNearRun(context.runs, cx, row);
        return run && AddDigitRun(out, hasColumns, context, *run, row, in);
    };
    if (out.top == in.top) {
        while (out.top > 0 && extends(out.top - 1))
            --out.top;
    }
    if (out.bottom == in.bottom) {
        while (out.bottom < context.runs.Height() && extends(out.bottom))
            ++out.bottom;
    }
    return out;
}

TRect GrowDigitRectSideways(TRect rect, const TDigitContext& context)
{
    for (int row = rect.top; row < rect.bottom; ++row) {
        const TRun left = context.runs.FindRowRun(rect.left, row);
        if (left.ink && rect.right - left.start <= context.maxWidth)
            rect.left = std::min(rect.left, left.start);
        const TRun right = context.runs.FindRowRun(rect.right - 1, row);
        if (right.ink && right.end - rect.left <= context.maxWidth)
            rect.right = std::max(rect.right, right.end);
    }
    return rect;
}

// A box that a staff line cuts is moved to the side of the line away from the staff.
std::optional<TRect> ShiftDigitRectAcrossLine(const TRect& in, const TDigitContext& context)
{
    const int cx = (in.left + in.right) / 2;
    const auto coversRow = [&](int row, const TRect& box) {
        const std::optional<TRun> run = FindNearRun(context.runs, cx, row);
        return run && run->start <= box.left && run->end >= box.right;
    };
    const int topLine = context.sample.Top();
    TRect out;
    if (in.top < topLine && topLine < in.bottom) {
        out = in.Moved(0, topLine - in.bottom);
        while (out.bottom > 1 && coversRow(out.bottom - 1, out))
            out = out.Moved(0, -1);
    } else if (context.sample.lineCount >= kLinesSampled && in.top < context.sample.rows[4] &&
               context.sample.rows[4] < in.bottom) {
        out = in.Moved(0, context.sample.rows[4] - in.top);
        while (out.top + 1 < context.runs.Height() && coversRow(out.top, out))
            out = out.Moved(0, 1);
    } else {
        return std::nullopt;
    }
    out.top = std::max(out.top, 0);
    return out;
}

// "O" stands for the digit 0.
int DigitOf(const std::string& text)
{
    if (text.empty())
        return -1;
    if (text[0] >= '0' && text[0] <= '9')
        return text[0] - '0';
    return text[0] == 'O' || text[0] == 'o' ? 0 : -1;
}

int GetFirstDigit(const CTextRecognizer& recognizer, TRect& out)
{
    for (const COcrItem& character : recognizer.GetCharacters()) {
        const int digit = DigitOf(character.text);
        if (digit >= 0) {
            out = character.rect;
            return digit;
        }
    }
    return -1;
}

// Only a word that is a number on its own; the words of lyrics and directions stay where they are.
bool IsNumberWord(const std::string& text)
{
    return !text.empty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

int TakeRecognizedDigit(CTextRecognizer* page, TRect& rect)
{
    if (!page)
        return -1;
    auto& lines = page->GetWords();
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        for (auto word = line->words.begin(); word != line->words.end(); ++word) {
            if (word->used || !IsNumberWord(word->text) || !word->rect.Intersects(rect))
                continue;
            const int digit = std::stoi(word->text);
            rect = word->rect;
            line->words.erase(word);
            if (line->words.empty())
                lines.erase(line);
            return digit;
        }
    }
    return -1;
}

int CArcheRecognizer::ReadTupletNumber(TRect& out, const TRect& in, const TStaveParams& params)
{
    if (!params.IsValid() || !m_page || m_page->image.IsEmpty())
        return -1;
    std::vector<TRect> tried;
    const int number = ReadNumberNear(out, params, in, false, tried);
    return number >= 2 && number <= kLargestTupletNumber ? number : -1;
}

int CArcheRecognizer::ReadNumberNear(TRect& out, const TStaveParams& params, const TRect& in, bool single,
                                     std::vector<TRect>& tried)
{
    out = in;
    if (!m_page || in.IsEmpty())
        return -1;
    const int space = params.staff->lineSpacing;
    const auto secondDigit = [&](TRect& rect, int first) {
        const int w = rect.Width();
        const int q = w / 4;
        const TRect left{rect.left - q - w, rect.top, rect.left - q, rect.bottom};
        const TRect right{rect.right + q, rect.top, rect.right + q + w, rect.bottom};
        const auto onPage = [&](const TRect& box) { return box.left >= 0 && box.right <= m_page->Width(); };
        TRect found;
        if (onPage(left)) {
            const int e = ReadNumberNear(found, params, left, true, tried);
            if (e > 0) {
                rect = rect.United(found);
                return first + 10 * e;
            }
        }
        if (onPage(right)) {
            const int e = ReadNumberNear(found, params, right, true, tried);
            if (e >= 1) {
                rect = rect.United(found);
                return e + 10 * first;
            }
        }
        return first;
    };

    if (const int taken = TakeRecognizedDigit(m_page->text.get(), out); taken >= 0)
        return single || taken >= 10 ? taken : secondDigit(out, taken);

    const TStaffSample sample = params.staff->GetLinesAt((in.left + in.right) / 2);
    const TDigitContext context{m_page->runs, sample, params.LineInk() / std::max(sample.lineCount, 1),
                                static_cast<int>(1.7 * space)};
    const TRect box1 = GrowDigitRect(in, context);
    const TRect box2 = ExtendDigitRect(in, box1, context);
    const TRect box3 = box1.IsEmpty() ? TRect{} : GrowDigitRectSideways(box1, context);
    for (const TRect& attempt : {box1, box2, box3, box2.United(box3)}) {
        out = attempt;
        if (attempt.IsEmpty() || std::find(tried.begin(), tried.end(), attempt) != tried.end())
            continue;
        tried.push_back(attempt);
        const int digit = RecognizeDigitIn(out, params);
        if (digit >= 0)
            return single ? digit : secondDigit(out, digit);
    }
    if (single)
        return -1;
    const std::optional<TRect> shifted = ShiftDigitRectAcrossLine(in, context);
    if (shifted && *shifted != in && std::find(tried.begin(), tried.end(), *shifted) == tried.end()) {
        tried.push_back(*shifted);
        return ReadNumberNear(out, params, *shifted, false, tried);
    }
    return -1;
}

int CArcheRecognizer::RecognizeDigitIn(TRect& rect, const TStaveParams& params) const
{
    const int space = params.staff->lineSpacing;
    if (rect.IsEmpty() || rect.Height() > static_cast<int>(3.0 * space) || rect.Height() < space)
        return -1;
    CTextRecognizer reader;
    reader.ReadBox(m_page->image, rect);
    TRect digit;
    const int read = GetFirstDigit(reader, digit);
    if (read >= 0)
        rect = digit;
    return read;
}

void CArcheRecognizer::ExtendLine(TRect& rect, bool bridgeGaps, int* top) const
{
    const int tallest = (2 * T()) / 5 + 2;
    int highest = rect.top;
    const auto walk = [&](int x, int step, int widestGap) {
        for (;;) {
            const TRun column = Runs().FindColumnRun(x, rect.bottom);
            if (!column.ink || column.Length() >= tallest)
                return x;
            int reached = x;
            for (int row = column.start; row < column.end; ++row) {
                TRun run = Runs().FindRowRun(x, row);
                const int beyond = step < 0 ? run.start - 1 : run.end;
                if (bridgeGaps) {
                    const TRun gap = Runs().FindRowRun(beyond, row);
                    if (!gap.ink && gap.Length() < widestGap)
                        run = Runs().FindRowRun(step < 0 ? gap.start - 1 : gap.end, row);
                }
                const int edge = step < 0 ? run.start : run.end - 1;
                if (run.ink && (step < 0 ? edge < reached : edge > reached)) {
                    reached = edge;
                    highest = std::min(highest, row);
                }
            }
            if (reached == x)
                return x;
            x = reached;
        }
    };
    rect.left = walk(rect.left, -1, 3);
    rect.right = walk(rect.right - 1, 1, 5) + 1;
    if (top)
        *top = highest;
}

TVerticalStroke FindVerticalStroke(const CRunLengthImage& image, int from, int to, int row)
{
    TVerticalStroke best;
    for (int x = from; x < to; ++x) {
        const TRun run = image.FindColumnRun(x, row);
        if (!run.ink)
            continue;
        int start = run.start;
        int end = run.end;
        // A slanted hook goes on in the next column.
        for (const int neighbour : {x - 1, x + 1}) {
            if (neighbour < from || neighbour >= to)
                continue;
            const TRun below = image.FindColumnRun(neighbour, end);
            if (below.ink)
                end = std::max(end, below.end);
            const TRun above = image.FindColumnRun(neighbour, start - 1);
            if (above.ink)
                start = std::min(start, above.start);
        }
        const int up = row - start;
        const int down = end - 1 - row;
        const int length = std::max(up, down);
        if (length > best.length)
            best = {length, down >= up};
    }
    return best;
}

} // namespace notavio
