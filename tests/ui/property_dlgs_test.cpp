#include "ui/dialogs/dyna_chunk_prop_dlg.h"
#include "ui/dialogs/symbol_property_dlgs.h"
#include "ui/dialogs/tempo_dlg.h"

#include "tests/support/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace notavio {
namespace {

QPushButton& Button(QWidget& dialog, const QString& text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return *button;
    throw std::runtime_error("no button");
}

TEST(TempoDlg, AnotherBeatKeepsTheSpeed)
{
    const std::pair<int, int> cases[] = {{3, 60}, {2, 80}, {0, 200}}; // half, dotted quarter, eighth (240 clamped)
    for (const auto& [item, expected] : cases) {
        CTempoDlg dialog({NoteValue::Quarter, 0, 120});
        dialog.findChild<QComboBox*>()->setCurrentIndex(item);
        EXPECT_EQ(dialog.GetTempo().beatsPerMinute, expected) << item;
    }
    CTempoDlg dialog({NoteValue::Half, 2, 500}); // no such beat in the list: a quarter at the most
    EXPECT_EQ(dialog.GetTempo(), (TTempo{NoteValue::Quarter, 0, 200}));
    dialog.findChild<QSpinBox*>()->setValue(37);
    EXPECT_EQ(dialog.findChild<QSlider*>()->value(), 4);
    dialog.findChild<QSlider*>()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.GetTempo().beatsPerMinute, 50);
}

TEST(DynaChunkPropDlg, DefaultsNoneAndTheOrderOfTheValues)
{
    const TTwoValueConfig config{.minimum = 10,
                                 .maximum = 127,
                                 .defaultFirst = 60,
                                 .defaultSecond = 90,
                                 .factoryFirst = 50,
                                 .factorySecond = 105,
                                 .firstNotAboveSecond = true,
                                 .hideNone = false};
    CDynaChunkPropDlg dialog(config, {70, 80, true, "  cresc. poco  "});
    const auto sliders = dialog.findChildren<QSlider*>();
    EXPECT_FALSE(sliders.at(1)->isEnabled()); // None is on
    sliders.at(0)->setValue(100);
    EXPECT_EQ(sliders.at(1)->value(), 100);
    Button(dialog, "Reset Defaults").click();
    EXPECT_EQ(dialog.GetValues().first, 100); // nothing shows until Back to default
    Button(dialog, "Back to default").click();
    EXPECT_EQ(dialog.GetValues().first, 50);
    EXPECT_EQ(dialog.GetValues().second, 105);
    EXPECT_TRUE(dialog.WasResetPressed());
    EXPECT_EQ(dialog.GetValues().uncommonName, "cresc. poco");
}

TEST(TupletPropertiesDlg, ValuesAndScopes)
{
    CTupletPropertiesDlg dialog(5, 4, true, false);
    EXPECT_TRUE(dialog.HidesNumber());
    dialog.findChildren<QComboBox*>().at(0)->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetNumberScope(), CTupletPropertiesDlg::HideScope::Others);
    EXPECT_EQ(dialog.GetSymbolScope(), CTupletPropertiesDlg::HideScope::ThisSymbol);
    EXPECT_EQ(dialog.GetDivision(), 5);
    EXPECT_EQ(dialog.GetValue(), 4);
}

} // namespace
} // namespace notavio
