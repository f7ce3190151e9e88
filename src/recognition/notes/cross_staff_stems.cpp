#include "recognition/notes/cross_staff_stems.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/notes/stem_conflicts.h"
#include "recognition/page/page_state.h"
#include "recognition/page/staff_zones.h"

namespace notavio {

namespace {

// The ossias next to a staff in one direction, and the first full staff behind them. An ossia only borders on that.
std::vector<int> NeighboursOf(const TPageState& page, int staff, int step)
{
    std::vector<int> neighbours;
    const auto isOssia = [&](int index) {
        return index >= 0 && index < page.StaffCount() && page.staves[index].isOssia;
    };
    for (int other = staff + step; !isOssia(staff) && isOssia(other); other += step)
        neighbours.push_back(other);
    const TStaffNeighbours full = FindStaffNeighbours(page, staff);
    if (const TStaffLines* lines = step < 0 ? full.above : full.below)
        neighbours.push_back(static_cast<int>(lines - page.staves.data()));
    return neighbours;
}

bool ReachesUp(const TRect& stem, const TStaveParams& own, const TStaveParams& upper)
{
    const int top = own.TopAt(stem.left);
    const int edge = upper.BottomAt(stem.left);
    return stem.top < (top + edge + 1) / 2 &&
           (stem.bottom < top + own.height / 2 || stem.top < edge + upper.height / 2);
}

bool ReachesDown(const TRect& stem, const TStaveParams& own, const TStaveParams& lower)
{
    const int bottom = own.BottomAt(stem.left);
    const int edge = lower.TopAt(stem.left);
    return stem.bottom > bottom + (3 * (edge - bottom) + 5) / 5 &&
           (stem.top > bottom - own.height / 2 || stem.bottom > edge - lower.height / 2);
}

void OfferStems(TPageState& page, int staff, int step)
{
    TStemTables& tables = page.locator->stemTables;
    for (const int neighbour : NeighboursOf(page, staff, step)) {
        CStaffStemTable& other = tables[neighbour];
        if (!other.params.IsValid())
            continue;
        const TStaffLines& lines = *other.params.staff;
        for (CLocStem& stem : tables[staff].stems) {
            if (stem.isShared || stem.rect.left < lines.left || stem.rect.right > lines.right)
                continue;
            if ((step < 0 ? ReachesUp : ReachesDown)(stem.rect, tables[staff].params, other.params)) {
                stem.isShared = true;
                other.InsertSorted(stem);
            }
        }
    }
}

// The rows between two staves at one stem.
struct TStaffGap {
    int top = 0;
    int bottom = 0;
    int halfStaff = 0;

    int Middle() const { return (top + bottom + 1) / 2; }
};

// Both copies found ledger lines: they belong to the staff that they lead to without a break.
bool LedgersLeadUp(const CLocStem& upper, const CLocStem& lower, const TStaffGap& gap)
{
    const TRect& fromAbove = upper.ledgerRect;
    const TRect& fromBelow = lower.ledgerRect;
    const TRect all = fromAbove.United(fromBelow);
    const int upperBreak = fromAbove.top - gap.top;
    const int lowerBreak = gap.bottom - fromBelow.bottom;
    const int heads = lower.group.Center().y;
    const int slack = gap.halfStaff / 4;
    // The first test that holds decides.
    const std::pair<bool, bool> tests[] = {
        {all.bottom < gap.bottom - gap.halfStaff, true},
        {all.top > gap.top + gap.halfStaff, false},
        {lowerBreak <= upperBreak - gap.halfStaff / 2, false},
        {upperBreak <= lowerBreak - gap.halfStaff / 2, true},
        {lower.rect.bottom < gap.Middle(), true},
        {lower.rect.top > gap.Middle(), false},
        {fromBelow.bottom > fromAbove.bottom + slack && heads > gap.Middle(), false},
        {fromAbove.top < fromBelow.top - slack && heads < gap.Middle(), true},
        {lower.ledgerCount == 1 && upper.ledgerCount == 1, lower.group.top - gap.top < gap.bottom - lower.group.bottom},
        {lower.ledgerCount == 1, true},
        {upper.ledgerCount == 1, false},
    };
    for (const auto& [holds, leadsUp] : tests) {
        if (holds)
            return leadsUp;
    }
    return fromBelow.Height() / (lower.ledgerCount - 1) >= fromAbove.Height() / (upper.ledgerCount - 1);
}

bool BelongsToUpperStaff(const CLocStem& upper, const CLocStem& lower, const TStaffGap& gap)
{
    const int intoUpper = gap.top - lower.group.top;
    const int intoLower = lower.group.bottom - gap.bottom;
    if (intoUpper > 0 || intoLower > 0)
        return intoUpper >= intoLower;
    const int heads = lower.group.Center().y;
    const int quarter = (gap.bottom - gap.top) / 4;
    if (heads < gap.top + quarter || heads >= gap.bottom - quarter)
        return heads < gap.top + quarter;
    if (lower.ledgerCount <= 0)
        return upper.ledgerCount > 0 || heads <= gap.Middle();
    return upper.ledgerCount > 0 && LedgersLeadUp(upper, lower, gap);
}

// Heads of the kept copy that lie in the neighbouring staff are counted there, as that staff's copy has them.
void AssignCrossStaffNotes(CLocStem& stem, const CLocStem& twin, const TStaveParams& neighbour, int staffOffset)
{
    stem.isShared = false;
    const int top = neighbour.TopAt(stem.rect.left);
    for (int i = 0; i + 1 < stem.NoteCount(); ++i) {
        TLocNote& note = stem.notes[staffOffset < 0 ? i : stem.NoteCount() - 1 - i];
        const int reach = note.head.Height() / 2;
        if (note.CenterRow() < top - reach || note.CenterRow() > top + neighbour.height + reach)
            continue;
        const auto overlap = [&](const TLocNote& other) {
            const TRect shared = note.head.Intersected(other.head);
            return shared.Width() + shared.Height();
        };
        const auto same = std::ranges::max_element(twin.notes, {}, overlap);
        note.staffOffset = staffOffset;
        note.position =
            same != twin.notes.end() && overlap(*same) > 0 ? same->position : RowToPosition(neighbour, note.head);
    }
}

void ResolveTwins(CSymbolLocator& locator, int upperStaff, int lowerStaff)
{
    CStaffStemTable& above = locator.stemTables[upperStaff];
    CStaffStemTable& below = locator.stemTables[lowerStaff];
    for (int i = 0; i < below.GetCount(); ++i) {
        CLocStem& lower = below.stems[i];
        const auto twin = std::ranges::find_if(above.stems, [&](const CLocStem& stem) {
            return lower.isShared && stem.isShared && stem.rect.Intersects(lower.rect);
        });
        if (twin == above.stems.end())
            continue;
        RemoveTenutosOnLedgers(*twin, lower, below.params);
        const int x = lower.rect.left;
        if (BelongsToUpperStaff(*twin, lower,
                                {above.params.BottomAt(x), below.params.TopAt(x), below.params.height / 2})) {
            AssignCrossStaffNotes(*twin, lower, below.params, 1);
            locator.RemoveStem(lowerStaff, i--);
        } else {
            AssignCrossStaffNotes(lower, *twin, above.params, -1);
            locator.RemoveStem(upperStaff, static_cast<int>(twin - above.stems.begin()));
        }
    }
}

Loser ResolveCollision(CLocStem& lower, CLocStem& upper, const TStaveParams& params)
{
    if (!lower.bounds.Intersects(upper.bounds))
        return Loser::Neither;
    if (const Loser loser = ResolveAccidentalStem(lower, upper, params); loser != Loser::Neither)
        return loser;
    const bool collide =
        lower.group.Intersects(upper.group) || lower.rect.Intersects(upper.group) || lower.group.Intersects(upper.rect);
    return collide ? Loser::First : Loser::Neither;
}

void ResolveCollisions(CSymbolLocator& locator, int upperStaff, int lowerStaff)
{
    CStaffStemTable& above = locator.stemTables[upperStaff];
    CStaffStemTable& below = locator.stemTables[lowerStaff];
    for (int i = 0; i < below.GetCount(); ++i) {
        for (int j = 0; j < above.GetCount(); ++j) {
            const Loser loser = ResolveCollision(below.stems[i], above.stems[j], below.params);
            if (loser == Loser::Second)
                locator.RemoveStem(upperStaff, j--);
            if (loser == Loser::First) {
                locator.RemoveStem(lowerStaff, i--);
                break;
            }
        }
    }
}

} // namespace

void ShareCrossStaffStems(TPageState& page)
{
    for (int staff = 0; staff < std::ssize(page.locator->stemTables); ++staff) {
        OfferStems(page, staff, -1);
        OfferStems(page, staff, 1);
    }
}

void ResolveCrossStaffStems(TPageState& page)
{
    for (int staff = 1; staff < std::ssize(page.locator->stemTables); ++staff) {
        for (const int upper : NeighboursOf(page, staff, -1)) {
            ResolveTwins(*page.locator, upper, staff);
            ResolveCollisions(*page.locator, upper, staff);
        }
    }
}

} // namespace notavio
