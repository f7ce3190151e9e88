#include "recognition/signatures/signature_pass.h"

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
};

constexpr int kVoteSlots = 20;
constexpr int kFiveLines = 5;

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
        page.locator->keySigns.AddSign(staff, signs.key.flats, signs.key.count,
                                       std::span(signs.key.accidentals).first(signs.key.count));
        signs.end = signs.key.accidentals[signs.key.count - 1];
        for (int i = 0; i < signs.key.count; ++i)
            page.findings.AddBox("keys", signs.key.accidentals[i], FindingColor::Purple, signs.key.flats ? "b" : "#");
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
        if (page.staves[staff].LineCount() != kFiveLines)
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
    for (int staff = system.first; staff < system.end; ++staff) {
        TStaffSigns& own = signs[staff];
        if (!remembered[staff - system.first]) {
            own.time = kNoTime;
            own.end.left = model.left;
            own.end.right = model.right;
        }
        page.locator->timeSigns.AddPiece(staff == system.first, staff, own.end, a, b);
        page.findings.AddBox("times", own.end, FindingColor::Teal,
                             a == 0 ? (b == kCommonTime ? "C" : "cut") : std::to_string(a) + "/" + std::to_string(b));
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

} // namespace

void FindSignatures(TPageState& page)
{
    std::vector<TStaffSigns> signs;
    for (int staff = 0; staff < page.StaffCount(); ++staff)
        signs.push_back(FindOpeningSigns(page, staff));
    for (const TStaffRange& system : ListSystems(page.staves)) {
        ReadSystemTimeSignatures(page, system, signs);
        SetMusicStart(page, system, signs);
    }
}

} // namespace notavio
