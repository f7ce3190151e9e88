#include "recognition/notes/tab_digits.h"

#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

// Each chord as its frets from the top line down, such as "0:3 2:0" for a 3 on the top line over a 0 on the third.
std::vector<std::string> DescribeChords(const CLocMgrTabChords& chords)
{
    std::vector<std::string> found;
    for (const TTabChordItem& chord : chords.Items()) {
        std::vector<TTabDigit> digits = chord.digits;
        std::ranges::sort(digits, {}, &TTabDigit::line);
        std::string text;
        for (const TTabDigit& digit : digits)
            text += (text.empty() ? "" : " ") + std::to_string(digit.line) + ":" + std::to_string(digit.value);
        found.push_back(text);
    }
    return found;
}

TEST(TabDigits, FretNumbersOnTheLinesAreReadAndStackedIntoChords)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/tablature.tif"), 1));
    TPageState page(holder.GetImage(), holder.GetResolution().Mean(), {.anyLineCount = true});
    ASSERT_TRUE(FindStaves(page));
    ASSERT_EQ(page.staves.at(0).LineCount(), 6);
    FindBarlines(page);
    ReadTabDigits(page);
    EXPECT_THAT(DescribeChords(page.locator->tabChords),
                testing::IsSupersetOf({"4:2 5:0", "1:1", "1:3 2:0", "0:0", "1:0", "1:3", "0:8"}));
}

TEST(TabDigits, StavesOfFiveLinesAreLeftAlone)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/signatures.tif"), 1));
    TPageState page(holder.GetImage(), holder.GetResolution().Mean(), {.anyLineCount = true});
    ASSERT_TRUE(FindStaves(page));
    FindBarlines(page);
    ReadTabDigits(page);
    EXPECT_EQ(page.locator->tabChords.GetCount(), 0);
}

} // namespace
} // namespace notavio
