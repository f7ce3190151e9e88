#include "model/layout/template_staff_layout.h"

#include <algorithm>

namespace notavio {

TTemplateStaffLayout GetTemplateStaffLayout(const TSystemTemplate& systemTemplate, int paperVariant)
{
    const std::size_t variant = paperVariant == 1 ? 1 : 0;
    TTemplateStaffLayout layout;
    layout.systemCount = systemTemplate.systemCount[variant];
    layout.staffCount = static_cast<int>(std::min(systemTemplate.staves.size(), TSystemTemplate::kMaxStaves));
    layout.measuresPerSystem = systemTemplate.measuresPerSystem;
    for (int index = 0; index < layout.staffCount; ++index) {
        const TSystemTemplate::TStaff& staff = systemTemplate.staves[index];
        layout.staves[index] = {staff.lineSpacing[variant], staff.index,      staff.spacingBelow[variant], staff.value,
                                staff.firstCount,           staff.secondCount};
    }
    return layout;
}

} // namespace notavio
