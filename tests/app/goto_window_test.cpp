#include "model/score/new_score.h"
#include "model/score/score.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/goto_dlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

namespace notavio {
namespace {

class GoToWindow : public CScoreWindowTest {
protected:
    GoToWindow()
    {
        TNewPart settings = TNewPart::Piano();
        settings.systemCount = 14;
        InsertNewPart(Doc().GetTransaction(), 1, settings);
        Doc().FinishEdit();
    }

    static std::function<void(CGotoDlg&)> Answer(const char* kind, int number, bool newView)
    {
        return [=](CGotoDlg& dialog) {
            for (auto* button : dialog.findChildren<QRadioButton*>())
                if (button->text() == kind)
                    button->click();
            dialog.findChild<QSpinBox*>()->setValue(number);
            dialog.findChild<QCheckBox*>()->setChecked(newView);
            ClickButton(dialog, "OK");
        };
    }
};

TEST_F(GoToWindow, GoesToAPartHereOrInANewWindow)
{
    user.Expect<CGotoDlg>(Answer("&Score Part", 2, false));
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(Engine().GetPageOwnerIndex(), 1);

    CNotavio4View* first = &View();
    user.Expect<CGotoDlg>(Answer("&Score Part", 1, true));
    Command("view.goto");
    EXPECT_NE(&View(), first);
    EXPECT_EQ(Engine().GetPageOwnerIndex(), 0);
    EXPECT_EQ(first->GetEngine().GetPageOwnerIndex(), 1);
}

} // namespace
} // namespace notavio
