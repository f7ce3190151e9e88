#include "recognition/notes/note_passes.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/cross_staff_stems.h"
#include "recognition/notes/stem_candidates.h"
#include "recognition/notes/stem_conflicts.h"
#include "recognition/page/page_state.h"
#include "recognition/page/staff_zones.h"

namespace notavio {

namespace {

template <class TVisit>
void ForEachStem(TPageState& page, TVisit visit)
{
    for (CStaffStemTable& table : page.locator->stemTables) {
        for (CLocStem& stem : table.stems) {
            try {
                visit(stem, table.params);
            } catch (const CLocExc&) {
                // One odd stroke must not cost the page.
            }
        }
    }
}

template <class TKeep>
void KeepStems(CSymbolLocator& locator, TKeep keep)
{
    for (int staff = 0; staff < std::ssize(locator.stemTables); ++staff) {
        CStaffStemTable& table = locator.stemTables[staff];
        for (int i = table.GetCount() - 1; i >= 0; --i) {
            if (!keep(table.stems[i], table.params))
                locator.RemoveStem(staff, i);
        }
    }
}

void SplitDoubleStems(CSymbolLocator& locator, int staff)
{
    CStaffStemTable& table = locator.stemTables[staff];
    for (int i = 0; i < table.GetCount(); ++i) {
        if (!IsDoubleStem(table.stems[i], table.params))
            continue;
        table.stems.insert(table.stems.begin() + i + 1, SplitDoubleStem(table.stems[i], table.params));
        locator.beams.InsertStem(staff, i++, true);
    }
}

// The stems of a table stand from right to left, so the search for a stem's rivals can end here.
bool IsFarLeftOf(const CLocStem& other, const CLocStem& stem, const TStaveParams& params)
{
    return other.bounds.right < stem.bounds.left - params.height;
}

Loser ResolvePair(CLocStem& right, CLocStem& left, const TStaveParams& params)
{
    RemoveTenutosOnLedgers(right, left, params);
    if (!right.bounds.Intersects(left.bounds))
        return Loser::Neither;
    for (const auto resolve : {ResolveAccidentalStem, ResolveFlagOverlap, ResolveOverlap}) {
        if (const Loser loser = resolve(right, left, params); loser != Loser::Neither)
            return loser;
    }
    right.ShareAccidentals(left, params);
    return Loser::Neither;
}

void ResolveOverlappingStems(CSymbolLocator& locator, int staff)
{
    CStaffStemTable& table = locator.stemTables[staff];
    for (int i = 0; i < table.GetCount(); ++i) {
        for (int j = i + 1; j < table.GetCount() && !IsFarLeftOf(table.stems[j], table.stems[i], table.params); ++j) {
            const Loser loser = ResolvePair(table.stems[i], table.stems[j], table.params);
            if (loser == Loser::Second)
                locator.RemoveStem(staff, j--);
            if (loser == Loser::First) {
                locator.RemoveStem(staff, i--);
                break;
            }
        }
    }
}

// A dot that the next chord wears as its staccato, and that lies just right of this chord's heads, is only one of the
// two. Over or under the middle of the other chord's heads it is the staccato; off that middle it is a dot.
void SettleStaccatoDot(CLocStem& dotted, CLocStem& marked, StemMark staccato, const TStaveParams& params)
{
    const std::optional<TRect>& mark = marked.marks[staccato];
    if (!mark || dotted.dots == 0 || &dotted == &marked)
        return;
    const bool claimed = std::ranges::any_of(
        dotted.notes, [&](const TLocNote& note) { return note.dots > 0 && note.dotsRect.Intersects(*mark); });
    if (!claimed)
        return;
    const int offCentre = std::abs(mark->Center().x - marked.group.Center().x);
    const int headWidth = marked.hasBlackHeads ? params.blackWidth.mean : params.hollowWidth.mean;
    if (3 * offCentre <= std::max(headWidth, marked.group.Width() - marked.rect.Width()))
        dotted.RemoveDotsIn(*mark);
    else
        marked.marks[staccato].reset();
}

// A piece of the next chord's accidental, such as the upper end of a natural, is no dot.
void GiveUpDotsInAccidentals(CLocStem& dotted, const CLocStem& other)
{
    for (const TLocNote& note : other.notes) {
        if (dotted.dots > 0 && note.HasAccidental())
            dotted.RemoveDotsIn(note.accidentalRect);
    }
}

} // namespace

void SettleClaimedDots(CStaffStemTable& table)
{
    for (CLocStem& dotted : table.stems) {
        for (CLocStem& other : table.stems) {
            if (&dotted == &other || IsFarLeftOf(other, dotted, table.params) ||
                IsFarLeftOf(dotted, other, table.params))
                continue;
            GiveUpDotsInAccidentals(dotted, other);
            for (const StemMark staccato : {StemMark::StaccatoAbove, StemMark::StaccatoBelow})
                SettleStaccatoDot(dotted, other, staccato, table.params);
        }
    }
}

void LoadStaffStems(TPageState& page, int staff)
{
    page.locator->stemTables.resize(page.staves.size());
    CStaffStemTable& table = page.locator->stemTables[staff];
    try {
        table.params.Init(page, staff);
    } catch (const CLocExc&) {
        return; // A staff without extent has no notes.
    }
    CStemCandidateFinder finder(page, staff);
    for (const TStaffZones& zones : ListMeasureZones(page, staff))
        finder.FindInZones(zones);
    finder.Prune();
    table.LoadStems(finder.Candidates());
    for (const TRect& stroke : finder.Candidates())
        page.findings.AddBox("strokes", stroke, FindingColor::Orange);
}

void FindBeams(TPageState& page)
{
    ForEachStem(page, [](CLocStem& stem, TStaveParams& params) { stem.MeasureEnds(params); });
    page.locator->beams.Sort();
}

void FindNotes(TPageState& page)
{
    ForEachStem(page, [](CLocStem& stem, TStaveParams& params) { stem.FindNoteHeads(params); });
}

void CleanUpStems(TPageState& page)
{
    CSymbolLocator& locator = *page.locator;
    KeepStems(locator, [](const CLocStem& stem, const TStaveParams&) { return !stem.notes.empty(); });
    for (int staff = 0; staff < std::ssize(locator.stemTables); ++staff) {
        SplitDoubleStems(locator, staff);
        ResolveOverlappingStems(locator, staff);
    }
    ResolveCrossStaffStems(page);
    locator.beams.CountMinorityBeams();
    KeepStems(locator, [](CLocStem& stem, const TStaveParams& params) { return stem.Validate(params); });
    for (CStaffStemTable& table : locator.stemTables)
        SettleClaimedDots(table);
}

int RecountAccidentals(TPageState& page)
{
    int count = 0;
    ForEachStem(page, [&](CLocStem& stem, const TStaveParams& params) { count += stem.FindAccidentals(params, true); });
    return count;
}

void ShareOverlappingAccidentals(TPageState& page)
{
    for (CStaffStemTable& table : page.locator->stemTables) {
        for (auto stem = table.stems.begin(); stem != table.stems.end(); ++stem) {
            for (auto other = stem + 1; other != table.stems.end() && !IsFarLeftOf(*other, *stem, table.params);
                 ++other) {
                if (stem->bounds.Intersects(other->bounds))
                    stem->ShareAccidentals(*other, table.params);
            }
        }
        SettleClaimedDots(table);
    }
}

} // namespace notavio
