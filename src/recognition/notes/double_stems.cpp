#include "recognition/notes/stave_params.h"
#include "recognition/notes/stem_break.h"
#include "recognition/notes/stem_conflicts.h"

#include <algorithm>
#include <utility>

namespace notavio {

namespace {

template <class TIsLower>
CLocStem Split(CLocStem& upper, int upperBottom, int lowerTop, TIsLower isLower)
{
    CLocStem lower({upper.rect.left, lowerTop, upper.rect.right, upper.rect.bottom});
    lower.isShared = upper.isShared;
    lower.bottom = std::exchange(upper.bottom, {});
    lower.isUp = false;
    std::ranges::copy_if(upper.notes, std::back_inserter(lower.notes), isLower);
    std::erase_if(upper.notes, isLower);
    upper.rect.bottom = upperBottom;
    upper.isUp = true;
    return lower;
}

CLocStem SplitByKind(CLocStem& stem)
{
    TRect black;
    TRect hollow;
    TRunningMean headHeight;
    int blackLeft = 0;
    for (const TLocNote& note : stem.notes) {
        TRect& heads = note.IsBlack() ? black : hollow;
        heads = heads.United(note.head);
        headHeight.Add(note.head.Height());
        blackLeft += note.IsBlack() && note.isLeft;
    }
    const int blackRight = stem.CountBlackHeads() - blackLeft;
    bool hollowIsLower = hollow.bottom > black.bottom;
    if (blackRight == 0 || blackLeft == stem.CountLeftHeads())
        hollowIsLower = true;
    else if (blackLeft == 0 || blackRight == stem.CountRightHeads())
        hollowIsLower = false;
    const auto [upper, lower] = hollowIsLower ? std::pair(black, hollow) : std::pair(hollow, black);
    return Split(stem, upper.bottom - headHeight.mean / 2, lower.top + headHeight.mean / 2,
                 [&](const TLocNote& note) { return note.IsBlack() != hollowIsLower; });
}

// At a break in the stroke, or else between the two heads that lie closest.
int FindSplitRow(const CLocStem& stem, const TStaveParams& params)
{
    const std::vector<TLocNote>& notes = stem.notes;
    if (const auto gap = FindStemBreak(params.Runs(), stem.rect, stem.group.top, stem.group.bottom, BreakKind::Clean)) {
        const int row = std::max((gap->firstRow + gap->lastRow) / 2, notes.front().CenterRow() + 1);
        return std::min(row, notes.back().CenterRow() - 1);
    }
    const auto gapBefore = [&](size_t i) { return notes[i].CenterRow() - notes[i - 1].CenterRow(); };
    size_t closest = 1;
    for (size_t i = 2; i < notes.size(); ++i)
        closest = gapBefore(i) < gapBefore(closest) ? i : closest;
    return notes[closest - 1].CenterRow() + gapBefore(closest) / 2;
}

CLocStem SplitByRow(CLocStem& stem, const TStaveParams& params)
{
    const auto unison = std::ranges::adjacent_find(stem.notes, {}, &TLocNote::position);
    if (unison == stem.notes.end()) {
        const int row = FindSplitRow(stem, params);
        return Split(stem, row, row + 1, [&](const TLocNote& note) { return note.CenterRow() > row; });
    }
    const int position = unison->position;
    const int row = (unison[0].CenterRow() + unison[1].CenterRow() + 1) / 2;
    return Split(stem, row, row + 1, [&](const TLocNote& note) {
        return note.position == position ? !note.isLeft : note.position < position;
    });
}

} // namespace

bool IsDoubleStem(const CLocStem& stem, const TStaveParams& params)
{
    if (stem.NoteCount() < 2)
        return false;
    if (stem.top.HasBeam() && stem.bottom.HasBeam())
        return true;
    const int minFreeLength = 3 * params.height / 8;
    return stem.CountLeftHeads() > 0 && stem.CountRightHeads() > 0 && stem.group.top - stem.rect.top >= minFreeLength &&
           stem.rect.bottom - stem.group.bottom >= minFreeLength;
}

CLocStem SplitDoubleStem(CLocStem& stem, const TStaveParams& params)
{
    const bool isMixed = stem.CountBlackHeads() > 0 && stem.CountBlackHeads() < stem.NoteCount();
    CLocStem lower = isMixed ? SplitByKind(stem) : SplitByRow(stem, params);
    for (CLocStem* voice : {&stem, &lower}) {
        voice->FindFlags(params);
        voice->UpdateBounds();
    }
    return lower;
}

} // namespace notavio
