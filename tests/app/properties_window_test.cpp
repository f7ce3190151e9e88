#include "base/settings/settings.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/simple_measure_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/time_signature_chunk.h"
#include "tests/support/score_window.h"
#include "tests/support/test_score.h"
#include "ui/dialogs/dyna_chunk_prop_dlg.h"
#include "ui/dialogs/expression_dlg.h"
#include "ui/dialogs/stem_prop_dlg.h"
#include "ui/dialogs/symbol_property_dlgs.h"
#include "ui/view/properties_command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

namespace notavio {
namespace {

class PropertiesWindow : public CScoreWindowTest {
protected:
    static CMeasure& MeasureAt(int bar) { return *Score().GetPart(0)->GetSystemManager().GetMeasure(bar, 0); }

    template <class Build>
    static void Edit(Build build)
    {
        {
            const CUndoGroup group(Doc().GetTransaction(), "Setup");
            build(Doc().GetTransaction());
        }
        Doc().FinishEdit();
    }

    // As the view does when its selection changes.
    static void Select(CScoreObject& object)
    {
        object.Select();
        Workspace().Commands().ScheduleUpdate();
    }

    static void OpenProperties() { Key(Qt::Key_Return, Qt::AltModifier); }
};

TEST_F(PropertiesWindow, KeySignatureOfTheSelection)
{
    CKeySignatureChunk* key = nullptr;
    Edit([&](CUndoTransaction& transaction) {
        key = CKeySignatureChunk::Create(transaction, MeasureAt(0), TKeySignature::FromFifths(-1));
    });
    Select(*key);
    user.Expect<CKeySignaturePropertiesDlg>([](CKeySignaturePropertiesDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>()->currentText(), "1b");
        dialog.findChild<QComboBox*>()->setCurrentText("2#");
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(MeasureAt(0).GetKeySignature()->GetFifths(), 2);
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Properties");
}

TEST_F(PropertiesWindow, NothingSelectedAsksForASelection)
{
    user.ExpectMessage("Please select a symbol first.");
    Command("edit.properties");
}

TEST_F(PropertiesWindow, ABadTimeSignatureIsRefused)
{
    Edit([&](CUndoTransaction& transaction) {
        CTimeSignatureChunk::Create(transaction, *MeasureAt(0).GetSystem(), {4, 4});
    });
    Select(*MeasureAt(0).GetTimeSignature());
    user.Expect<CTimeSignaturePropertiesDlg>([this](CTimeSignaturePropertiesDlg& dialog) {
        auto* text = dialog.findChild<QComboBox*>();
        EXPECT_EQ(text->currentText(), "4/4");
        text->setCurrentText("6/9");
        user.ExpectMessage("time signature");
        ClickButton(dialog, "OK");
        QTest::qWait(50);
        ASSERT_TRUE(dialog.isVisible());
        text->setCurrentText(" 6/8 ");
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(MeasureAt(0).GetTimeSignature()->GetValue(), (TTimeSignature{6, 8, true}));
}

TEST_F(PropertiesWindow, DecrescendoDefaultsKeepSoftAndLoudApart)
{
    CHairpinChunkData* hairpin = nullptr;
    Edit([&](CUndoTransaction& transaction) {
        CStaffTextReader(transaction, *MeasureAt(0).GetStaff()).Read("c4 d4 e4 f4");
        const auto events = MeasureAt(0).GetVerticalEvents();
        hairpin = CHairpinChunkData::Create(transaction, MeasureAt(0), events.front()->GetPosition(), MeasureAt(0),
                                            events.back()->GetPosition(), DynamicsChange::Decrescendo);
        hairpin->ChangeVelocities(transaction, 100, 40);
    });
    Select(*hairpin);
    user.Expect<CDynaChunkPropDlg>([](CDynaChunkPropDlg& dialog) {
        const auto sliders = dialog.findChildren<QSlider*>();
        EXPECT_EQ(sliders.at(0)->value(), 100);
        EXPECT_EQ(sliders.at(1)->value(), 40);
        sliders.at(1)->setValue(110); // the end of a decrescendo cannot pass its start
        EXPECT_EQ(sliders.at(0)->value(), 110);
        sliders.at(0)->setValue(95);
        EXPECT_EQ(sliders.at(1)->value(), 95);
        sliders.at(1)->setValue(45);
        for (auto* box : dialog.findChildren<QCheckBox*>())
            if (box->text().contains("future files"))
                box->setChecked(true);
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(hairpin->GetVelocities(), (TBeginEnd{95, 45}));
    EXPECT_EQ(AppSettings().Get(setting::kHairpinSoftVelocity), 45);
    EXPECT_EQ(AppSettings().Get(setting::kHairpinLoudVelocity), 95);
}

TEST_F(PropertiesWindow, BarlineChoicesAndSplittingTheLine)
{
    CBarlineChunk& barline = *MeasureAt(2).GetSystem()->GetStartBarline();
    ASSERT_FALSE(barline.FindLineStart());
    Select(barline);
    ASSERT_EQ(FindPropertiesTarget(Score()), &barline);
    user.Expect<CBarlinePropertiesDlg>([](CBarlinePropertiesDlg& dialog) {
        const auto combos = dialog.findChildren<QComboBox*>();
        EXPECT_FALSE(combos.at(2)->isEnabled()); // a plain barline repeats nothing
        combos.at(0)->setCurrentIndex(1);
        for (auto* box : dialog.findChildren<QCheckBox*>())
            box->setChecked(true);
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(barline.GetRightBar()->GetParam(BarParam::Playback), 0);
    EXPECT_EQ(barline.GetParam(BarlineParam::Hidden), 1);
    EXPECT_TRUE(barline.FindLineStart());
    Command("edit.undo");
    EXPECT_EQ(barline.GetParam(BarlineParam::Hidden), 0);
    EXPECT_FALSE(barline.FindLineStart());
}

TEST_F(PropertiesWindow, ANoteTakesItsValueAndTheTenutoAmount)
{
    CStemChunk* stem = nullptr;
    Edit([&](CUndoTransaction& transaction) {
        CStaffTextReader(transaction, *MeasureAt(0).GetStaff()).Read("c4 d4");
        stem = MeasureAt(0).GetVerticalEvents().front()->GetStems().front();
        stem->ChangeArticulation(transaction, Articulation::Tenuto, true);
    });
    Select(*stem->GetFirstNote());
    user.Expect<CStemPropDlg>([](CStemPropDlg& dialog) {
        dialog.findChild<QComboBox*>("duration")->setCurrentIndex(4);
        dialog.findChild<QSlider*>()->setValue(130);
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(stem->GetValue(), NoteValue::Eighth);
    EXPECT_EQ(stem->GetAttribute(DurationAttribute::TenutoAmount), 30);
    Command("edit.undo");
    EXPECT_EQ(stem->GetValue(), NoteValue::Quarter);
}

TEST_F(PropertiesWindow, AnExpressionTakesTheChosenTerm)
{
    CExpressionChunk* expression = nullptr;
    Edit([&](CUndoTransaction& transaction) {
        expression = CExpressionChunk::Create(transaction, MeasureAt(1), 4000, "dolce");
    });
    Select(*expression);
    const int steps = Doc().GetModel().GetUndoManager().GetUndoCount();
    user.Expect<CExpressionDlg>([](CExpressionDlg& dialog) {
        EXPECT_EQ(dialog.GetExpressionText(), "dolce");
        dialog.findChild<QComboBox*>()->setEditText("   ");
        ClickButton(dialog, "OK");
    });
    OpenProperties();
    EXPECT_EQ(expression->GetText(), "dolce");
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoCount(), steps);

    user.Expect<CExpressionDlg>([](CExpressionDlg& dialog) {
        dialog.findChild<QComboBox*>()->setEditText("cantabile");
        EXPECT_EQ(dialog.GetMeaning(), "In a singing style.");
        ClickButton(dialog, "OK");
    });
    Command("edit.properties");
    EXPECT_EQ(expression->GetText(), "cantabile");
    EXPECT_EQ(Doc().GetModel().GetUndoManager().GetUndoTitles().front(), "Change expression");
}

} // namespace
} // namespace notavio
