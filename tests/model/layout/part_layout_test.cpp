#include "model/layout/part_layout.h"

#include "base/settings/settings.h"
#include "model/drawing/insert_preview.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/page_hit.h"
#include "model/score/score_document.h"
#include "tests/model/drawing/recording_canvas.h"
#include "tests/support/sample_quartet.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;

// Forty bars, four to a line and three lines to a page.
class Layout : public testing::Test {
protected:
    Layout()
    {
        CSampleQuartet(score, 40);
        CPartPageTemplates templates;
        templates.AssignSlot(PageSlot::Centered, {});
        Part().SetPageTemplates(templates);
        Part().SetParam(PartParam::ShowComposer, 0);
        document.GetProperties().Set(setting::kLyrics, setting::Lyrics::Hidden);
        Grid().GetFirstSystem()->SetParam(BarParam::LeftIndent, 2000);
        document.FlushChanges();
        score.Reformat();
    }

    CPart& Part() { return *score.GetPart(0); }
    CSystemManager& Grid() { return Part().GetSystemManager(); }
    CSystem& Bar(int index) { return *Grid().GetSystem(index); }
    CScoreLine& LineOfBar(int index) { return *Part().GetLayout().FindLine(Bar(index)); }

    void SetBreak(int bar, BarlineBreak kind)
    {
        Bar(bar).GetStartBarline()->SetParam(edit, BarlineParam::PageLayout, static_cast<int>(kind));
    }

    std::vector<int> BarsPerLine(int page)
    {
        std::vector<int> counts;
        for (const CScoreLine* line : score.GetPage(page)->GetLines())
            counts.push_back(line->GetBarCount());
        return counts;
    }

    // Where everything lies.
    std::vector<int> Snapshot()
    {
        std::vector<int> values;
        for (const auto& bar : Grid().GetSystems()) {
            const CScoreLine& line = LineOfBar(bar->GetIndex());
            values.insert(values.end(), {line.GetPage()->GetNumber(), line.GetRowY(line.GetLastRow()),
                                         line.GetRowCount(), bar->GetMeasure(0)->GetOriginX(), bar->GetDisplayWidth(),
                                         bar->GetStartInset(), bar->GetEndInset()});
        }
        return values;
    }

    CRecordingCanvas Draw(const TPageDrawOptions& options = {}, bool printOutput = false)
    {
        CRecordingCanvas canvas;
        context.SetZoom(2);
        score.LayoutPages(context);
        context.BeginDraw(canvas, false, printOutput);
        score.DrawPages(context, options);
        context.EndDraw();
        EXPECT_EQ(canvas.clipDepth, 0);
        return canvas;
    }

    CScoreDocument document;
    CScore& score = document.GetScore();
    CUndoTransaction& edit = document.GetTransaction();
    CScoreDrawContext context{score.GetTextStyles()};
};

TEST_F(Layout, BarlinesForceAndForbidBreaks)
{
    EXPECT_THAT(BarsPerLine(0), ElementsAre(4, 4, 4));
    Part().ChangeParam(edit, PartParam::ShowComposer, 1);
    document.FlushChanges();
    EXPECT_THAT(BarsPerLine(0), ElementsAre(4, 4));
    document.Undo();

    SetBreak(4, BarlineBreak::NeverBreakLine);
    SetBreak(9, BarlineBreak::BreakPage);
    Bar(9).ChangeWidth(edit, 200000);
    for (int bar = 11; bar <= 15; ++bar)
        SetBreak(bar, BarlineBreak::NeverBreakLine);
    document.FlushChanges();

    EXPECT_THAT(BarsPerLine(0), ElementsAre(3, 4, 2));
    EXPECT_THAT(BarsPerLine(1), ElementsAre(1, 6, 4));
    for (const int bar : {0, 7, 9, 10})
        EXPECT_EQ(LineOfBar(bar).GetX() + LineOfBar(bar).GetWidth(), 77724 - 4572) << bar;

    score.SetViewMode(ViewMode::Long);
    score.Reformat();
    ASSERT_EQ(score.GetPageCount(), 1);
    EXPECT_THAT(BarsPerLine(0), ElementsAre(40));
    EXPECT_LT(score.GetPage(0)->GetTemplate().height, 50000);
}

TEST_F(Layout, ALineThatMovesToAWiderPageTakesMoreBarsAndOneTooTallIsSqueezed)
{
    CPartPageTemplates templates;
    templates.mode = PageLayoutMode::FromRecognition;
    templates.AddRecognizedPage({});
    templates.AddRecognizedPage({.width = 110000, .height = 20000});
    Part().SetPageTemplates(templates);
    score.Reformat();

    EXPECT_THAT(BarsPerLine(1), ElementsAre(6));
    const CScoreLine& line = *score.GetPage(1)->GetLine(0);
    EXPECT_LE(line.GetTop() + line.GetHeight(), 20000 - 4572);
    const std::vector<int> first = Snapshot();
    score.Reformat();
    EXPECT_EQ(Snapshot(), first);
}

TEST_F(Layout, AnEditLaysOutOnlyItsLinesAndGivesWhatAFullLayoutGives)
{
    Bar(21).ChangeWidth(edit, 15000);
    score.Reformat();
    EXPECT_EQ(Part().GetLayout().GetLinesLaidOut(), 1);

    std::mt19937 random(7);
    for (int round = 0; round < 120; ++round) {
        CSystem& bar = Bar(static_cast<int>(random() % Grid().GetSystemCount()));
        CMeasure& measure = *bar.GetMeasure(static_cast<int>(random() % 4));
        const int amount = static_cast<int>(random() % 7);
        switch (random() % 9) {
        case 0: bar.ChangeWidth(edit, 5000 * (amount + 1)); break;
        case 1: CKeySignatureChunk::Create(edit, measure, TKeySignature::FromFifths(amount - 3)); break;
        case 2: CTimeSignatureChunk::Create(edit, bar, {amount + 1, 4}); break;
        case 3: bar.GetStartBarline()->ChangeType(edit, static_cast<BarlineType>(amount + 1)); break;
        case 4: measure.ChangeParam(edit, MeasureParam::SpaceAbove, 2000 * amount); break;
        case 5: measure.Show(edit, false); break;
        case 6: Grid().InsertSystem(edit, bar.GetIndex()); break;
        case 7: bar.Delete(edit); break;
        default: document.Undo();
        }
        document.FlushChanges();
        const std::vector<int> incremental = Snapshot();
        Part().GetLayout().NoteChanges({.structure = true});
        score.Reformat();
        ASSERT_EQ(incremental, Snapshot()) << "round " << round;
        if (round % 20 == 0)
            Draw();
    }
}

TEST_F(Layout, RecordingTheShownWidthsChangesNothing)
{
    const std::vector<int> before = Snapshot();
    LineOfBar(4).RecordBarWidths(edit);
    document.FlushChanges();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Layout, LinesRepeatClefsAndKeysAndAnnounceChanges)
{
    const int lineCount = 10;
    EXPECT_EQ(Draw().Count(Glyph::FClef), lineCount);
    EXPECT_EQ(Draw().Count(Glyph::BracketTop), lineCount);
    CTimeSignatureChunk::Create(edit, Bar(4), {3, 8});
    CKeySignatureChunk::Create(edit, *Bar(36).GetMeasure(0), TKeySignature::FromFifths(-1));
    Bar(8).GetStartBarline()->ChangeType(edit, BarlineType::LeftRepeat);
    document.GetProperties().Set(setting::kShowClefs, setting::ShowClefs::FirstSystemOnly);
    document.FlushChanges();

    const CRecordingCanvas canvas = Draw();
    EXPECT_EQ(canvas.Count(Glyph::TimeSig8), 2 * 4);
    EXPECT_EQ(canvas.Count(Glyph::AccidentalFlat), 2);
    EXPECT_EQ(canvas.Count(Glyph::RepeatDot), 2 * 4);
    EXPECT_EQ(canvas.Count(Glyph::FClef), 1);
    EXPECT_EQ(std::ranges::count(canvas.texts, "Viola"), 1);
    EXPECT_EQ(std::ranges::count(canvas.texts, "Vla."), lineCount - 1);
}

TEST_F(Layout, AStaffThatIsHiddenThroughoutALineHasNoRowThere)
{
    for (int bar = 4; bar < 10; ++bar)
        Bar(bar).GetMeasure(1)->Show(edit, false);
    document.FlushChanges();
    Draw();

    EXPECT_EQ(LineOfBar(4).GetRowCount(), 3);
    EXPECT_EQ(Bar(4).GetMeasure(1)->GetRow(), nullptr);
    const TStaffLayout& partial = context.GetStaffLayout(LineOfBar(8).GetRow(1));
    EXPECT_FALSE(partial.IsPresentAt(100));
    EXPECT_TRUE(partial.IsPresentAt(LineOfBar(8).GetWidth()));
}

TEST_F(Layout, ARowGrowsToHoldItsVerses)
{
    document.GetProperties().Set(setting::kLyrics, setting::Lyrics::Shown);
    Bar(5).GetMeasure(0)->GetVerticalEvents().front()->ChangeLyricText(edit, 3, "fourth", ' ');
    document.FlushChanges();
    EXPECT_EQ(std::ranges::count(Draw().texts, "fourth"), 1);

    const CScoreLine& line = LineOfBar(5);
    context.SelectStaff(line.GetFirstRow());
    const TStaffLayout& next = context.GetStaffLayout(line.GetRow(1));
    EXPECT_NEAR(context.GetTextBaseline(line.GetFirstRow()->GetVerticalReference(), 4, 0), next.y0 - next.spaceAbove,
                2);
    EXPECT_EQ(LineOfBar(0).GetFirstRow()->GetSpaceBelow(), CMeasure::kDefaultStaffSpace);
}

TEST_F(Layout, ErrorMeasuresAreTintedOnScreenOnly)
{
    const auto countTints = [&](bool printOutput) {
        return std::ranges::count(Draw({}, printOutput).rects, AppSettings().Get(setting::kErrorColor),
                                  &CRecordingCanvas::TFill::colour);
    };
    EXPECT_EQ(countTints(false), 0);
    Bar(3).GetMeasure(0)->GetVerticalEvents().back()->Delete(edit);
    document.FlushChanges();
    EXPECT_EQ(countTints(false), 1);
    EXPECT_EQ(countTints(true), 0);
}

TEST_F(Layout, OnlyVisibleLinesGetItemsAndAClickFindsWhatIsDrawn)
{
    Draw({.visible = TRectF{0, 0, 1500, 500}});
    EXPECT_TRUE(LineOfBar(0).HasItems());
    EXPECT_FALSE(LineOfBar(8).HasItems());
    EXPECT_FALSE(LineOfBar(12).HasItems());

    const TEditFilter anything{.forced = true};
    int heads = 0;
    for (const TPlacedGlyph& glyph : Draw().glyphs) {
        if (glyph.code != static_cast<char32_t>(Glyph::NoteheadHalf))
            continue;
        const TPageHit hit = HitTestPages(score, context, glyph.origin + TPointF{glyph.size / 8, 0});
        ASSERT_TRUE(hit.onRow);
        const CGraphicItem* item = hit.row->HitTestItem(hit.rowX, hit.position, anything);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetOwner()->GetTag(), tag::kNote);
        EXPECT_EQ(item->GetOwner()->GetMeasure(), hit.measure.measure);
        ++heads;
    }
    EXPECT_EQ(heads, 80);
    EXPECT_EQ(HitTestPages(score, context, {1, 1}).page, nullptr);
}

TEST_F(Layout, TheInsertPreviewFollowsThePointerNearItsRow)
{
    Draw();
    const CLineStaff& row = *LineOfBar(0).GetFirstRow();
    context.SelectStaff(&row);
    CInsertPreview preview(context);
    const TPointF pointer{600, context.StepToY(PositionOfStep(12))};
    EXPECT_TRUE(preview.Move(row, pointer).Contains(pointer));
    EXPECT_EQ(preview.GetLastStep(), PositionOfStep(12));

    CRecordingCanvas canvas;
    context.BeginDraw(canvas, false, false);
    preview.Draw();
    EXPECT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.glyphs.size(), 1u);
    EXPECT_TRUE(preview.Move(row, {600, context.StepToY(PositionOfStep(20))}).Contains(pointer));
    EXPECT_FALSE(preview.IsVisible());
}

} // namespace
} // namespace notavio
