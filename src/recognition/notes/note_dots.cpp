#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/convex_blob.h"

#include <algorithm>

namespace notavio {

namespace {

// The dot of a head on a line stands in the space above or below. `floor` is where the dots of higher heads end.
TRect DotRows(const TLocNote& note, int floor)
{
    TRect rows = note.head;
    const int height = note.head.Height();
    if (IsLinePosition(note.position)) {
        rows.top = std::max(floor, note.CenterRow() - height);
        rows.bottom = std::max(floor, note.CenterRow() + height);
    } else if (note.position > kTopLinePosition - 2) {
        rows.top -= height / 2;
    } else if (note.position < kBottomLinePosition) {
        rows.bottom += height / 2;
    }
    return rows;
}

// A dot is as wide as it is high; a piece of a sharp's or natural's bar, left when the accidental itself was not read,
// is wider.
bool IsRound(const TRect& blob)
{
    constexpr int kGrain = 1; // Of the scan, at either edge.
    const int width = blob.Width();
    const int height = blob.Height();
    return 2 * width <= 3 * height + 2 * kGrain && 2 * height <= 3 * width + 2 * kGrain;
}

} // namespace

void CLocStem::FindDots(const TStaveParams& params)
{
    const int headWidth = hasBlackHeads ? params.blackWidth.mean : params.hollowWidth.mean;
    const int minSize = headWidth / 5;
    int floor = group.top - params.LineSpacing();
    for (TLocNote& note : notes) {
        note.dots = 0;
        note.dotsRect = {};
        TRect window = DotRows(note, floor);
        for (window.left = group.right + headWidth / 5; note.dots < kMaxDots; ++note.dots) {
            window.right = window.left + 3 * headWidth / 2;
            const auto dot = FindConvexBlob(params.Runs(), window, minSize, 3 * headWidth / 5 + 1, minSize);
            if (!dot || !IsRound(dot->box))
                break;
            note.dotsRect = note.dotsRect.United(dot->box);
            floor = note.dotsRect.bottom;
            window.left = dot->lastColumn + 1;
        }
    }
}

void CLocStem::UpdateChordDots()
{
    const auto notesWith = [&](int count) { return std::ranges::count(notes, count, &TLocNote::dots); };
    dots = 0;
    for (int count = 1; count <= kMaxDots; ++count)
        dots = notesWith(count) > notesWith(dots) ? count : dots;
    if (dots == 0)
        return;
    dotsRight = group.right;
    for (const TLocNote& note : notes) {
        if (note.dots == dots)
            dotsRight = std::max(dotsRight, note.dotsRect.right);
    }
    bounds.right = std::max(bounds.right, dotsRight);
}

bool CLocStem::RemoveDotsIn(const TRect& area)
{
    if (dots == 0)
        return false;
    bool changed = false;
    for (TLocNote& note : notes) {
        const TRect overlap = note.dotsRect.Intersected(area);
        if (note.dots == 0 || overlap.IsEmpty())
            continue;
        changed = true;
        if (note.dots == 1 || overlap.Width() > (3 * note.dotsRect.Width() + 2) / 4) {
            note.dots = 0;
            note.dotsRect = {};
            continue;
        }
        note.dotsRect.right -= overlap.Width();
        const int size = note.dotsRect.Height();
        note.dots = std::min(note.dots, ((note.dotsRect.Width() + size / 4) / ((size + 1) / 2) + 2) / 3);
    }
    UpdateChordDots();
    return changed;
}

} // namespace notavio
