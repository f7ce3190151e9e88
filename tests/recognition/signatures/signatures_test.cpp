#include "recognition/signatures/signature_pass.h"

#include "images/gear.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <string>

namespace notavio {
namespace {

// Each item as the staff, the kind and the values of a sign, from left to right.
std::vector<std::string> Describe(const CSymbolLocator& locator)
{
    std::vector<std::string> signs;
    for (const TLocMgrData& clef : locator.clefs.Items())
        signs.push_back(std::to_string(clef.staff) + " clef " + std::to_string(clef.value));
    for (const TKeySignItem& key : locator.keySigns.Items())
        signs.push_back(std::to_string(key.staff) + " key " + std::to_string(key.count) + (key.flats ? "b" : "#"));
    for (const TTimeSignItem& time : locator.timeSigns.Items())
        signs.push_back(std::to_string(time.staff) + " time " + std::to_string(time.numerator) + "/" +
                        std::to_string(time.denominator));
    return signs;
}

class Signatures : public testing::Test {
protected:
    void Recognize(const char* name)
    {
        ASSERT_TRUE(m_holder.LoadPage(TestData(name), 1));
        m_page = std::make_unique<TPageState>(m_holder.GetImage(), m_holder.GetResolution().Mean());
        ASSERT_TRUE(FindStaves(*m_page));
        FindBarlines(*m_page);
        FindSignatures(*m_page);
    }

    CGear m_holder;
    std::unique_ptr<TPageState> m_page;
};

// Treble, bass, alto and treble clefs; keys of 3 sharps, 4 flats, 2 sharps, 7 flats and 7 sharps; 3/4, 6/8, common
// time, 2/2 and 12/8. Within the lines, keys change behind naturals and a clef changes before a barline. The last
// two lines are in C, as the naturals at the end of the line before say: the flat behind a barline and the sharp
// of the first note of a line belong to notes.
TEST_F(Signatures, EachLineOpensWithItsClefKeyAndTimeAndChangesAreFoundWithinLines)
{
    Recognize("pages/signatures.tif");
    const int change = CLocMgrClef::kChange;
    EXPECT_THAT(Describe(*m_page->locator),
                testing::UnorderedElementsAre("0 clef 1", "0 key 3#", "0 time 3/4", "0 key 1b", "1 clef 2", "1 key 4b",
                                              "1 time 6/8", "1 key 0#", "2 clef 4", "2 key 2#", "2 time 0/4",
                                              "2 clef " + std::to_string(1 + change), "3 key 7b", "3 time 2/2",
                                              "3 key 1#", "4 key 7#", "4 time 12/8", "5 key 0#", "5 time 3/4"));
}

// The score places a key by its box, and one of naturals alone has no accidentals to take it from.
TEST_F(Signatures, AKeyOfNaturalsAloneStandsWhereTheNaturalsDo)
{
    Recognize("pages/signatures.tif");
    const auto naturals = std::ranges::find(m_page->locator->keySigns.Items(), 0, &TKeySignItem::count);
    ASSERT_NE(naturals, m_page->locator->keySigns.Items().end());
    const std::vector<TBarlineRec>& barlines = m_page->barlines[naturals->staff].records;
    ASSERT_GE(barlines.size(), 4u);
    EXPECT_GT(naturals->rect.Center().x, barlines[2].right);
    EXPECT_LT(naturals->rect.Center().x, barlines[3].left);
}

TEST_F(Signatures, TheNotesOfEachStaffBeginBehindItsSigns)
{
    Recognize("pages/signatures.tif");
    for (const TTimeSignItem& time : m_page->locator->timeSigns.Items()) {
        const std::vector<TBarlineRec>& barlines = m_page->barlines[time.staff].records;
        if (time.rect.right < barlines.at(1).left) {
            EXPECT_GE(barlines.front().MusicStart(), time.rect.right) << time.staff;
        }
    }
}

} // namespace
} // namespace notavio
