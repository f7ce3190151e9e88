// What a measure does for recognised music, going by where its notes were found on the scan. Distances are in pixels.
#include "model/score/measure.h"

#include "model/operations/note_operations.h"
#include "model/symbols/notes/tabulature_chunks.h"

#include <bit>

namespace notavio {

namespace {

// A head that is moved aside to clear another voice still touches it, give or take this much of its width.
constexpr double kTouchingGap = 0.35;
// Rests are not as wide as heads and are set less exactly.
constexpr double kRestTolerance = 0.75;
// In steps. Voices further apart than this need not make way for each other.
constexpr int kCollidingDistance = 1;

std::optional<double> MeanHeadWidth(const std::vector<CVerticalEventChunk*>& events)
{
    double sum = 0;
    int count = 0;
    for (const CVerticalEventChunk* event : events)
        if (!event->IsGrace())
            for (const CStemChunk* stem : event->GetStems())
                stem->SumImageWidths(sum, count);
    return count > 0 ? std::optional(sum / count) : std::nullopt;
}

// Heads moved aside within a chord do not count.
TRect MainColumnOf(const CDurationChunk& member)
{
    const auto* stem = dynamic_cast<const CStemChunk*>(&member);
    if (!stem || !stem->HasSeconds())
        return member.GetImageBox().GetRect();
    return (stem->IsStemDown() ? stem->GetLastNote() : stem->GetFirstNote())->GetImageRect().GetRect();
}

// Two voices a second apart, in unison or crossing are printed side by side although they sound together.
bool MakeWayForEachOther(const CDurationChunk& left, const CDurationChunk& right, double headWidth)
{
    const auto* leftStem = dynamic_cast<const CStemChunk*>(&left);
    const auto* rightStem = dynamic_cast<const CStemChunk*>(&right);
    if (!leftStem || !rightStem)
        return false;
    const bool oneVoice =
        leftStem->GetOwnDirection() == rightStem->GetOwnDirection() && leftStem->GetOwnDirection() != 0;
    const bool leftIsUpper = leftStem->GetOwnDirection() > rightStem->GetOwnDirection();
    const CStemChunk& upper = leftIsUpper ? *leftStem : *rightStem;
    const CStemChunk& lower = leftIsUpper ? *rightStem : *leftStem;
    const int gap = right.GetImageBox().GetRect().left - left.GetImageBox().GetRect().right;
    return !oneVoice && upper.GetLowestPosition() - lower.GetHighestPosition() <= kCollidingDistance &&
           gap <= kTouchingGap * headWidth;
}

bool StandInOneColumn(const CDurationChunk& a, const CDurationChunk& b, double headWidth, double tolerance)
{
    if (!a.GetImageBox().IsPlaced() || !b.GetImageBox().IsPlaced())
        return a.GetEventPosition() == b.GetEventPosition();
    const TRect first = MainColumnOf(a);
    const TRect second = MainColumnOf(b);
    // One pixel of offset is only the grain of the scan.
    const double allowed = (a.HoldsNotes() && b.HoldsNotes() ? tolerance : kRestTolerance) * headWidth + 1;
    if (std::min(std::abs(first.left - second.left), std::abs(first.Center().x - second.Center().x)) <= allowed)
        return true;
    return tolerance > 0 &&
           (first.left < second.left ? MakeWayForEachOther(a, b, headWidth) : MakeWayForEachOther(b, a, headWidth));
}

bool BelongTogether(const CVerticalEventChunk& a, const CVerticalEventChunk& b, double headWidth, double tolerance)
{
    if (a.IsGrace() != b.IsGrace() || !a.CanMergeWith(b))
        return false;
    for (const CDurationChunk* first : a.GetMembers())
        for (const CDurationChunk* second : b.GetMembers())
            if (StandInOneColumn(*first, *second, headWidth, tolerance))
                return true;
    return false;
}

void SearchNotes(const CMeasure* measure, TNoteSearch& search, int page)
{
    for (const CVerticalEventChunk* event :
         measure ? measure->GetVerticalEvents() : std::vector<CVerticalEventChunk*>{})
        for (const CStemChunk* stem : event->GetStems())
            if (page == CImageRect::kNoPage || stem->GetImageBox().GetPage() == page)
                stem->FindNoteNear(search);
}

// How well a tablature chord fits a written one: by the pitch classes they share, less those they do not.
int Likeness(const CVerticalEventChunk& a, const CVerticalEventChunk& b)
{
    const unsigned first = a.CollectPitchClasses();
    const unsigned second = b.CollectPitchClasses();
    return 2 * std::popcount(first & second) - std::popcount(first ^ second);
}

// A tied note is not struck again, so a tablature leaves it out.
bool IsStruck(const CVerticalEventChunk& event)
{
    return std::ranges::any_of(event.GetNotes(), [](const CNoteBaseChunk* note) { return !note->GetPrevTiedNote(); });
}

CVerticalEventChunk* FindWrittenChord(const CVerticalEventChunk& frets, std::span<CVerticalEventChunk* const> written)
{
    constexpr int kReach = kMeasureSpan / 8;
    constexpr int kDistancePerPitchClass = kMeasureSpan / 64;
    CVerticalEventChunk* best = nullptr;
    int bestFit = INT_MIN;
    for (CVerticalEventChunk* event : written) {
        const int distance = std::abs(event->GetPosition() - frets.GetPosition());
        const int fit = Likeness(frets, *event) * kDistancePerPitchClass - distance;
        if (distance <= kReach && IsStruck(*event) && fit > bestFit) {
            best = event;
            bestFit = fit;
        }
    }
    return best;
}

} // namespace

void CMeasure::JoinScannedColumns(CUndoTransaction& transaction, double tolerance)
{
    const std::vector<CVerticalEventChunk*> events = GetVerticalEvents();
    // A measure of rests has no heads to measure by.
    const double headWidth =
        MeanHeadWidth(events).value_or(events.empty() ? 0 : events.front()->GetImageBox().GetRect().Width());
    const CUndoGroup group(transaction, kUntitledEdit);
    CVerticalEventChunk* column = nullptr;
    for (CVerticalEventChunk* event : events) {
        if (column && BelongTogether(*column, *event, headWidth, tolerance)) {
            event->MergeInto(transaction, *column);
            column->RankMembersByPage(transaction);
        } else {
            column = event;
        }
    }
}

CNoteChunk* CMeasure::FindNoteNear(TPoint point, bool arcStarts, bool arcIsBelow) const
{
    TNoteSearch search{point, arcStarts, arcIsBelow};
    SearchNotes(this, search, CImageRect::kNoPage);
    SearchNotes(arcStarts ? GetPrev() : GetNext(), search, GetRecogRect().GetPage());
    return search.note;
}

void CMeasure::MatchTablatureRhythm(CUndoTransaction& transaction, const CMeasure& notation)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    const std::vector<CVerticalEventChunk*> written = notation.GetVerticalEvents();
    std::span<CVerticalEventChunk* const> unmatched = written;
    for (CVerticalEventChunk* event : GetVerticalEvents()) {
        const CVerticalEventChunk* chord = event->HasTablatureStem() ? FindWrittenChord(*event, unmatched) : nullptr;
        if (!chord)
            continue;
        unmatched = {std::ranges::find(unmatched, chord) + 1, unmatched.end()};
        const CDurationChunk* shortest = std::ranges::min(chord->GetMembers(), {}, [](const CDurationChunk* each) {
            return std::pair(!each->HoldsNotes(), each->GetLength(true));
        });
        for (CDurationChunk* member : event->GetMembers()) {
            member->ChangeDurationCode(transaction, shortest->GetValue());
            member->ChangeDots(transaction, shortest->GetDots());
        }
        event->ChangeGrace(transaction, chord->IsGrace());
        event->SetPositionUndoable(transaction, chord->GetPosition());
    }
}

} // namespace notavio
