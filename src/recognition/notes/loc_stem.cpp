#include "recognition/notes/loc_stem.h"

#include "recognition/notes/stave_params.h"
#include "recognition/page/page_rects.h"
#include "recognition/page/staff_lines.h"

#include <algorithm>

namespace notavio {

namespace {

constexpr int kWholeNoteCode = 2;
constexpr int kHalfNoteCode = 3;
constexpr int kQuarterNoteCode = 4;
constexpr int kShortestNoteCode = 9;

// Up to a staff line that lies just beyond, so that no sliver of the head is left against the line.
TRect HeadEraseArea(const TRect& head, const TStaveParams& params)
{
    TRect area = head.Inflated(0, head.Height() / 4);
    const TStaffSample lines = params.staff->GetLinesAt(head.Center().x);
    for (int line = 0; line < lines.lineCount; ++line) {
        const int row = lines.rows[line];
        if (row < area.top && area.top - row < params.LineSpacing() / 4)
            area.top = row;
        if (row > area.bottom && row - area.bottom < params.LineSpacing() / 4)
            area.bottom = row;
    }
    return area;
}

} // namespace

int CLocStem::CountLeftHeads() const
{
    return static_cast<int>(std::ranges::count(notes, true, &TLocNote::isLeft));
}

int CLocStem::CountBlackHeads() const
{
    return static_cast<int>(std::ranges::count(notes, HeadKind::Black, &TLocNote::kind));
}

int CLocStem::DurationCode(StemEnd beamEnd) const
{
    if (stemless)
        return kWholeNoteCode;
    if (!hasBlackHeads)
        return kHalfNoteCode;
    const int halvings = End(beamEnd).HasBeam() ? End(beamEnd).BeamCount() : flagCount;
    return std::min(kQuarterNoteCode + halvings, kShortestNoteCode);
}

void CLocStem::AddStemlessNote(int position, const TRect& head)
{
    TLocNote& note = notes.emplace_back();
    note.position = position;
    note.head = head;
    stemless = true;
    hasBlackHeads = false;
    rect = group = bounds = NoteCount() == 1 ? head : bounds.United(head);
}

void CLocStem::OrderNotes()
{
    std::ranges::stable_sort(notes, {}, [](const TLocNote& note) { return std::pair(-note.position, note.isLeft); });
}

void CLocStem::SetDirection()
{
    if (top.HasBeam() || bottom.HasBeam())
        isUp = top.HasBeam();
    else if (CountLeftHeads() == 0 || CountRightHeads() == 0)
        isUp = CountLeftHeads() > 0;
    else
        isUp = group.top - rect.top > rect.bottom - group.bottom;
}

void CLocStem::UpdateNoteRects()
{
    group = {};
    for (const TLocNote& note : notes)
        group = group.United(note.head).United({rect.left, note.head.top, rect.right, note.head.bottom});
    groupWithAccidentals = group;
    for (const TLocNote& note : notes)
        groupWithAccidentals = groupWithAccidentals.United(note.accidentalRect);
    bounds = bounds.United(groupWithAccidentals);
}

void CLocStem::UpdateBounds()
{
    UpdateNoteRects();
    bounds = rect.United(groupWithAccidentals);
    if (dots > 0)
        bounds.right = std::max(bounds.right, dotsRight);
    if (flagCount > 0)
        bounds = bounds.United(flagRect);
}

bool CLocStem::ShareAccidentals(const CLocStem& other, const TStaveParams& params)
{
    bool cleared = false;
    for (TLocNote& note : notes) {
        const auto claimsIt = [&](const TLocNote& rival) {
            const TRect shared = note.accidentalRect.Intersected(rival.accidentalRect);
            return shared.Width() >= params.height / 8 && shared.Height() >= params.height / 4;
        };
        if (note.HasAccidental() && std::ranges::any_of(other.notes, claimsIt)) {
            note.ClearAccidental();
            cleared = true;
        }
    }
    if (cleared)
        UpdateBounds();
    return cleared;
}

bool CLocStem::ReleaseAccidentalsIn(const TRect& area)
{
    for (TLocNote& note : notes) {
        if (!note.accidentalRect.Intersects(area))
            continue;
        if (note.head.left - note.accidentalRect.right < note.head.Width())
            return true;
        note.ClearAccidental();
    }
    return false;
}

bool CLocStem::RemoveArticulationsHitBy(const TRect& ledgerLines, const TStaveParams& params)
{
    bool removed = false;
    for (const StemMark tenuto : {StemMark::TenutoAbove, StemMark::TenutoBelow}) {
        if (marks[tenuto] && RectsMeet(*marks[tenuto], ledgerLines.Inflated(0, (params.height + 5) / 10))) {
            marks[tenuto].reset();
            removed = true;
        }
    }
    return removed;
}

bool CLocStem::FermataContains(const TRect& area) const
{
    const auto surrounds = [&](const std::optional<TRect>& fermata) {
        return fermata && fermata->Inflated(fermata->Width() / 2, fermata->Height() / 2).Contains(area);
    };
    return surrounds(marks[StemMark::FermataAbove]) || surrounds(marks[StemMark::FermataBelow]);
}

std::vector<TRect> CLocStem::EraseAreas(const TStaveParams& params, bool lateAccidentalsOnly) const
{
    std::vector<TRect> areas;
    for (const TLocNote& note : notes) {
        if (note.HasAccidental() && (note.accidentalFoundLate || !lateAccidentalsOnly))
            areas.push_back(note.accidentalRect);
    }
    if (lateAccidentalsOnly)
        return areas;
    if (!stemless)
        areas.push_back(rect.Inflated(std::max(rect.Width(), 2), params.LineSpacing() / 4));
    if (flagCount > 0)
        areas.push_back(flagRect);
    for (const TLocNote& note : notes)
        areas.push_back(HeadEraseArea(note.head, params));
    return areas;
}

} // namespace notavio
