#include "recognition/arcs/tuplet.h"

#include "recognition/arcs/arche_recognizer.h"
#include "recognition/builder/score_builder.h"
#include "recognition/page/run_length_image.h"

#include <cstdlib>

namespace notavio {
namespace {

// How far to either side of a bracket half its number and other half may lie, in head widths.
constexpr int kFarthestOtherHalf = 10;
// A tuplet this near to a rectangle takes it in.
constexpr int kNearTuplet = 10;

} // namespace

void CTuplet::SetLeftPart(const TRect& part)
{
    leftPart = part;
    if (bounds.IsEmpty()) {
        bounds = part;
        return;
    }
    bounds.top = std::min(bounds.top, part.top);
    bounds.bottom = std::max(bounds.bottom, part.bottom);
    bounds.left = part.left;
}

void CTuplet::SetRightPart(const TRect& part)
{
    rightPart = part;
    if (bounds.IsEmpty()) {
        bounds = part;
        return;
    }
    bounds.top = std::min(bounds.top, part.top);
    bounds.bottom = std::max(bounds.bottom, part.bottom);
    bounds.right = part.right;
}

bool CTuplet::Intersects(const TRect& rect) const
{
    return BoxesMeet(bounds, rect);
}

bool CTuplet::IsNear(const TRect& rect) const
{
    return HasBothParts() && bounds.Inflated(kNearTuplet, kNearTuplet).Contains(rect);
}

void CTuplet::SetNumber(int read, const TRect& rect)
{
    number = read < 2 ? kUnreadTupletNumber : read;
    numberRect = rect;
}

TRect CTuplet::GetNumberRect(int width) const
{
    const int h = bounds.Height();
    const int top = placement < 0 ? bounds.top - h : bounds.top;
    const int bottom = placement < 0 ? bounds.bottom : bounds.bottom + h;
    if (HasBothParts())
        return {leftPart.right + 1, top, rightPart.left, bottom};
    if (width < 1)
        return {};
    if (!leftPart.IsEmpty())
        return {leftPart.right + 1, top, leftPart.right + 1 + width, bottom};
    return {rightPart.left - width, top, rightPart.left, bottom};
}

bool CTuplet::MergeHalf(const CTuplet& other, const TStaveParams& params, int& read, TRect& readRect)
{
    const int headWidth = params.hollowWidth.mean;
    const int beam = params.beamThickness.mean;
    if (placement != other.placement ||
        std::abs((bounds.top + bounds.bottom) / 2 - (other.bounds.top + other.bounds.bottom) / 2) >= 2 * beam ||
        std::max(bounds.left, other.bounds.left) - std::min(bounds.right, other.bounds.right) >= 3 * headWidth)
        return false;

    const TRect before = bounds;
    const bool onlyRight = leftPart.IsEmpty() && !rightPart.IsEmpty();
    const bool onlyLeft = !leftPart.IsEmpty() && rightPart.IsEmpty();
    TRect* added = nullptr;
    if (onlyRight && other.rightPart.IsEmpty() && !other.leftPart.IsEmpty() &&
        other.bounds.Center().x < bounds.Center().x) {
        SetLeftPart(other.leftPart);
        added = &leftPart;
    } else if (onlyLeft && other.leftPart.IsEmpty() && !other.rightPart.IsEmpty() &&
               other.rightPart.left >= leftPart.right) {
        SetRightPart(other.rightPart);
        added = &rightPart;
    } else {
        return false;
    }

    if (m_recognizer) {
        read = m_recognizer->ReadTupletNumber(readRect, GetNumberRect(0), params);
        if (read >= 0)
            return true;
    }
    // The halves did not belong together after all; this one stays as it was.
    bounds = before;
    *added = {};
    return false;
}

void CTuplet::Complete(CArcheRecognizer& recognizer, const TStaveParams& params)
{
    if (HasBothParts() || (leftPart.IsEmpty() && rightPart.IsEmpty()))
        return;
    const CRunLengthImage& runs = params.Runs();
    const int headWidth = params.hollowWidth.mean;
    const bool hasLeft = !leftPart.IsEmpty();
    const TRect part = hasLeft ? leftPart : rightPart;
    const int reach = kFarthestOtherHalf * headWidth;

    for (int row = part.top; row < part.bottom; ++row) {
        std::optional<TRun> line;
        if (hasLeft) {
            for (TRun run = runs.FindRowRun(part.right, row); run.start <= part.right + reach && run.end > run.start;
                 run = runs.FindRowRun(run.end, row)) {
                if (run.ink && run.Length() > headWidth) {
                    line = run;
                    break;
                }
            }
        } else {
            for (TRun run = runs.FindRowRun(part.left - 1, row); part.left <= run.end + reach && run.start > 0;
                 run = runs.FindRowRun(run.start - 1, row)) {
                if (run.ink && run.Length() > headWidth) {
                    line = run;
                    break;
                }
            }
        }
        if (!line)
            continue;
        TRect stretched{line->start, row, line->end, row};
        recognizer.ExtendLine(stretched, false);
        const int width = hasLeft ? (stretched.left - 1) - part.right : part.left - stretched.right;
        const TRect box = GetNumberRect(width);
        if (box.IsEmpty())
            continue;
        TRect digits;
        const int read = recognizer.ReadTupletNumber(digits, box, params);
        if (read < 0)
            continue;
        if (hasLeft)
            SetRightPart({stretched.left - 1, part.top, stretched.right, part.bottom});
        else
            SetLeftPart({stretched.left, part.top, stretched.right, part.bottom});
        SetNumber(read, digits);
        // With both halves it is a whole bracket, and is made like one.
        kind = TupletKind::Square;
        return;
    }
}

// The rectangle handed on reaches half a staff towards the notes; one for a tuplet under them is upside down.
void CTuplet::MakeSymbol(CScoreBuilder& builder, int halfStaffHeight) const
{
    TRect rect = bounds;
    if (placement < 0)
        rect.bottom += halfStaffHeight;
    else
        rect = {bounds.left, bounds.bottom, bounds.right, bounds.top - halfStaffHeight};
    builder.MakeTuplet(staff, rect, number);
}

} // namespace notavio
