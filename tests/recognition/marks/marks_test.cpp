#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/find_marks.h"
#include "recognition/notes/note_passes.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <ranges>

namespace notavio {
namespace {

// The marks of each stem from left to right, with a dash for none.
std::string ListMarks(const CStaffStemTable& table, int fromColumn)
{
    std::string text;
    for (const CLocStem& stem : std::views::reverse(table.stems)) {
        std::string names;
        for (std::size_t index = 0; index < stem.marks.boxes.size(); ++index)
            if (stem.marks.boxes[index])
                names += NameOf(static_cast<StemMark>(index));
        if (stem.rect.left >= fromColumn)
            text += (names.empty() ? "-" : names) + " ";
    }
    return text;
}

TEST(Marks, EachIsFoundOnEitherSideAndSlursLedgerLinesAndDotsAreNone)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/marks.tif"), 1));
    TPageState page(holder.GetImage(), holder.GetResolution().Mean(), {.findBowings = true});
    ASSERT_TRUE(FindStaves(page));
    FindBarlines(page);
    for (int staff = 0; staff < page.StaffCount(); ++staff)
        LoadStaffStems(page, staff);
    FindBeams(page);
    FindNotes(page);
    CleanUpStems(page);

    std::vector<std::string> lines;
    for (const CStaffStemTable& table : page.locator->stemTables)
        lines.push_back(ListMarks(table, page.staves[0].left + 4 * page.staves[0].lineSpacing));
    EXPECT_THAT(lines,
                testing::ElementsAre(
                    "staccato staccato staccato staccato tenuto tenuto tenuto tenuto accent accent accent accent ",
                    "marcato marcato marcato marcato fermata fermata up-bow down-bow up-bow down-bow ",
                    "prall mordent prall mordent - - - - - - - "));
}

} // namespace
} // namespace notavio
