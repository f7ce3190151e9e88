#include "model/drawing/text_styles.h"
#include "model/score/new_score.h"
#include "model/score/selection.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/text_chunk.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;
using enum BarlineType;

std::vector<BarlineType> BarlinesOf(const CTestScore& test)
{
    std::vector<BarlineType> types;
    for (const CBarlineChunk* barline : test.All<CBarlineChunk>())
        types.push_back(barline->GetType());
    return types;
}

std::vector<int> KeysOf(const CTestScore& test)
{
    std::vector<int> keys;
    for (const CNoteChunk* note : test.All<CNoteChunk>())
        keys.push_back(note->GetKey());
    return keys;
}

TEST(Grid, BarsComeAndGoOnTheChosenSideOfABarline)
{
    CTestScore test({"treble |"});
    CUndoTransaction& transaction = test.GetTransaction();
    test.Bar(0).GetStartBarline()->SetType(LeftRepeat);
    test.Bar(1).GetStartBarline()->SetType(Double);
    test.Bar(1).GetEndBarline()->SetType(Ending);

    const auto expectAfter = [&](const std::function<void()>& edit, const std::vector<BarlineType>& expected) {
        edit();
        EXPECT_EQ(BarlinesOf(test), expected);
        ASSERT_TRUE(test.Undo());
        EXPECT_THAT(BarlinesOf(test), ElementsAre(LeftRepeat, Double, Ending));
    };
    CSystemManager& grid = test.Grid();
    expectAfter([&] { grid.InsertSystem(transaction, 0); }, {Single, LeftRepeat, Double, Ending});
    expectAfter([&] { grid.InsertSystem(transaction, 1); }, {LeftRepeat, Double, Single, Ending});
    expectAfter([&] { grid.InsertSystem(transaction, 2, KeptBarline::End); }, {LeftRepeat, Double, Single, Ending});
    expectAfter([&] { test.Bar(1).Delete(transaction); }, {LeftRepeat, Ending});
    expectAfter([&] { test.Bar(1).Delete(transaction, KeptBarline::Start); }, {LeftRepeat, Double});
}

TEST(Grid, NumbersCountMultiMeasureRests)
{
    CTestScore test({"treble | |"});
    test.GetProperties().Set(setting::kStartingNumber, 5);
    test.Bar(1).InsertMultiRest(test.GetTransaction(), 4);
    EXPECT_EQ(test.Bar(2).GetNumber(), 10);

    test.Bar(2).Delete(test.GetTransaction());
    const CSystemManager& grid = test.Grid();
    for (const auto& [number, index] : std::map<int, int>{{4, -1}, {5, 0}, {6, 1}, {9, 1}, {10, -1}})
        EXPECT_EQ(grid.FindSystemByNumber(number), grid.GetSystem(index)) << number;
}

TEST(Grid, DeletingABarLeavesTheLaterMusicAsItSounded)
{
    CTestScore test({"treble 4/4 c4/1 | key:2 3/4 f#4/4 bass f#3/2 | f#3/2. | c#3"});
    test.Bar(1).Delete(test.GetTransaction());
    EXPECT_THAT(KeysOf(test), ElementsAre(60, 54, 49));
    EXPECT_EQ(test.Bar(2).GetLength(), 3 * kQuarterTicks);

    test.Bar(0).Delete(test.GetTransaction());
    test.Bar(0).Delete(test.GetTransaction());
    EXPECT_THAT(KeysOf(test), ElementsAre(49));
    EXPECT_FALSE(test.Bar(0).Delete(test.GetTransaction()));
}

TEST(Grid, JoinedBarsKeepTheOrderOfTheirNotes)
{
    CTestScore test({"treble 2/4 c4 d4 | e4 f4 | g4"});
    ASSERT_TRUE(test.Bar(0).GetEndBarline()->RemoveByJoiningBars(test.GetTransaction()));
    EXPECT_EQ(test.Measure(0).GetVerticalEvents().size(), 4u);
    EXPECT_THAT(KeysOf(test), ElementsAre(60, 62, 64, 65, 67));
    EXPECT_EQ(test.Event(0, 3).GetTime(), 3 * kQuarterTicks);
}

TEST(Grid, StavesHaveLimitsAndTakeTheirOssiasAlong)
{
    CTestScore test({"treble c4", "bass c3"});
    CUndoTransaction& transaction = test.GetTransaction();
    CStaff* ossia = test.Grid().InsertStaff(transaction, 1, OssiaKind::Above, &test.Staff(1));
    EXPECT_EQ(ossia->GetName(), "Ossia (top)");
    EXPECT_EQ(ossia->GetMeasure(0)->GetStartClef()->GetKind(), ClefKind::Bass);
    EXPECT_EQ(test.Staff(2).GetMainStaffIndex(), 1);

    EXPECT_TRUE(test.Staff(2).Delete(transaction));
    EXPECT_EQ(test.Grid().GetStaffCount(), 1);
    EXPECT_FALSE(test.Staff(0).Delete(transaction));

    while (test.Grid().InsertStaff(transaction, 0)) {
    }
    EXPECT_EQ(test.Grid().GetStaffCount(), 100);
}

TEST(Grid, SwappedMeasuresTakeTheClefOfTheirNewStaff)
{
    CTestScore test({"treble | e4", "bass |"});
    const TBytes before = test.Saved();
    test.Grid().SwapMeasures(test.GetTransaction(), test.Measure(1, 0), test.Measure(1, 1));
    EXPECT_THAT(KeysOf(test), ElementsAre(43));
    ASSERT_TRUE(test.Undo());
    EXPECT_EQ(test.Saved(), before);
}

TEST(RecognizedPage, IsAppendedWithItsStylesAndItsPlaceAmongTheScans)
{
    CTestScore test({"bass key:1 3/4 f#3"});
    test.GetScore().EditTextStyles().AddRecognitionStyle(30, false);
    test.Grid().GetPart().GetPageImages().SetImage(0, "first.tif", 0);

    CScore page(&test);
    CUndoTransaction transaction(page);
    CPart& part = *page.AddPart();
    CStaff& staff = *part.GetSystemManager().GetStaff(0);
    CStaffTextReader(transaction, staff).Read("d5 | d5");
    const int style = page.EditTextStyles().AddRecognitionStyle(12, true);
    CTextChunk::Create(transaction, *staff.GetMeasure(0), 0, CStyledText("dolce", style));
    part.GetPageImages().SetImage(0, "second.tif", 0);
    CImageRect found;
    found.Set(0, {1, 2, 3, 4});
    staff.GetMeasure(1)->SetRecogRect(found);

    test.GetScore().AppendRecognizedPage(page, false, false);
    test.FlushChanges();
    EXPECT_EQ(page.GetPartCount(), 0);
    EXPECT_THAT(KeysOf(test), ElementsAre(54, 54, 54)) << "the clef and the key hold on the second page";
    EXPECT_EQ(test.Bar(2).GetNumber(), 3);
    EXPECT_EQ(test.Measure(2).GetRecogRect().GetPage(), 1);
    EXPECT_EQ(test.All<CTextChunk>().at(0)->GetStyledText().GetStyle(),
              test.GetScore().GetTextStyles().FindRecognitionStyle(12, true));
    EXPECT_TRUE(CTestScore().Open(test.Saved()));
}

TEST(Selection, GrowsToABlockAndForgetsWhatIsDeleted)
{
    CTestScore test({"treble c4 v2 a3 | |", "bass"});
    CSelection selection(test.GetScore());
    selection.AddMeasure(test.Measure(2, 0));
    selection.AddMeasure(test.Measure(1, 1));
    selection.FillMeasureBlock();
    EXPECT_EQ(selection.GetMeasures().size(), 4u);
    EXPECT_EQ(selection.GetFirstMeasure(), &test.Measure(1, 0));
    EXPECT_EQ(selection.GetLastBarNumber(), 3);

    selection.Clear();
    for (const CStemChunk* stem : test.All<CStemChunk>())
        selection.AddChunk(*stem);
    EXPECT_EQ(selection.GetCommonVoice(), CSelection::kMixedVoices);
    test.Event(0, 0).Delete(test.GetTransaction());
    test.FlushChanges();
    EXPECT_TRUE(selection.IsEmpty());
}

TEST(NewScore, IsOnePageOfEvenLinesForPiano)
{
    CTestScore test;
    test.SetScore(CreatePianoScore(test));
    EXPECT_EQ(test.Measure(19, 1).GetStartClef()->GetKind(), ClefKind::Bass);
    EXPECT_EQ(test.Staff(0).GetName(), "Piano");
    EXPECT_EQ(test.Bar(19).GetEndBarline()->GetType(), Ending);
    EXPECT_EQ(test.GetScore().GetPageCount(), 1);
    for (int bar = 1; bar < 20; ++bar)
        EXPECT_EQ(test.Measure(bar).GetRow() != test.Measure(bar - 1).GetRow(), bar % 4 == 0) << bar;
    EXPECT_FALSE(test.GetUndoManager().CanUndo());
}

TEST(PageTemplates, FollowTheLayoutMode)
{
    using enum PageSlot;
    const std::pair<PageLayoutMode, std::array<PageSlot, 3>> cases[] = {
        {PageLayoutMode::LooseLeaf, {Centered, Centered, Centered}},
        {PageLayoutMode::LooseLeafWithHeader, {Header, Centered, Centered}},
        {PageLayoutMode::Facing, {Right, Left, Right}},
        {PageLayoutMode::FacingWithHeader, {Header, Left, Right}},
        {PageLayoutMode::FromRecognition, {Centered, Centered, Centered}},
    };
    CPartPageTemplates templates;
    for (const auto& [mode, slots] : cases) {
        templates.mode = mode;
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(templates.GetPageTemplate(page).slot, slots[page]);
    }

    CPageTemplate scan;
    scan.SetSizeFromPixels(2480, 3508, 300);
    scan.paper = PaperKind::Custom;
    templates.AddRecognizedPage(scan);
    EXPECT_EQ(templates.GetPageTemplate(7).GetDescription(true), "Recognized page 1 (209 x 297 mm)");
    scan.InitStandard(22);
    EXPECT_EQ(scan.GetDescription(false), "Default Left (Legal, Landscape)");
    EXPECT_EQ(scan.marginLeft, 13716);
}

} // namespace
} // namespace notavio
