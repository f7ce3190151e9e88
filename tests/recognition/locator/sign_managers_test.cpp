#include "recognition/locator/symbol_locator.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

TRect BoxAt(int left)
{
    return {left, 100, left + 10, 160};
}

std::vector<int> Lefts(const CLocMgr& manager)
{
    std::vector<int> lefts;
    for (const TLocMgrData& item : manager.Items())
        lefts.push_back(item.rect.left);
    return lefts;
}

TEST(SignManagers, ItemsAreOrderedByStaffThenColumn)
{
    CLocMgrClef clefs;
    CLocMgrBarline barlines;
    for (const auto& [staff, left] : {std::pair{1, 5}, {0, 10}, {0, 50}, {0, 30}}) {
        clefs.Add(staff, BoxAt(left), 1);
        barlines.AddBarline(staff, BoxAt(left));
    }
    clefs.Sort();
    EXPECT_THAT(Lefts(clefs), ElementsAre(50, 30, 10, 5));
    EXPECT_THAT(Lefts(barlines), ElementsAre(10, 30, 50, 5));
    EXPECT_THROW(clefs.RemoveAt(4), CLocExc_BadNum);
    EXPECT_EQ(CLocExc_BadNumStem(-1).Describe(), "CLocExc_BadNumStem(-1)");
}

TEST(SignManagers, OnlyAnOpeningGClefIsErasedTaller)
{
    CLocMgrClef clefs;
    for (const int value : {1, 2, 1 + CLocMgrClef::kChange})
        clefs.Add(0, BoxAt(0), value);
    EXPECT_THAT(clefs.EraseAreas(), ElementsAre(TRect{0, 90, 10, 170}, BoxAt(0), BoxAt(0)));
}

TEST(SignManagers, DoubledAndDisagreeingFindsAreDropped)
{
    CSymbolLocator locator;
    locator.timeSigns.AddPiece(true, 0, BoxAt(0), 3, 4);
    locator.timeSigns.AddPiece(false, 1, BoxAt(20), 3, 4);
    locator.timeSigns.AddPiece(false, 2, BoxAt(40), 2, 4);
    EXPECT_THAT(locator.timeSigns.EraseAreas(), ElementsAre(BoxAt(0), BoxAt(20)));
    TRect touching = BoxAt(30);
    EXPECT_TRUE(locator.HitsTimeSignature(touching));
    EXPECT_EQ(touching, (TRect{0, 100, 30, 160}));

    for (const int code : {4, 4, 8})
        locator.rests.AddRest(0, BoxAt(code), code);
    EXPECT_EQ(locator.rests.GetCount(), 2);

    locator.guitarFrames.AddFrame(0, BoxAt(0));
    locator.guitarFrames.AddFrame(0, BoxAt(2));
    EXPECT_EQ(locator.guitarFrames.GetCount(), 1);
    TRect justAbove{0, 80, 10, 92};
    EXPECT_TRUE(locator.HitsGuitarFrame(justAbove));
}

} // namespace
} // namespace notavio
