// Tuplets in three shapes: a bracket with hooks, a number beside a beamed group, and an arc with a number.
#include "recognition/arcs/arche_recognizer.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"

#include <cstdlib>

namespace notavio {
namespace {

constexpr int kShortestHook = 9; // Pixels; anything shorter is the thickness of the line itself.
// Head widths at either end of a bracket line where its hooks are looked for.
constexpr double kHookColumns = 0.3;
// Line spacings: ink under the line taller than this is a stem, and a hook longer than kLongestHook is none.
constexpr double kCrossingStem = 0.6;
constexpr double kLongestHook = 1.5;
// A number box beyond the stem ends leaves out this many black-head widths at either side, and is at least
// kShortestBox line spacings tall.
constexpr double kNarrowing = 1.25;
constexpr double kShortestBox = 1.5;

constexpr bool IsTupletNumber(int number)
{
    return number >= 2 && number <= 10;
}

} // namespace

bool CArcheRecognizer::TryTupletSeed(const TRect& seed)
{
    const int cx = (seed.left + seed.right) / 2;
    if (Top(cx) <= seed.bottom && seed.bottom <= Bottom(cx))
        return false;
    return TryTupletBracket(seed);
}

// A half joins the other half when it is listed already; otherwise it waits for it.
bool CArcheRecognizer::AddBracketHalf(CTuplet& half)
{
    for (const auto& listed : m_tuplets) {
        if (listed->Intersects(half.bounds))
            return false;
        int read = 0;
        TRect readRect;
        if (listed->MergeHalf(half, m_params, read, readRect)) {
            listed->SetNumber(read, readRect);
            listed->kind = TupletKind::Square;
            return true;
        }
    }
    m_tuplets.push_back(std::make_unique<CTuplet>(half));
    return true;
}

bool CArcheRecognizer::TryTupletBracket(const TRect& seed)
{
    if (seed.Width() < 1.5 * H())
        return false;
    TRect line = seed;
    ExtendLine(line, false);
    const int x1 = line.left;
    const int x2 = line.right;
    const int y = seed.top;
    const int inset = static_cast<int>(kHookColumns * H());

    const TVerticalStroke leftHook = FindVerticalStroke(Runs(), x1, x1 + inset, y);
    for (int x = static_cast<int>(x1 + kHookColumns * H()); x < x2 - kHookColumns * H(); ++x) {
        if (Runs().FindColumnRun(x, y).Length() > kCrossingStem * S())
            return false;
    }
    const TVerticalStroke rightHook = FindVerticalStroke(Runs(), static_cast<int>(x2 - kHookColumns * H()), x2, y);
    const int lenA = leftHook.length;
    const int lenB = rightHook.length;
    const int longest = std::max(lenA, lenB);
    if (longest > kLongestHook * S() || longest < kShortestHook)
        return false;

    const auto halfWith = [&](int length, bool downwards, bool isLeft) {
        CTuplet half(this);
        half.placement = downwards ? -1 : 1;
        const TRect part = half.placement > 0 ? TRect{x1, y - length, x2, y} : TRect{x1, y, x2, y + length};
        if (isLeft)
            half.SetLeftPart(part);
        else
            half.SetRightPart(part);
        half.staff = ChooseStaff(m_staff, half.placement, x1, y);
        return half;
    };
    if (lenA > 2 * lenB) {
        CTuplet half = halfWith(lenA, leftHook.downwards, true);
        return AddBracketHalf(half);
    }
    if (lenB > 2 * lenA) {
        CTuplet half = halfWith(lenB, rightHook.downwards, false);
        return AddBracketHalf(half);
    }
    if (leftHook.downwards != rightHook.downwards)
        return false;
    return AddWholeBracket(x1, x2, y, longest, leftHook.downwards);
}

// A bracket with hooks at both ends and its number in the middle, above or under the line.
bool CArcheRecognizer::AddWholeBracket(int x1, int x2, int y, int hook, bool hooksDown)
{
    CTuplet bracket(this);
    bracket.placement = hooksDown ? -1 : 1;
    const int c = (x1 + x2) / 2;
    const int lineThickness = T() / 5;
    const int top = hooksDown ? y : y - hook;
    const int bottom = hooksDown ? y + hook : y;
    const TRect numberBox = hooksDown ? TRect{c - H() / 2, y + lineThickness + 2, c + H() / 2, y + 2 * hook}
                                      : TRect{c - H() / 2, y - 2 * hook, c + H() / 2, y - lineThickness + 2};
    TRect digits;
    const int number = ReadTupletNumber(digits, numberBox, m_params);
    if (number < 0)
        return false;
    const TRect whole{x1, top, x2, bottom};
    for (const auto& listed : m_tuplets) {
        if (listed->HasBothParts() && listed->Intersects(whole))
            return false;
    }
    bracket.SetLeftPart({x1, top, c - H() / 2, bottom});
    bracket.SetRightPart({c + H() / 2, top, x2, bottom});
    // A bracket that reaches over the staff's outer line belongs to the neighbour on that side.
    int staff = m_staff;
    if (!hooksDown && Top(x1) > top)
        staff -= 1;
    else if (hooksDown && Bottom(x1) < bottom)
        staff += 1;
    bracket.staff = std::clamp(staff, 0, StaffCount() - 1);
    bracket.kind = TupletKind::Square;
    bracket.SetNumber(number, digits);
    m_tuplets.push_back(std::make_unique<CTuplet>(bracket));
    return true;
}

const CTuplet* CArcheRecognizer::FindTupletOverArc(const CTuplet& tuplet) const
{
    for (const auto& listed : m_tuplets) {
        if (listed->HasBothParts() && listed->Intersects(tuplet.bounds))
            return listed.get();
    }
    return nullptr;
}

bool CArcheRecognizer::MakeRoundTuplet(const CArcheInfo& arc)
{
    const int headWidth = ParamsOf(arc.staff).hollowWidth.mean;
    const int space = ParamsOf(arc.staff).staff->lineSpacing;
    CTuplet tuplet(this);
    tuplet.SetLeftPart({arc.bounds.left - headWidth, arc.bounds.top, arc.apex.left, arc.bounds.bottom});
    tuplet.SetRightPart({arc.apex.right, arc.bounds.top, arc.bounds.right + headWidth, arc.bounds.bottom});
    if (const CTuplet* over = FindTupletOverArc(tuplet))
        return arc.bounds.left >= over->bounds.left && arc.bounds.right <= over->bounds.right;

    tuplet.placement = arc.below ? 1 : -1;
    const TRect box = arc.below ? TRect{arc.apex.left, arc.apex.top - 2 * space, arc.apex.right, arc.apex.top}
                                : TRect{arc.apex.left, arc.apex.bottom, arc.apex.right, arc.apex.bottom + 2 * space};
    TRect digits;
    std::vector<TRect> tried;
    int number = ReadNumberNear(digits, ParamsOf(arc.staff), box, false, tried);
    if (!IsTupletNumber(number)) {
        const TRect& b = arc.bounds;
        const int cx = b.Center().x;
        const TRect middle{cx - b.Width() / 8, b.top + b.Height() / 4, cx + b.Width() / 8, b.bottom - b.Height() / 4};
        number = ReadTupletNumber(digits, middle, ParamsOf(arc.staff));
        if (number < 0)
            return false;
    }
    tuplet.staff = ChooseStaff(arc.staff, tuplet.placement, box.left, (box.top + box.bottom) / 2);
    tuplet.SetNumber(number, digits);
    tuplet.kind = TupletKind::Round;
    m_tuplets.push_back(std::make_unique<CTuplet>(tuplet));
    return true;
}

void CArcheRecognizer::LocateBeamedTuplets()
{
    for (const CLocBeamPage& beam : m_page->locator->beams.Items()) {
        if (beam.StemCount() >= 2)
            SkipOnLocateFailure([&] { LocateBeamedTuplet(beam); });
    }
}

// The number stands over the middle of the group, beyond the beam.
void CArcheRecognizer::LocateBeamedTuplet(const CLocBeamPage& beam)
{
    const int staff = beam.GetMainStaff();
    SelectStaff(staff);
    bool stemsDown = beam.GetMajorityEnd() == StemEnd::Bottom;
    const CLocStem& first = m_page->locator->beams.GetStem(beam.stems.front());
    const CLocStem& last = m_page->locator->beams.GetStem(beam.stems.back());
    const int xs = first.rect.left;
    const int xe = last.rect.right;
    const int quarter = (xe - xs) / 4;
    const int away = T() / std::max(m_params.LineCount(), 1);
    const TBeamSegment& segment = beam.segment;
    const int beamBottom = std::max(segment.start.y, segment.end.y) + segment.thickness * std::max(segment.lines, 1);
    const int beamTop = std::min(segment.start.y, segment.end.y);
    TRect box = stemsDown ? TRect{xs + quarter, beamBottom + away, xe - quarter, beamBottom + away + 2 * S()}
                          : TRect{xs + quarter, beamTop - away - 2 * S(), xe - quarter, beamTop - away};

    TRect digits;
    const int number = ReadBeamNumber(beam, box, stemsDown, digits);
    if (number < 0)
        return;

    CTuplet tuplet(this);
    tuplet.placement = stemsDown ? 1 : -1;
    tuplet.staff = staff;
    const int shift = stemsDown ? 0 : H() / 2;
    const int left = xs - shift;
    const int right = xe - shift;
    tuplet.SetLeftPart({left, box.top, box.left > left ? box.left : left + 1, box.bottom});
    tuplet.SetRightPart({box.right, box.top, right > box.right ? right : box.right + 1, box.bottom});
    tuplet.SetNumber(number, digits);
    tuplet.kind = TupletKind::Beamed;
    m_tuplets.push_back(std::make_unique<CTuplet>(tuplet));
}

// Beside the beam; else just outside the staff when the box reached into it; else beyond the stem ends, for a beam
// between the heads, whose number stands on the other side.
int CArcheRecognizer::ReadBeamNumber(const CLocBeamPage& beam, TRect& box, bool& stemsDown, TRect& digits)
{
    std::vector<TRect> tried;
    int number = ReadNumberNear(digits, m_params, box, false, tried);
    if (!IsTupletNumber(number)) {
        number = -1;
        const int cx = box.Center().x;
        const bool intoStaff = stemsDown ? box.top < Bottom(cx) : box.bottom > Top(cx);
        if (intoStaff) {
            const TRect outside = stemsDown
                                      ? TRect{box.left, Bottom(cx) + S() / 2, box.right, Bottom(cx) + S() / 2 + 2 * S()}
                                      : TRect{box.left, Top(cx) - S() / 2 - 2 * S(), box.right, Top(cx) - S() / 2};
            number = ReadTupletNumber(digits, outside, m_params);
        }
    }
    if (number < 0) {
        const int narrowing = static_cast<int>(kNarrowing * A());
        TRect third{box.left + narrowing, box.top, box.right - narrowing, box.bottom};
        if (GetBeamNumberRect(third, beam)) {
            const int tallest = static_cast<int>(kShortestBox * S());
            if (third.Height() < tallest) {
                const int grow = (tallest - third.Height()) / 2;
                third = third.Inflated(0, grow);
            }
            tried.clear();
            const int read = ReadNumberNear(digits, m_params, third, false, tried);
            if (IsTupletNumber(read)) {
                number = read;
                box = third;
                stemsDown = !stemsDown;
            }
        }
    }
    return number;
}

// The number of a group whose beam lies between the heads stands beyond the stem ends instead.
bool CArcheRecognizer::GetBeamNumberRect(TRect& rect, const CLocBeamPage& beam) const
{
    if (rect.IsEmpty() || beam.stems.empty())
        return false;
    int insideTop = INT32_MAX;
    int insideBottom = INT32_MIN;
    int allTop = INT32_MAX;
    int allBottom = INT32_MIN;
    for (const TStemRef& ref : beam.stems) {
        const CLocStem& stem = m_page->locator->beams.GetStem(ref);
        allTop = std::min(allTop, stem.rect.top);
        allBottom = std::max(allBottom, stem.rect.bottom);
        const bool inside = (stem.rect.left >= rect.left && stem.rect.left < rect.right) ||
                            (stem.rect.right - 1 >= rect.left && stem.rect.right - 1 < rect.right);
        if (inside) {
            insideTop = std::min(insideTop, stem.rect.top);
            insideBottom = std::max(insideBottom, stem.rect.bottom);
        }
    }
    const bool up = m_page->locator->beams.GetStem(beam.stems.front()).isUp;
    const int top = insideTop == INT32_MAX ? allTop : insideTop;
    const int bottom = insideBottom == INT32_MIN ? allBottom : insideBottom;
    if (up) {
        rect.bottom = top;
        rect.top = top - 2 * S();
    } else {
        rect.top = bottom;
        rect.bottom = bottom + 2 * S();
    }
    return true;
}

void CArcheRecognizer::CompleteTuplets()
{
    for (const auto& tuplet : m_tuplets) {
        if (!tuplet->HasBothParts())
            SkipOnLocateFailure([&] { tuplet->Complete(*this, ParamsOf(tuplet->staff)); });
    }
}

bool CArcheRecognizer::IsInsideTuplet(const TRect& rect) const
{
    for (const auto& tuplet : m_tuplets) {
        if (tuplet->IsNear(rect))
            return true;
    }
    return false;
}

// Which of two tuplets at one place is made: a bracket before a beamed group, a beamed group before an arc, and
// of two alike the first. Half a bracket is never made, but it still keeps a beamed group or an arc from being made.
bool CArcheRecognizer::IsDuplicateTuplet(int index) const
{
    const CTuplet& tuplet = *m_tuplets[index];
    // Whether a tuplet of another kind at the same place takes precedence.
    const auto yieldsTo = [&](TupletKind other) {
        switch (tuplet.kind) {
        case TupletKind::Square: return false;
        case TupletKind::Beamed: return other == TupletKind::Square || other == TupletKind::HalfOnly;
        case TupletKind::Round:
        case TupletKind::HalfOnly: return true;
        }
        return false;
    };
    for (int j = 0; j < std::ssize(m_tuplets); ++j) {
        const CTuplet& other = *m_tuplets[j];
        if (j == index || other.staff != tuplet.staff || other.placement != tuplet.placement)
            continue;
        const bool numbered = !tuplet.numberRect.IsEmpty() && !other.numberRect.IsEmpty();
        if (!(numbered ? BoxesMeet(tuplet.numberRect, other.numberRect) : BoxesMeet(tuplet.bounds, other.bounds)))
            continue;
        if (other.kind == tuplet.kind ? j < index : yieldsTo(other.kind))
            return true;
    }
    return false;
}

void CArcheRecognizer::OutputTuplets(CScoreBuilder& builder, TupletKind kind) const
{
    for (int i = 0; i < std::ssize(m_tuplets); ++i) {
        const CTuplet& tuplet = *m_tuplets[i];
        if (tuplet.kind != kind || !tuplet.HasBothParts() || IsDuplicateTuplet(i) ||
            m_page->locator->HitsLongPedal(tuplet.bounds))
            continue;
        SkipOnLocateFailure([&] { tuplet.MakeSymbol(builder, ParamsOf(tuplet.staff).height / 2); });
    }
}

} // namespace notavio
