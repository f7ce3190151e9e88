#include "recognition/marks/octave_lines.h"

#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

TEST(OctaveLines, EachIsFoundFromItsLabelToItsHookAboveOrBelowTheStaff)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/octaves.tif"), 1));
    TPageState page(holder.GetImage(), holder.GetResolution().Mean());
    ASSERT_TRUE(FindStaves(page));
    FindBarlines(page);
    LoadStaffStems(page, 0);
    FindOctaveLines(page);

    const std::vector<TOctaveLineItem>& lines = page.locator->octaveLines.Items();
    ASSERT_EQ(lines.size(), 2u);
    const TStaffSample& staff = page.staves[0].First();
    const auto barOf = [&](int x) {
        return std::ranges::count_if(page.barlines[0].records,
                                     [&](const TBarlineRec& barline) { return barline.left <= x; });
    };
    EXPECT_LT(lines[0].rect.bottom, staff.Top());
    EXPECT_EQ(lines[0].hook, 1);
    EXPECT_EQ(barOf(lines[0].rect.left), 1);
    EXPECT_EQ(barOf(lines[0].rect.right), 2);
    EXPECT_GT(lines[1].rect.top, staff.Bottom());
    EXPECT_EQ(lines[1].hook, -1);
    EXPECT_EQ(barOf(lines[1].rect.left), 4);
    EXPECT_EQ(barOf(lines[1].rect.right), 5);
}

} // namespace
} // namespace notavio
