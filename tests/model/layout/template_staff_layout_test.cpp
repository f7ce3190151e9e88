#include "model/layout/template_staff_layout.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(TemplateStaffLayout, TakesThePapersVariantAndDefaultsForFurtherStaves)
{
    const TSystemTemplate solo{{8, 9}, 4, {{.lineSpacing = {72, 70}, .spacingBelow = {400, 380}}}};
    const TTemplateStaffLayout layout = GetTemplateStaffLayout(solo, 1);
    EXPECT_EQ(std::tuple(layout.systemCount, layout.staffCount, layout.staves[0].spacingBelow), std::tuple(9, 1, 380));
    EXPECT_EQ(layout.staves[1].spacingBelow, 200);
    EXPECT_EQ(GetTemplateStaffLayout(solo, 2).staves[0].lineSpacing, 72);
}

} // namespace
} // namespace notavio
