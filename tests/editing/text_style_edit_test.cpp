#include "editing/text_style_edit.h"

#include "model/symbols/text_chunk.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

tagETextStyle Style(const char* name, int height)
{
    return {.name = name, .face = "DejaVu Sans", .height = -height, .weight = 400};
}

class TextStyleEdit : public testing::Test {
protected:
    TextStyleEdit()
    {
        CETextStyleMgr styles = test.GetScore().GetTextStyles();
        for (const char* name : {"Dynamics", "Rehearsal", "Footnote"})
            styles.AppendStyle(Style(name, 12));
        test.GetScore().SetTextStyles(styles);
        CUndoTransaction& transaction = test.GetTransaction();
        const CUndoGroup group(transaction, "Texts");
        for (int style = 5; style < 8; ++style)
            texts.push_back(CTextChunk::Create(transaction, test.Measure(0), 1000 * style, CStyledText("x", style)));
        texts.back()->Select();
    }

    CTestScore test;
    std::vector<CTextChunk*> texts;
};

TEST_F(TextStyleEdit, DeletedStylesKeepTheirPlaceAndTheirTextsGoToTheDefault)
{
    const CETextStyleMgr original = test.GetScore().GetTextStyles();
    CTextStyleWorkingCopy work(original);
    EXPECT_FALSE(work.Delete(2));
    const int added = work.Add(Style("Lyrics two", 14));
    EXPECT_TRUE(work.IsNameTaken("DYNAMICS"));
    EXPECT_TRUE(work.Delete(5));                  // Dynamics
    EXPECT_TRUE(work.Delete(6));                  // Footnote, which moved down
    EXPECT_TRUE(work.Delete(added - 2));          // the new one, now at its end
    const int kept = work.Add(Style("Coda", 20)); // after the one existing style that is left
    EXPECT_EQ(work.GetDeleted(), (std::vector{5, 7}));
    const CETextStyleMgr table = work.MakeTable(original);
    EXPECT_EQ(table.GetCount(), original.GetCount() + 1);
    EXPECT_EQ(table.GetStyle(6).name, "Rehearsal");
    EXPECT_EQ(table.GetStyle(8).name, "Coda");
    EXPECT_EQ(work.ToTableIndex(kept, original), 8);
    EXPECT_EQ(work.ToTableIndex(5, original), 6);

    const TBytes before = test.Saved();
    ApplyTextStyleEdit(test.GetTransaction(), test.GetScore(), table, work.GetDeleted(), 8);
    test.FlushChanges();
    EXPECT_EQ(texts[0]->GetStyledText().GetStyle(), 0);
    EXPECT_EQ(texts[1]->GetStyledText().GetStyle(), 6);
    EXPECT_EQ(texts[2]->GetStyledText().GetStyle(), 8); // deleted, but selected: it takes the current style
    EXPECT_EQ(test.GetScore().GetTextStyles(), table);
    ASSERT_TRUE(test.Undo());
    EXPECT_TRUE(test.Saved() == before);
}

TEST_F(TextStyleEdit, LibraryStylesThatTheScoreHasAreNotAddedAgain)
{
    CTextStyleWorkingCopy work(test.GetScore().GetTextStyles());
    tagETextStyle heavier = Style("Dynamics", 12);
    heavier.weight = 500;
    EXPECT_EQ(work.AddMissing({heavier, Style("Tempo", 12)}), 1);
    EXPECT_EQ(work.GetCount(), test.GetScore().GetTextStyles().GetCount() + 1);
}

} // namespace
} // namespace notavio
