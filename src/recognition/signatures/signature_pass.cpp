#include "recognition/signatures/signature_pass.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/signatures/find_clefs.h"

namespace notavio {

void FindSignatures(TPageState& page)
{
    for (int staff = 0; staff < page.StaffCount(); ++staff) {
        const TClefFinding clef = FindStaffClef(page, staff);
        if (clef.kind == FoundClef::None)
            continue;
        page.locator->clefs.Add(staff, clef.box, static_cast<int>(clef.kind));
        page.findings.AddBox("clefs", clef.box, FindingColor::Green, std::to_string(static_cast<int>(clef.kind)));
    }
}

} // namespace notavio
