#include "recognition/marks/find_marks.h"
#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"
#include "recognition/notes/stem_conflicts.h"

namespace notavio {

namespace {

int DistanceFromTip(const CLocStem& stem, const TRect& heads)
{
    return stem.isUp ? heads.top - stem.rect.top : stem.rect.bottom - heads.bottom;
}

bool HasHeadsAtWrongEnd(const CLocStem& stem, const TStaveParams& params)
{
    const int freeLength = DistanceFromTip(stem, stem.group);
    const int behindHeads = stem.Length() - stem.group.Height() - freeLength;
    if (stem.Length() < (3 * params.height + 2) / 4 && freeLength < behindHeads)
        return true;
    return stem.NoteCount() == 1 && freeLength < params.Space();
}

// The thick root of a flag can pass for a black head.
void DropHeadsInFlag(CLocStem& stem)
{
    if (stem.flagCount == 0 || stem.CountBlackHeads() < 2)
        return;
    for (auto note = stem.notes.begin(); note != stem.notes.end() && stem.NoteCount() > 1;) {
        const int height = note->head.Height();
        const bool isInFlag = note->head.Intersected(stem.flagRect).Height() > height / 2 &&
                              DistanceFromTip(stem, note->head) <= 3 * height / 2;
        note = isInFlag ? stem.notes.erase(note) : note + 1;
    }
}

} // namespace

bool CLocStem::Validate(const TStaveParams& params)
{
    SetDirection();
    CleanChordSides(*this);
    if (notes.empty())
        return false;
    hasBlackHeads = CountBlackHeads() > 0;
    if (hasBlackHeads)
        std::erase_if(notes, [](const TLocNote& note) { return !note.IsBlack(); });
    UpdateNoteRects();
    if (HasHeadsAtWrongEnd(*this, params) || Length() <= (3 * params.height + 4) / 8)
        return false;

    DropHeadsInFlag(*this);
    UpdateNoteRects();
    UpdateChordDots();
    if (isUp)
        rect.bottom = std::min(rect.bottom, group.bottom);
    else
        rect.top = std::max(rect.top, group.top);
    UpdateBounds();

    FindArticulations(*this, params);
    if (ledgerCount > 0)
        RemoveArticulationsHitBy(ledgerRect, params);
    return true;
}

} // namespace notavio
