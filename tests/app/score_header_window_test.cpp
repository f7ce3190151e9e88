#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/first_page_dlg.h"
#include "ui/dialogs/style_fonts.h"

#include <QCheckBox>
#include <QLineEdit>

namespace notavio {
namespace {

using ScoreHeaderWindow = CScoreWindowTest;

TEST_F(ScoreHeaderWindow, TypingATitleSwitchesItOn)
{
    Score().SetTitleAndComposer({"", "Anonymous"});
    user.Expect<CFirstPageDlg>([](CFirstPageDlg& dialog) {
        const auto edits = dialog.findChildren<QLineEdit*>();
        EXPECT_EQ(edits.at(1)->text(), "Anonymous");
        QTest::keyClicks(edits.at(0), "Sonata");
        edits.at(1)->clear(); // emptied by the program, which switches nothing off
        EXPECT_TRUE(dialog.GetHeader().titleOn);
        ClickButton(dialog, "OK");
    });
    Command("edit.score-header");
    EXPECT_EQ(Score().GetTitle(), "Sonata");
    EXPECT_EQ(Score().GetComposer(), "");
    EXPECT_EQ(Score().GetPart(0)->GetParam(PartParam::ShowTitle), 1);
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Change header");
}

TEST(StyleFonts, StylesAndFontsAgree)
{
    tagETextStyle style{.face = "DejaVu Serif", .height = -32, .weight = 700, .italic = true};
    tagETextStyle back = style;
    back.height = 0;
    SetStyleFont(back, FontOfStyle(style));
    EXPECT_EQ(back, style);
}

} // namespace
} // namespace notavio
