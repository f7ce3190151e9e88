#include "recognition/signatures/signature_pass.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/signatures/find_clefs.h"
#include "recognition/signatures/key_signatures.h"

#include <string>

namespace notavio {
namespace {

// What opens one staff.
struct TStaffSigns {
    FoundClef clef = FoundClef::None;
    TRect clefBox;
    TKeyReading key;
    TRect end; // The last of the signs, or where the key would have begun.
};

TStaffSigns FindOpeningSigns(TPageState& page, int staff)
{
    const TStaffLines& lines = page.staves[staff];
    TStaffSigns signs;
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

    const TKeyContext context{page.runs, lines, page.shortUnit, {}};
    signs.key = FindKeySignature(context, signs.clef, signs.clefBox, true);
    if (signs.key) {
        page.locator->keySigns.AddSign(staff, signs.key.flats, signs.key.count,
                                       std::span(signs.key.accidentals).first(signs.key.count));
        signs.end = signs.key.accidentals[signs.key.count - 1];
        for (int i = 0; i < signs.key.count; ++i)
            page.findings.AddBox("keys", signs.key.accidentals[i], FindingColor::Purple, signs.key.flats ? "b" : "#");
    }
    return signs;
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
    for (const TStaffRange& system : ListSystems(page.staves))
        SetMusicStart(page, system, signs);
}

} // namespace notavio
