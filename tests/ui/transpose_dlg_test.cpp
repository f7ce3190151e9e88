#include "ui/dialogs/transpose_dlg.h"

#include "tests/support/dialogs.h"

#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

namespace notavio {
namespace {

TTransposeLimits Limits(bool withSelection)
{
    TTransposeLimits limits{.firstBar = 1, .lastBar = 12, .staffNames = {"Violin", "Cello"}, .currentStaff = 1};
    if (withSelection)
        limits.selectedBars = std::pair(3, 5);
    return limits;
}

QRadioButton& Radio(QWidget& parent, const QString& text)
{
    for (auto* button : parent.findChildren<QRadioButton*>())
        if (button->text() == text)
            return *button;
    throw std::runtime_error("no radio button");
}

TEST(TransposeDlg, RangeStartsFromTheSelection)
{
    for (const bool withSelection : {false, true}) {
        CTransposeDlg dialog(Limits(withSelection));
        const TTransposeRange range = dialog.GetRangePage().GetRange();
        EXPECT_EQ(range.kind, withSelection ? TransposeRangeKind::SelectedArea : TransposeRangeKind::EntireScore);
        EXPECT_EQ(range.fromBar, withSelection ? 3 : 1);
        EXPECT_EQ(range.throughBar, withSelection ? 5 : 12);
        EXPECT_EQ(Radio(dialog, "&Selected Area").isEnabled(), withSelection);
    }
}

TEST(TransposeDlg, KeysAlongTheScrollBar)
{
    CTransposeDlg dialog(Limits(false));
    CTransposeTypePage& page = dialog.GetTypePage();
    auto* scroll = dialog.findChild<QScrollBar*>("clefOrKey");
    scroll->setValue(scroll->minimum());
    EXPECT_EQ(page.GetKeyValue(), 7);
    EXPECT_EQ(CTransposeTypePage::MajorKeyName(7), "C# Major");
    EXPECT_EQ(CTransposeTypePage::MinorKeyName(7), "A# Minor");
    scroll->setValue(scroll->maximum());
    EXPECT_EQ(page.GetKeyValue(), -7);
    EXPECT_EQ(CTransposeTypePage::MajorKeyName(-7), "Cb Major");
    EXPECT_EQ(CTransposeTypePage::MinorKeyName(0), "A Minor");

    // A page step goes to the middle first.
    scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(page.GetKeyValue(), 0);
    scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(page.GetKeyValue(), 7);
}

TEST(TransposeDlg, EachModeKeepsItsOwnChoice)
{
    CTransposeDlg dialog(Limits(false));
    CTransposeTypePage& page = dialog.GetTypePage();
    page.InitFromScore({.key = -1, .clef = ClefKind::Treble});
    page.SetKeyValue(3);
    Radio(dialog, "&Clef").click();
    EXPECT_EQ(page.GetKeyValue(), -1);                    // the clef mode shows the key of the score
    EXPECT_EQ(dialog.GetRangePage().GetStaffChoice(), 2); // the staff that the user works on
    page.SetClefValue(ClefKind::Bass);
    Radio(dialog, "&Key").click();
    EXPECT_EQ(page.GetKeyValue(), 3);
    EXPECT_EQ(page.GetClefValue(), ClefKind::Treble);
    EXPECT_EQ(dialog.GetRangePage().GetStaffChoice(), 0);
    Radio(dialog, "&Clef").click();
    EXPECT_EQ(page.GetClefValue(), ClefKind::Bass);
}

TEST(TransposeDlg, DirectionAndVoiceFollowTheirSwitches)
{
    CTransposeDlg dialog(Limits(false));
    CTransposeTypePage& page = dialog.GetTypePage();
    page.SetDirection(TransposeDirection::Stay);
    EXPECT_EQ(page.GetDirection(), TransposeDirection::Stay);
    EXPECT_FALSE(Radio(dialog, "&Up").isEnabled());
    page.SetDirection(TransposeDirection::Down);
    EXPECT_EQ(page.GetDirection(), TransposeDirection::Down);

    auto* voices = dialog.findChild<QComboBox*>("voice");
    CTransposeRangePage& range = dialog.GetRangePage();
    range.SetStaffChoice(1);
    EXPECT_FALSE(voices->isEnabled()); // only for half steps
    Radio(dialog, "Change &Pitch").click();
    range.SetStaffChoice(1);
    ASSERT_TRUE(voices->isEnabled());
    voices->setCurrentIndex(2);
    EXPECT_EQ(range.GetVoice(), 1);
    range.SetStaffChoice(0);
    EXPECT_EQ(range.GetVoice(), -1);
}

TEST(TransposeDlg, ThroughBeforeFromIsRefused)
{
    CTransposeDlg dialog(Limits(false));
    Radio(dialog, "&Measure").click();
    auto spins = dialog.GetRangePage().findChildren<QSpinBox*>();
    spins.at(0)->setValue(8);
    spins.at(1)->setValue(4);
    CDialogUser user;
    user.ExpectMessage("between 8 and 12");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    spins.at(1)->setValue(9);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TransposeDlg, SettingsGoToThePageAndBack)
{
    CTransposeDlg dialog(Limits(false));
    TransposeSettings settings{.type = TransposeType::HalfSteps,
                               .direction = TransposeDirection::Up,
                               .halfSteps = -4,
                               .octaves = 1,
                               .enharmonic = true,
                               .moveRests = true,
                               .strategy = SpellingStrategy::KeepLineSpace};
    dialog.GetTypePage().WriteSettings(settings);
    TransposeSettings read;
    dialog.GetTypePage().ReadSettings(read);
    EXPECT_EQ(read.type, settings.type);
    EXPECT_EQ(read.direction, settings.direction);
    EXPECT_EQ(read.halfSteps, -4);
    EXPECT_EQ(read.octaves, 1);
    EXPECT_TRUE(read.enharmonic && read.moveRests && !read.adjustStems && read.transposeChordSymbols);
    EXPECT_EQ(read.strategy, SpellingStrategy::KeepLineSpace);
}

} // namespace
} // namespace notavio
