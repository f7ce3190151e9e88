#include "base/progress.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(Progress, AnInnerRangeFillsOneStepOfTheOuter)
{
    CProgress progress;
    CProgressRange pages(progress, 4);
    pages.Step();
    {
        CProgressRange staves(progress, 2);
        staves.Step();
        EXPECT_DOUBLE_EQ(progress.GetFraction(), 0.375);
        staves.Step(5);
    }
    EXPECT_DOUBLE_EQ(progress.GetFraction(), 0.5);
    EXPECT_TRUE(pages.Step());
    EXPECT_DOUBLE_EQ(progress.GetFraction(), 0.5);

    progress.Cancel();
    EXPECT_FALSE(pages.Step());
}

} // namespace
} // namespace notavio
