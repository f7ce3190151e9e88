#include "recognition/page/page_state.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TStaffLines MakeStaff(int top, int drop = 0, TStaffLinks system = {})
{
    TStaffLines staff{.left = 100, .right = 200, .lineSpacing = 10, .system = system};
    for (const auto& [x, y] : {TPoint{100, top}, TPoint{200, top + drop}})
        staff.samples.push_back({x, 5, {y, y + 10, y + 20, y + 30, y + 40}, 10});
    return staff;
}

TEST(StaffRecords, LinesAreInterpolatedInsideAndHeldOutside)
{
    const TStaffLines staff = MakeStaff(50, 10);
    EXPECT_EQ(staff.GetLinesAt(150).Bottom(), 95);
    EXPECT_EQ(staff.GetLinesAt(109).Top(), 50);
    EXPECT_EQ(staff.GetLinesAt(20).x, 100);
    EXPECT_EQ(staff.GetLinesAt(900).Top(), 60);
}

TEST(StaffRecords, RowsBecomeStaffPositions)
{
    const TRecogStaff staff{.box = {0, 100, 500, 140}, .lineCount = 5};
    EXPECT_EQ(staff.YToStaffPos(100), 0x800800);
    EXPECT_EQ(staff.YToStaffPos(140), 0x800000);
    const TRecogStaff oneLine{.box = {0, 50, 500, 50}, .lineCount = 1, .lineSpacing = 10};
    EXPECT_EQ(oneLine.YToStaffPos(45), 0x800400 + 256);
}

TEST(StaffRecords, SearchesByRowPassOverOssias)
{
    TPageState page(CImage(300, 600), 300);
    page.SetStaves({MakeStaff(100, 0, {.below = true}), MakeStaff(200, 0, {.above = true}), MakeStaff(400)});
    page.barlines[2].records.push_back({150});
    TStaffLines ossia = MakeStaff(320, 0, {.below = true});
    ossia.isOssia = true;
    page.InsertOssia(2, ossia);
    EXPECT_EQ(page.barlines[2].Size() + page.barlines[3].Size(), 2);

    const TRecogSystemList list = BuildSystemList(page.staves);
    EXPECT_TRUE(list.GetStaff(1)->IsLastInSystem());
    EXPECT_EQ(list.GetStaff(4), nullptr);
    EXPECT_EQ(list.NearestStaffKey(170), 0);
    EXPECT_EQ(list.StaffKeyBelow(250), 3);
    EXPECT_EQ(list.StaffKeyBelow(590), 3);
    EXPECT_EQ(list.StaffKeyAbove(390), 1);
    EXPECT_EQ(list.StaffKeyAbove(10), -1);
    EXPECT_EQ(list.FirstStaffKeyBelow(10), 0);
    EXPECT_EQ(list.FirstStaffKeyBelow(150), -1);
}

} // namespace
} // namespace notavio
