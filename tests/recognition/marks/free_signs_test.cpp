// Rests, whole-note chords, dynamics, pedal marks, arpeggios and bar repeats on small engraved pages, from the page to
// the located signs.
#include "base/progress.h"
#include "images/gear.h"
#include "ocr/classifiers/linear_glyph_classifier.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/jump_signs.h"
#include "recognition/page/staff_zones.h"
#include "recognition/run/symbol_passes.h"
#include "recognition/staves/find_staves.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ranges>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Staves and barlines only.
std::unique_ptr<TPageState> AnalysePage(const char* name)
{
    CGear holder;
    if (!holder.LoadPage(TestData(std::string("pages/") + name), 1))
        return nullptr;
    auto page = std::make_unique<TPageState>(holder.GetImage(), holder.GetResolution().Mean());
    if (!FindStaves(*page))
        return nullptr;
    FindBarlines(*page);
    return page;
}

std::unique_ptr<TPageState> LocatePage(const char* name)
{
    CGear holder;
    if (!holder.LoadPage(TestData(std::string("pages/") + name), 1))
        return nullptr;
    auto page = std::make_unique<TPageState>(holder.GetImage(), holder.GetResolution().Mean());
    if (!FindStaves(*page))
        return nullptr;
    FindBarlines(*page);
    CProgress progress;
    LocateSymbols(*page, progress);
    return page;
}

// The values of the items of one staff, from left to right.
template <class TItem>
std::vector<int> ValuesOnStaff(const std::vector<TItem>& items, int staff)
{
    std::vector<TItem> onStaff;
    std::ranges::copy_if(items, std::back_inserter(onStaff), [&](const TItem& item) { return item.staff == staff; });
    std::ranges::sort(onStaff, {}, [](const TItem& item) { return item.rect.left; });
    std::vector<int> values;
    for (const TItem& item : onStaff)
        values.push_back(item.value);
    return values;
}

std::vector<std::vector<int>> StemlessChords(const TPageState& page, int staff)
{
    std::vector<std::vector<int>> chords;
    for (const CLocStem& stem : std::views::reverse(page.locator->stemTables[staff].stems)) {
        if (!stem.stemless)
            continue;
        std::vector<int> positions;
        for (const TLocNote& note : stem.notes)
            positions.push_back(note.position);
        std::ranges::sort(positions);
        chords.push_back(positions);
    }
    return chords;
}

// The marks of some staves from left to right, and with those that a list keeps, the dynamics or the pedals.
std::vector<int> MarksOn(const TPageState& page, std::initializer_list<int> staves, bool pedals = false)
{
    const TMarkCandidates& marks = page.locator->marks;
    std::vector<TLocMgrData> all;
    for (const CSymbol* candidate : marks.All()) {
        const bool isPedal = candidate == &marks.ped || candidate == &marks.star;
        for (const TLocMgrData& item : candidate->Items()) {
            if (isPedal == pedals && std::ranges::count(staves, item.staff) > 0)
                all.push_back({0, item.rect, item.value});
        }
    }
    return ValuesOnStaff(all, 0);
}

TEST(FreeSigns, RestsOfEveryValueAndWholeNoteChordsAreFound)
{
    const auto page = LocatePage("rests.tif");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->StaffCount(), 3);
    const std::vector<TRestItem>& rests = page->locator->rests.Items();
    EXPECT_THAT(ValuesOnStaff(rests, 0), ElementsAre(2, 3, 4, 4, 5, 5, 3));
    EXPECT_THAT(ValuesOnStaff(rests, 1), ElementsAre(6, 6, 3, 7, 7, 4, 3));
    EXPECT_THAT(ValuesOnStaff(rests, 2), ElementsAre(3, 4, 5, 4, 2));

    EXPECT_THAT(StemlessChords(*page, 0), IsEmpty());
    EXPECT_THAT(StemlessChords(*page, 1), ElementsAre(ElementsAre(126, 128, 130), ElementsAre(129, 131, 133)));
    EXPECT_THAT(StemlessChords(*page, 2), ElementsAre(ElementsAre(130, 132, 134)));
}

TEST(FreeSigns, DynamicsAndPedalMarksAreFoundAndNoRests)
{
    const auto page = LocatePage("dynamics.tif");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->StaffCount(), 4);
    enum {
        p = 16510,
        pp = 16509,
        mp = 16511,
        mf = 16512,
        f = 16513,
        ff = 16514,
        fp = 16558,
        ped = 16532,
        star = 16533
    };
    // A mark between the staves of a piano system may go to either of them.
    EXPECT_THAT(MarksOn(*page, {0, 1}), ElementsAre(p, f, pp, ff, mp, mf));
    EXPECT_THAT(MarksOn(*page, {2, 3}), ElementsAre(fp, mf, p, f));
    EXPECT_THAT(MarksOn(*page, {0, 1}, true), ElementsAre(ped, star, ped, star));
    EXPECT_THAT(MarksOn(*page, {2, 3}, true), ElementsAre(ped, star));
    EXPECT_THAT(page->locator->rests.Items(), IsEmpty());
}

TEST(FreeSigns, ArpeggiosStandBesideTheirChords)
{
    const auto page = LocatePage("arpeggios.tif");
    ASSERT_TRUE(page);
    std::vector<int> lefts;
    for (const TArpeggioList::TMark& mark : page->locator->arpeggios.Marks())
        lefts.push_back(mark.rect.left);
    std::ranges::sort(lefts);
    // Before the first, third and fourth chord.
    ASSERT_EQ(lefts.size(), 3u);
    const std::vector<CLocStem>& stems = page->locator->stemTables[0].stems;
    for (const int left : lefts) {
        EXPECT_TRUE(std::ranges::any_of(stems, [&](const CLocStem& stem) {
            return stem.group.left > left && stem.group.left - left < 3 * page->staves[0].lineSpacing;
        })) << left;
    }
}

TEST(FreeSigns, TheSignThatRepeatsABarIsFoundBetweenTheLines)
{
    const auto page = LocatePage("repeats.tif");
    ASSERT_TRUE(page);
    const std::vector<TLocMgrData>& signs = page->locator->measureRepeats.Items();
    ASSERT_EQ(signs.size(), 1u);
    const TStaffSample lines = page->staves[0].GetLinesAt(signs[0].rect.left);
    EXPECT_GE(signs[0].rect.top, lines.rows[1] - page->staves[0].lineSpacing / 4);
    EXPECT_LE(signs[0].rect.bottom, lines.rows[3] + page->staves[0].lineSpacing / 4);
    EXPECT_EQ(signs[0].value, 0); // Clearly the sign.
}

TEST(FreeSigns, SegnoAndCodaAreFoundAboveTheBarsTheyOpen)
{
    const auto page = LocatePage("jumps.tif");
    ASSERT_TRUE(page);
    const std::vector<TLocMgrData>& signs = page->locator->jumps.Items();
    EXPECT_THAT(ValuesOnStaff(signs, 0), ElementsAre(CLocMgrJumps::kSegno, CLocMgrJumps::kCoda));
    const std::vector<TBarlineRec>& barlines = page->barlines[0].records;
    for (const TLocMgrData& sign : signs) {
        EXPECT_LE(sign.rect.bottom, page->staves[0].GetLinesAt(sign.rect.left).rows[0]);
        // Each stands over the barline that opens its bar.
        EXPECT_TRUE(std::ranges::any_of(barlines, [&](const TBarlineRec& barline) {
            return std::abs((barline.left + barline.right) / 2 - sign.rect.Center().x) <
                   2 * page->staves[0].lineSpacing;
        }));
    }
}

TEST(FreeSigns, AJumpSignGivesWayOnlyToABiggerOne)
{
    const auto page = AnalysePage("jumps.tif");
    ASSERT_TRUE(page);
    FindJumpSignsOnStaff(*page, 0);
    CLocMgrJumps& jumps = page->locator->jumps;
    ASSERT_EQ(jumps.GetCount(), 2);
    const TRect segno = jumps.GetItem(0).rect;

    TRect bigger = segno;
    bigger.left -= 5;
    jumps.RemoveAll();
    jumps.Add(0, bigger, 'X');
    FindJumpSignsOnStaff(*page, 0);
    EXPECT_THAT(ValuesOnStaff(jumps.Items(), 0), ElementsAre('X', CLocMgrJumps::kCoda));

    jumps.RemoveAll();
    jumps.Add(0, {segno.left + 2, segno.top + 2, segno.left + 6, segno.top + 6}, 'X');
    FindJumpSignsOnStaff(*page, 0);
    EXPECT_THAT(ValuesOnStaff(jumps.Items(), 0), ElementsAre(CLocMgrJumps::kSegno, CLocMgrJumps::kCoda));
}

TEST(FreeSigns, TheJumpSignSearchNeverGoesBackLeft)
{
    const auto page = AnalysePage("jumps.tif");
    ASSERT_TRUE(page);
    FindJumpSignsOnStaff(*page, 0);
    const TRect segno = page->locator->jumps.GetItem(0).rect;
    page->locator->jumps.RemoveAll();
    for (const TStaffZones& zones : ListMeasureZones(*page, 0)) {
        int searchedTo = std::max(segno.right, 0); // As if a sign had already been tested up to there.
        FindJumpSigns(*page, 0, zones.above, searchedTo);
    }
    EXPECT_THAT(ValuesOnStaff(page->locator->jumps.Items(), 0), ElementsAre(CLocMgrJumps::kCoda));
}

TEST(FreeSigns, ACodaNeedsItsStrokeThroughTheMiddle)
{
    const auto page = AnalysePage("jumps.tif");
    ASSERT_TRUE(page);
    FindJumpSignsOnStaff(*page, 0);
    ASSERT_EQ(page->locator->jumps.GetCount(), 2);
    const TRect coda = page->locator->jumps.GetItem(1).rect;
    page->locator->jumps.RemoveAll();

    // Without the middle columns the sign still looks like a coda, but it is no longer one stroke through a ring.
    const TPoint centre = coda.Center();
    page->image.FillRect({centre.x - 4, coda.top, centre.x + 4, coda.bottom}, false);
    page->runs.Rebuild(page->image);
    ASSERT_EQ(CJumpSignClassifier().Classify(page->image.Crop(coda)), CJumpSignClassifier::kCoda);
    int searchedTo = 0;
    FindJumpSign(*page, 0, coda, searchedTo);
    EXPECT_THAT(page->locator->jumps.Items(), IsEmpty());
    EXPECT_EQ(searchedTo, coda.right);
}

TEST(FreeSigns, NoJumpSignsWhereNoneArePrinted)
{
    for (const char* name : {"notes_only.tif", "repeats.tif", "rhythm.tif", "dynamics.tif", "marks.tif",
                             "signatures.tif", "multirest.tif", "octaves.tif"}) {
        SCOPED_TRACE(name);
        const auto page = LocatePage(name);
        ASSERT_TRUE(page);
        EXPECT_THAT(page->locator->jumps.Items(), IsEmpty());
    }
}

TEST(FreeSigns, APageWithoutThemShowsNone)
{
    const auto page = LocatePage("notes_only.tif");
    ASSERT_TRUE(page);
    EXPECT_THAT(page->locator->rests.Items(), IsEmpty());
    EXPECT_THAT(MarksOn(*page, {0}), IsEmpty());
    EXPECT_THAT(StemlessChords(*page, 0), IsEmpty());
    EXPECT_THAT(page->locator->arpeggios.Marks(), IsEmpty());
    EXPECT_THAT(page->locator->measureRepeats.Items(), IsEmpty());
}

} // namespace
} // namespace notavio
