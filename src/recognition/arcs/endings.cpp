// Ending brackets: a line over a staff with a hook down at its start, often one at its end, and the numbers of the
// endings under it. An ending belongs to the staff under its line.
#include "recognition/arcs/arche_recognizer.h"

#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr int kLargestEnding = 8;
// Beam thicknesses: the line of an ending is thinner than a beam.
constexpr double kThickestLine = 0.9;
// Head widths that the line is long at least, and line spacings that a hook reaches down.
constexpr int kShortestLine = 5;
constexpr double kShortestHook = 1.5;

} // namespace

double CArcheRecognizer::MeanLineThickness(int left, int row, int right, const TStaveParams& params) const
{
    const int cap = params.beamThickness.mean;
    int sum = 0;
    int columns = 0;
    for (int x = left; x < right; ++x) {
        const TRun run = Runs().FindColumnRun(x, row);
        if (run.ink) {
            sum += std::min(run.Length(), cap);
            ++columns;
        }
    }
    return columns > 0 ? double(sum) / columns : 0;
}

// The seeds of one line on its rows may start a column apart, where the hook joins it.
bool CArcheRecognizer::IsInsideEnding(const TRect& rect) const
{
    const int slack = T() / 5 + 1;
    for (const CEnding& ending : m_endings) {
        const TRect e = ending.rect.Inflated(slack, 0);
        if (rect.left >= e.left && rect.right <= e.right && rect.top >= e.top && rect.bottom <= e.bottom)
            return true;
    }
    return false;
}

// The longest stroke down from the line in the columns next to an end; -1 when a column is open under the line.
int CArcheRecognizer::HookLength(int from, int step, int count, int row, const TStaveParams& params) const
{
    const int beam = params.beamThickness.mean;
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        const int x = from + step * i;
        TRun run = Runs().FindColumnRun(x, row + 1);
        if (!run.ink) {
            if (run.end - row >= beam)
                return -1;
            run = Runs().FindColumnRun(x, run.end);
            if (!run.ink)
                continue;
        }
        longest = std::max(longest, run.end - std::max(run.start, row));
    }
    return longest;
}

bool CArcheRecognizer::TryEnding(const TRect& seed)
{
    const int y = seed.top;
    const int cx = (seed.left + seed.right) / 2;
    if (Top(cx) - S() <= y && y <= Bottom(cx) + S())
        return false;
    int staff = m_staff;
    if (y > Bottom(seed.left)) {
        if (m_staff == StaffCount() - 1)
            return false;
        staff = m_staff + 1;
    }
    const TStaveParams& params = ParamsOf(staff);
    const int space = params.staff->lineSpacing;
    const int headWidth = params.hollowWidth.mean;
    const int beam = params.beamThickness.mean;
    if (params.TopAt(cx) - space <= y && y <= params.BottomAt(cx) + space)
        return false;
    if (MeanLineThickness(seed.left, y, seed.right, params) >= kThickestLine * beam)
        return false;

    TRect line = seed;
    int lineTop = y;
    ExtendLine(line, true, &lineTop);
    if (y - lineTop > beam)
        return false;
    const int x1 = line.left;
    const int x2 = line.right;
    if (staff > 0 && ParamsOf(staff - 1).BottomAt(x1) > lineTop)
        return false;
    if (x2 - x1 < kShortestLine * headWidth || IsInsideEnding({x1, y, x2, y}))
        return false;

    const int leftHook = HookLength(x1, 1, std::max(headWidth / 2, 1), y, params);
    if (leftHook < 0 || y + leftHook > params.TopAt(x1))
        return false;
    const int rightHook = HookLength(x2 - 1, -1, std::max(headWidth / 2 - 1, 1), y, params);
    if (rightHook < 0)
        return false;
    CEnding ending;
    ending.staff = staff;
    ending.leftHook = leftHook >= kShortestHook * space;
    ending.rightHook = rightHook >= kShortestHook * space;
    if (!ending.leftHook && !ending.rightHook)
        return false;
    ending.rect = {x1, y, x2, y + std::max(leftHook, rightHook)};

    TRect frame = ending.rect;
    if (m_page->locator->HitsGuitarFrame(frame) && frame.Contains(ending.rect))
        return false;
    if (ending.rect.bottom > params.TopAt(x1))
        return false;
    if (ending.leftHook)
        ReadEndingNumbers(ending);
    m_endings.push_back(ending);
    return true;
}

// The numbers stand under the line, right of the start hook: "1." or "1., 2.".
void CArcheRecognizer::ReadEndingNumbers(CEnding& ending)
{
    const TStaveParams& params = ParamsOf(ending.staff);
    const int space = params.staff->lineSpacing;
    const auto [l, t, r, b] = ending.rect;
    const int cx = (l + r) / 2;
    const int yb = std::min(b + (b - t) / 2, params.TopAt(cx) - 1);
    if (yb <= t || r <= l)
        return;

    const TProfile rows = Runs().RowProjection({l, t, r, yb});
    const int rowLimit = std::min((r - l) / 2, (rows.min + rows.max) / 2);
    int lineRow = t;
    for (int i = rows.Size() / 2; i >= 0; --i) {
        if (rows.counts[i] > rowLimit) {
            lineRow = t + i;
            break;
        }
    }
    const TProfile columns = Runs().ColumnProjection({l, lineRow, r, yb});
    const int columnLimit = std::min((yb - lineRow) / 2, (columns.min + columns.max) / 2);
    int hookEnd = l;
    for (int i = 0; i < columns.Size() / 2; ++i) {
        if (columns.counts[i] < columnLimit) {
            hookEnd = l + i;
            break;
        }
    }

    const TRect region{hookEnd + 1, lineRow + 1, r - 1, yb - 1};
    if (region.IsEmpty() || m_page->image.IsEmpty())
        return;
    CTextRecognizer reader;
    reader.RecognizeRegion(m_page->image, region);
    int cursor = hookEnd + 1;
    for (const COcrItem& character : reader.GetCharacters()) {
        if (character.text.empty() || character.rect.left - cursor >= 2 * space ||
            character.rect.top - (lineRow + 1) >= 2 * space)
            continue;
        const char first = character.text[0];
        int number = 0;
        if (first == '1' || first == 'I' || first == 'l')
            number = 1;
        else if (first >= '2' && first <= '0' + kLargestEnding)
            number = first - '0';
        else
            continue;
        ending.numbers |= 1 << (number - 1);
        cursor = character.rect.right;
    }
}

} // namespace notavio
