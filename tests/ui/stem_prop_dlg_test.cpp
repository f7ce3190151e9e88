#include "ui/dialogs/stem_prop_dlg.h"

#include "tests/support/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSlider>
#include <QTabBar>

namespace notavio {
namespace {

TEST(StemPropDlg, StoredBytesOfTheMarks)
{
    EXPECT_EQ(MarkPlaybackCode(StemMark::Tenuto, 130, false), 30);
    EXPECT_EQ(MarkPlaybackCode(StemMark::Accent, 150, true), 50 | 0x80);
    EXPECT_EQ(MarkPlaybackCode(StemMark::Staccato, 60, false), 60);
    EXPECT_EQ(MarkPlaybackCode(StemMark::Fermata, 40, true), -40);
    const TMarkPlayback tenuto = MarkPlaybackOfCode(StemMark::Tenuto, 30 | 0x80);
    EXPECT_EQ(tenuto.value, 130);
    EXPECT_TRUE(tenuto.dontUse);
    EXPECT_EQ(MarkPlaybackOfCode(StemMark::Fermata, 50).value, 50);
}

TEST(StemPropDlg, ARestOffersOnlyItsValueAndFermata)
{
    CStemPropDlg dialog({.durationCode = 4, .playback = {0, 0, 50, 0}, .present = {false, false, true, false}});
    EXPECT_EQ(dialog.findChild<QTabBar*>()->count(), 1);
    for (auto* group : dialog.findChildren<QGroupBox*>())
        if (!group->title().isEmpty()) {
            EXPECT_TRUE(group->isHidden()) << group->title().toStdString();
        }
}

TEST(StemPropDlg, TheFermataSliderRunsTheOtherWay)
{
    CStemPropDlg dialog({.hasStem = true,
                         .hasNote = true,
                         .durationCode = 5,
                         .playback = {50, 30, 50, 25},
                         .present = {false, true, true, false}});
    auto* tabs = dialog.findChild<QTabBar*>();
    EXPECT_EQ(tabs->currentIndex(), 1); // the first mark that the note has: its tenuto
    tabs->setCurrentIndex(3);
    auto* slider = dialog.findChild<QSlider*>();
    slider->setValue(slider->maximum());
    dialog.findChild<QComboBox*>("duration")->setCurrentIndex(4); // duration 1/8
    dialog.accept();
    const TStemDialogResult result = dialog.GetResult();
    EXPECT_EQ(result.durationCode, 5);
    const auto fermata = std::ranges::find(result.marks, StemMark::Fermata, &TMarkPlayback::mark);
    ASSERT_NE(fermata, result.marks.end());
    EXPECT_EQ(fermata->value, 25);
}

} // namespace
} // namespace notavio
