#include "recognition/signatures/signature_pass.h"

#include "recognition/barlines/barline_steps.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/signatures/find_clefs.h"
#include "recognition/signatures/key_signatures.h"
#include "recognition/signatures/time_signatures.h"

#include <array>
#include <string>

namespace notavio {
namespace {

// What opens one staff.
struct TStaffSigns {
    FoundClef clef = FoundClef::None;
    TRect clefBox;
    TKeyReading key;
    TRect end; // The last of the signs, or where the key would have begun.
    TRect keyEnd;
    int time = kNoTime;
    bool isRead = true; // False for a staff that has no barline at this place.
};

constexpr int kVoteSlots = 20;
constexpr int kFiveLines = 5;

TKeyContext MakeKeyContext(const TPageState& page, int staff)
{
    return {page.runs, page.staves[staff], page.shortUnit, {}};
}

void FileKey(TPageState& page, int staff, const TKeyReading& key, const TRect& naturals)
{
    page.locator->keySigns.AddSign(staff, key.flats, key.count, std::span(key.accidentals).first(key.count), naturals);
    for (int i = 0; i < key.count; ++i)
        page.findings.AddBox("keys", key.accidentals[i], FindingColor::Purple, key.flats ? "b" : "#");
}

TStaffSigns FindOpeningSigns(TPageState& page, int staff)
{
    const TStaffLines& lines = page.staves[staff];
    TStaffSigns signs;
    // The shapes and places of the signs are those of a five-line staff.
    if (lines.LineCount() != kFiveLines) {
        signs.end = signs.keyEnd = {lines.left, lines.First().Top(), lines.left, lines.First().Bottom()};
        return signs;
    }
    const TClefFinding clef = FindStaffClef(page, staff);
    signs.clef = clef.kind;
    signs.clefBox = clef.kind != FoundClef::None
                        ? clef.box
                        : TRect{lines.First().x, lines.First().Top(), lines.First().x, lines.First().Bottom()};
    signs.end = signs.clefBox;
    if (clef.kind != FoundClef::None) {
        page.locator->clefs.Add(staff, clef.box, static_cast<int>(clef.kind));
        page.findings.AddBox("clefs", clef.box, FindingColor::Green, std::to_string(static_cast<int>(clef.kind)));
    }

    const TTimeContext timeContext{page.runs, lines, page.shortUnit};
    const TKeyContext context{page.runs, lines, page.shortUnit,
                              [timeContext](const TRect& box) { return StartsTimeSignature(timeContext, box); }};
    signs.key = FindKeySignature(context, signs.clef, signs.clefBox, true);
    if (signs.key) {
        FileKey(page, staff, signs.key, {});
        signs.end = signs.key.accidentals[signs.key.count - 1];
    }
    signs.keyEnd = signs.end;
    return signs;
}

// The numbers or sign that most staves of a system show; staves that show nothing take the system's.
struct TTimeVote {
    std::array<int, kVoteSlots> numerators{};
    std::array<int, kVoteSlots> denominators{};
    std::array<int, kVoteSlots> signs{};

    void Add(int code)
    {
        const int high = (code >> 8) & 0xFF;
        const int low = code & 0xFF;
        if (high != 0 && high < kVoteSlots && low < kVoteSlots)
            ++numerators[high], ++denominators[low];
        else if (high == 0 && low < kVoteSlots)
            ++signs[low];
    }

    // Ties go to the larger value, except that a 3 is not outvoted by an 8 or a 9 that it ties with.
    static int Winner(const std::array<int, kVoteSlots>& votes, bool preferThree)
    {
        int winner = 1;
        for (int i = 2; i < kVoteSlots; ++i)
            if (votes[i] >= votes[winner])
                winner = i;
        if (preferThree && (winner == 8 || winner == 9) && votes[winner] == votes[3])
            winner = 3;
        return winner;
    }
};

// Decides the time signature of a system and files it, one piece for each staff.
void ReadSystemTimeSignatures(TPageState& page, const TStaffRange& system, std::vector<TStaffSigns>& signs)
{
    const int u = page.shortUnit;
    TTimeVote vote;
    std::vector<bool> remembered(system.Count());
    for (int staff = system.first; staff < system.end; ++staff) {
        TStaffSigns& own = signs[staff];
        TRect box = own.end;
        if (page.staves[staff].LineCount() != kFiveLines || !own.isRead)
            continue;
        own.time = ReadTimeSignature({page.runs, page.staves[staff], u}, box);
        if (own.time != kNoTime) {
            own.end = box;
            vote.Add(own.time);
        }
        remembered[staff - system.first] = own.time > 0;
    }
    const int numerator = TTimeVote::Winner(vote.numerators, true);
    const int denominator = TTimeVote::Winner(vote.denominators, true);
    const int sign = TTimeVote::Winner(vote.signs, false);
    const int s = vote.signs[sign];
    const int n = vote.numerators[numerator];
    const int d = vote.denominators[denominator];
    const int staves = system.Count();
    int a = 0;
    int b = 0;
    if (s <= n && s <= d) {
        const int needed = std::clamp(staves, 1, 2);
        if (n != 0 && d != 0 && (numerator == 8 ? n + d > needed : n + d >= needed))
            a = numerator, b = denominator;
    } else if (s != 0 && s >= (staves + 1) / 2) {
        b = sign;
    }
    const auto clear = [&] {
        for (int staff = system.first; staff < system.end; ++staff) {
            signs[staff].time = kNoTime;
            signs[staff].end = signs[staff].keyEnd;
        }
    };
    if (b == 0) {
        clear();
        return;
    }
    if (a == 0) {
        TRect shown;
        for (int staff = system.first; staff < system.end; ++staff)
            if (remembered[staff - system.first])
                shown = shown.United(signs[staff].end);
        shown = shown.Inflated(2 * u, 0);
        for (int staff = system.first; staff < system.end && !shown.IsEmpty(); ++staff) {
            const TTimeContext context{page.runs, page.staves[staff], u};
            const TStaffSample lines = page.staves[staff].GetLinesAt(shown.left);
            const TRect box = TRect{shown.left, lines.Row(0), shown.right, lines.Row(4)}.Inflated(0, 2 * u);
            const bool holds =
                b == kCutTime ? VerifyCutTime(context, box, lines) : VerifyCommonTime(context, box, lines);
            if (!holds)
                signs[staff].time = kNoTime;
        }
    }
    int shownCount = 0;
    for (int staff = system.first; staff < system.end; ++staff)
        shownCount += signs[staff].time != kNoTime;
    if (shownCount * 4 < staves) {
        clear();
        return;
    }
    const auto first = std::ranges::find(remembered, true);
    if (first == remembered.end())
        return;
    const TRect model = signs[system.first + static_cast<int>(first - remembered.begin())].end;
    bool isNewItem = true;
    for (int staff = system.first; staff < system.end; ++staff) {
        TStaffSigns& own = signs[staff];
        if (!own.isRead)
            continue;
        if (!remembered[staff - system.first]) {
            own.time = kNoTime;
            own.end.left = model.left;
            own.end.right = model.right;
        }
        page.locator->timeSigns.AddPiece(isNewItem, staff, own.end, a, b);
        isNewItem = false;
        page.findings.AddBox("times", own.end, FindingColor::Teal,
                             a == 0 ? (b == kCommonTime ? "C" : "cut") : std::to_string(a) + "/" + std::to_string(b));
    }
}

// What a staff holds when its music reaches a barline.
struct TStaffState {
    FoundClef clef = FoundClef::None;
    TKeyReading key;
    int signsEnd = 0;
};

// A new key, or naturals that cancel the old one, right behind a barline. Gives the box after which a time signature
// may stand, and whether a key change was taken.
bool RecheckKey(TPageState& page, int staff, int x, bool isDoubleBarline, TStaffState& state, TRect& signsEnd)
{
    const TStaffLines& lines = page.staves[staff];
    const TStaffSample at = lines.GetLinesAt(x);
    const int u = page.shortUnit;
    const int height = at.Height();
    const TKeyContext context = MakeKeyContext(page, staff);
    TRect start{x, at.Row(0), x, at.Row(4)};
    TRect afterNaturals = start;
    const TKeyReading& previous = state.key;
    const int spacing = lines.lineSpacing;
    const std::vector<TRect> strokes = ListUprightStrokes(
        page.runs, {x, at.Row(0) - 2 * spacing, x + 3 * height, at.Row(4) + 2 * spacing}, height / 4);
    const auto findNaturals = [&](TRect& box) {
        return previous ? FindKeyCancellation(context, state.clef, previous, box, strokes) : 0;
    };
    int naturals = findNaturals(afterNaturals);
    TRect naturalsBox;
    if (naturals > 0) {
        naturalsBox = {afterNaturals.left, at.Row(0), afterNaturals.right, at.Row(4)};
        afterNaturals.right += u;
        start = afterNaturals;
    }
    const TKeyReading key = FindKeySignature(context, state.clef, afterNaturals, false);
    const bool kindsDiffer = key && previous && key.flats != previous.flats;
    // A lone sharp or flat right behind a barline may be a note's own accidental; two or more in the order of a key
    // are a key, also where the engraver left out the naturals.
    const bool plainKey = key.count >= 2;
    bool accepted = false;
    const auto naturalRule = [&] { return kindsDiffer ? naturals == previous.count : naturals <= previous.count; };
    if (!key && naturals == 0) {
        accepted = false;
    } else if (naturals > 0) {
        accepted = naturalRule();
    } else if (kindsDiffer && previous.flats) {
        accepted = plainKey;
    } else if (key.count > previous.count) {
        accepted = true;
    } else if (key.count == previous.count) {
        accepted = kindsDiffer && plainKey;
    } else {
        TRect last = key.accidentals[key.count - 1];
        naturals = findNaturals(last);
        if (naturals > 0) {
            naturalsBox = {last.left, at.Row(0), last.right, at.Row(4)};
            accepted = naturalRule();
        } else {
            accepted = plainKey;
        }
    }
    // A note's own accidental can stand just as close behind a single barline; a key changes behind a double one, or
    // cancels the old key with a row of naturals.
    constexpr int kConvincingNaturals = 2;
    if (!accepted || !(isDoubleBarline || naturals >= kConvincingNaturals)) {
        signsEnd = start;
        return false;
    }
    FileKey(page, staff, key, naturalsBox);
    if (naturals > 0)
        page.locator->trash.AddRect(staff, naturalsBox);
    state.key = key;
    signsEnd = key ? key.accidentals[key.count - 1] : start;
    return true;
}

// The clefs that change a staff in the measure before a barline. At the end of a line, a clef right before the last
// barline only announces the next line, which opens with it anyway.
void FindClefChangesBefore(TPageState& page, int staff, int from, int x, bool endsLine, TStaffState& state)
{
    const TStaffSample at = page.staves[staff].GetLinesAt(x);
    const int height = at.Height();
    if (x - from <= (height >> 2) + (height >> 1))
        return;
    for (const TClefFinding& change : FindClefChanges(page, staff, {from, at.Row(0), x, at.Row(4)})) {
        if (endsLine && change.box.right > x - 2 * page.staves[staff].lineSpacing)
            continue;
        page.locator->clefs.Add(staff, change.box, static_cast<int>(change.kind) + CLocMgrClef::kChange);
        page.findings.AddBox("clefs", change.box, FindingColor::Green, std::to_string(static_cast<int>(change.kind)));
        state.clef = change.kind;
    }
}

// Behind each barline within the system: changes of clef, key and time.
// Naturals behind the last barline of a line that cancel its whole key: the next line is in C.
bool AnnouncesCancellation(TPageState& page, int staff, int x, const TStaffState& state)
{
    if (!state.key)
        return false;
    const TStaffSample at = page.staves[staff].GetLinesAt(x);
    const int spacing = page.staves[staff].lineSpacing;
    const std::vector<TRect> strokes = ListUprightStrokes(
        page.runs, {x, at.Row(0) - 2 * spacing, x + 3 * at.Height(), at.Row(4) + 2 * spacing}, at.Height() / 4);
    TRect box{x, at.Row(0), x, at.Row(4)};
    return FindKeyCancellation(MakeKeyContext(page, staff), state.clef, state.key, box, strokes) == state.key.count;
}

void RecheckAtBarlines(TPageState& page, const TStaffRange& system, const std::vector<TStaffSigns>& opening,
                       std::vector<bool>& cancelsKey)
{
    std::vector<TStaffState> states(page.StaffCount());
    for (int staff = system.first; staff < system.end; ++staff)
        states[staff] = {opening[staff].clef, opening[staff].key, opening[staff].end.right};
    for (int k = 1;; ++k) {
        std::vector<TStaffSigns> block(page.StaffCount());
        bool any = false;
        for (int staff = system.first; staff < system.end; ++staff) {
            TStaffSigns& here = block[staff];
            here.isRead = false;
            const TStaffLines& lines = page.staves[staff];
            std::vector<TBarlineRec>& records = page.barlines[staff].records;
            if (lines.LineCount() != kFiveLines || k >= std::ssize(records))
                continue;
            const int x = records[k].right;
            const int height = lines.GetLinesAt(x).Height();
            const bool endsLine = k + 1 == std::ssize(records);
            TStaffState& state = states[staff];
            FindClefChangesBefore(page, staff, state.signsEnd, records[k].left, endsLine, state);
            // Behind the last barline of a line stand only the signs that announce the next line.
            if (endsLine && lines.right - x >= height / 4)
                cancelsKey[staff] = AnnouncesCancellation(page, staff, x, state);
            if (endsLine || lines.right - x < height / 4)
                continue;
            any = true;
            here.isRead = true;
            const bool isDouble = records[k].IsThick() || (k >= 2 && IsStrokePair(page, records[k - 1], records[k]));
            RecheckKey(page, staff, x, isDouble, state, here.end);
            here.keyEnd = here.end;
        }
        if (!any)
            return;
        ReadSystemTimeSignatures(page, system, block);
        for (int staff = system.first; staff < system.end; ++staff) {
            if (!block[staff].isRead)
                continue;
            TBarlineRec& barline = page.barlines[staff].records[k];
            if (block[staff].end.right > barline.right)
                barline.signsEnd = std::max(barline.signsEnd, block[staff].end.right);
            states[staff].signsEnd = std::max(barline.right, barline.signsEnd);
        }
    }
}

// The notes of a line begin behind the signs of all its staves.
void SetMusicStart(TPageState& page, const TStaffRange& system, const std::vector<TStaffSigns>& signs)
{
    int end = 0;
    for (int staff = system.first; staff < system.end; ++staff)
        end = std::max(end, signs[staff].end.right);
    for (int staff = system.first; staff < system.end; ++staff)
        if (!page.barlines[staff].records.empty())
            page.barlines[staff].records.front().signsEnd = end;
}

// The signs in force at the end of a staff, as the items that set them; null where there is none.
struct TSignsInForce {
    const TLocMgrData* clef = nullptr;
    const TKeySignItem* key = nullptr;
};

TSignsInForce FindSignsInForce(const CSymbolLocator& locator, int staff)
{
    TSignsInForce last;
    for (const TLocMgrData& clef : locator.clefs.Items())
        if (clef.staff == staff && (!last.clef || clef.rect.left > last.clef->rect.left))
            last.clef = &clef;
    for (const TKeySignItem& key : locator.keySigns.Items())
        if (key.staff == staff && (!last.key || key.rect.left > last.key->rect.left))
            last.key = &key;
    return last;
}

// Every line opens with the clef and key in force; only where they differ from those at the end of the line before
// do they change anything. The first line of the page keeps them, since the page begins with them.
// A line that opens without a key after one whose key was cancelled at its end is in C.
void DropRepeatedOpeningSigns(TPageState& page, const std::vector<TStaffSigns>& signs,
                              const std::vector<bool>& cancelsKey)
{
    CSymbolLocator& locator = *page.locator;
    const std::vector<TStaffRange> systems = ListSystems(page.staves);
    std::vector<std::pair<int, int>> repeats; // Item and kind: 0 clef, 1 key.
    for (size_t i = 1; i < systems.size(); ++i) {
        if (systems[i].Count() != systems[i - 1].Count())
            continue;
        for (int place = 0; place < systems[i].Count(); ++place) {
            const int staff = systems[i].first + place;
            const TSignsInForce before = FindSignsInForce(locator, systems[i - 1].first + place);
            const std::vector<TBarlineRec>& barlines = page.barlines[staff].records;
            const int firstBarline = barlines.size() > 1 ? barlines[1].left : page.staves[staff].right;
            for (int j = locator.clefs.GetCount() - 1; j >= 0; --j) {
                const TLocMgrData& clef = locator.clefs.GetItem(j);
                if (clef.staff == staff && clef.rect.left < firstBarline && before.clef &&
                    (before.clef->value & ~CLocMgrClef::kChange) == clef.value)
                    repeats.push_back({j, 0});
            }
            bool opensWithKey = false;
            for (int j = locator.keySigns.GetCount() - 1; j >= 0; --j) {
                const TKeySignItem& key = locator.keySigns.GetItem(j);
                if (key.staff != staff || key.rect.left >= firstBarline)
                    continue;
                opensWithKey = true;
                if (before.key && before.key->count == key.count && (key.count == 0 || before.key->flats == key.flats))
                    repeats.push_back({j, 1});
            }
            const int previous = systems[i - 1].first + place;
            if (!opensWithKey && cancelsKey[previous] && before.key && before.key->count > 0) {
                const TRect& clef = signs[staff].clefBox;
                locator.keySigns.AddSign(staff, false, 0, {},
                                         {clef.right, clef.top, clef.right + page.shortUnit, clef.bottom});
            }
        }
    }
    // Their ink is still erased with the rest.
    std::ranges::sort(repeats, std::greater{});
    for (const auto& [index, kind] : repeats) {
        if (kind == 0) {
            const TLocMgrData& clef = locator.clefs.GetItem(index);
            const int overhang = clef.value == static_cast<int>(FoundClef::G) ? clef.rect.Height() / 6 : 0;
            locator.trash.AddRect(clef.staff, clef.rect.Inflated(0, overhang));
            locator.clefs.RemoveAt(index);
        } else {
            const TKeySignItem& key = locator.keySigns.GetItem(index);
            for (const TRect& piece : key.pieces)
                locator.trash.AddRect(key.staff, piece);
            locator.keySigns.RemoveAt(index);
        }
    }
}

} // namespace

void FindSignatures(TPageState& page)
{
    std::vector<TStaffSigns> signs;
    for (int staff = 0; staff < page.StaffCount(); ++staff)
        signs.push_back(FindOpeningSigns(page, staff));
    std::vector<bool> cancelsKey(page.StaffCount());
    for (const TStaffRange& system : ListSystems(page.staves)) {
        ReadSystemTimeSignatures(page, system, signs);
        SetMusicStart(page, system, signs);
        RecheckAtBarlines(page, system, signs, cancelsKey);
    }
    DropRepeatedOpeningSigns(page, signs, cancelsKey);
}

} // namespace notavio
