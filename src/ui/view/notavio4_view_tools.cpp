// The score view's tools and edit modes, which live in the palette set.

#include "base/settings/settings.h"
#include "model/score/score.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

namespace notavio {

void CNotavio4View::OnToolCommand(int command)
{
    CommitEdits();
    CPaletteSet& palette = PaletteSet();
    // A tool chosen with Shift held (the rests) ends the temporary nudge, and starts it again with the new tool.
    const bool nudging = palette.HasMode(EditMode::TemporaryNudge);
    if (nudging)
        palette.IsTemporaryNudge(false);
    palette.SelectTool(command);
    setFocus();
    palette.SetMode(EditMode::Insert);
    if (nudging) {
        palette.RememberTools();
        palette.ClearSelection(true);
        palette.SetModeFlags(kEditModeField, static_cast<std::uint32_t>(EditMode::Nudge) |
                                                 static_cast<std::uint32_t>(EditMode::TemporaryNudge));
    }
    RefreshCursor(false);
}

void CNotavio4View::SetEditMode(EditMode mode)
{
    PaletteSet().SetMode(mode);
    RefreshCursor(false);
    GetDocument().UpdateAllViews();
}

void CNotavio4View::ToggleDeleteTool()
{
    CPaletteSet& palette = PaletteSet();
    if (!palette.HasMode(EditMode::Delete)) {
        SetEditMode(EditMode::Delete);
        return;
    }
    if (palette.GetCurrentTool() != Tool::None) {
        palette.RememberTools();
        palette.ClearSelection(true);
    } else {
        palette.RestoreTools();
    }
    RefreshCursor(false);
    GetDocument().UpdateAllViews();
}

void CNotavio4View::FlipStemDirection()
{
    if (m_engine->FlipStems()) {
        GetDocument().FinishEdit();
        return;
    }
    // Without selected stems, the notes to come get the other direction.
    PaletteSet().ToggleSwitch(EditMode::InvertStem);
    PaletteSet().ToggleSwitch(EditMode::StemDown);
    RefreshCursor(false);
    GetDocument().UpdateAllViews();
}

void CNotavio4View::ToggleHiddenSymbols()
{
    PaletteSet().ToggleSwitch(EditMode::HiddenSymbols);
    if (PaletteSet().HasMode(EditMode::HiddenSymbols) && AppSettings().Get(setting::kShowHiddenSymbolsHint)) {
        QMessageBox hint(QMessageBox::Information, QApplication::applicationDisplayName(),
                         "HINTS\n\nHidden symbols are drawn in grey while this view is on. Click one without a tool "
                         "to show it again, or click a symbol to hide it.",
                         QMessageBox::Ok, this);
        auto* dontShow = new QCheckBox("Do not display this dialog box in the future", &hint);
        hint.setCheckBox(dontShow);
        hint.exec();
        AppSettings().Set(setting::kShowHiddenSymbolsHint, !dontShow->isChecked());
    }
    RefreshCursor(false);
    GetScore().TouchLayout();
    GetDocument().UpdateAllViews();
}

void CNotavio4View::ChooseToolByKey(Tool tool)
{
    CPaletteSet& palette = PaletteSet();
    if (palette.GetCurrentTool() != tool) {
        palette.ClearSelection(true);
        palette.SelectTool(static_cast<int>(tool));
        palette.SetMode(EditMode::Insert);
    } else if (palette.HasMode(EditMode::Insert) || palette.HasMode(EditMode::Delete)) {
        constexpr auto insertOrDelete =
            static_cast<std::uint32_t>(EditMode::Insert) | static_cast<std::uint32_t>(EditMode::Delete);
        palette.SetModeFlags(insertOrDelete, palette.GetModeFlags() ^ insertOrDelete);
    } else {
        palette.SetMode(EditMode::Insert);
    }
    RefreshCursor(false);
}

void CNotavio4View::CycleBeamTool()
{
    CPaletteSet& palette = PaletteSet();
    if (palette.FindSelectedInRange(Tool::NoteEighth, Tool::Note128th) == Tool::None)
        return;
    Tool next = Tool::RightBeam;
    if (palette.IsCurrent(Tool::RightBeam))
        next = Tool::MiddleBeam;
    else if (palette.IsCurrent(Tool::MiddleBeam))
        next = Tool::LeftBeam;
    palette.SelectTool(static_cast<int>(next));
    RefreshCursor(false);
}

void CNotavio4View::ToggleClusterTool()
{
    CPaletteSet& palette = PaletteSet();
    if (palette.FindSelectedInRange(Tool::NoteDoubleWhole, Tool::Cluster) != Tool::None &&
        palette.IsCurrent(Tool::Cluster))
        palette.SelectTool(static_cast<int>(palette.GetLastDurationTool()));
    else
        palette.SelectTool(static_cast<int>(Tool::Cluster));
    RefreshCursor(false);
    GetDocument().UpdateAllViews();
}

void CNotavio4View::RefreshCursor(bool override)
{
    PaletteSet().RefreshToolCursor(override, false, false);
    ShowToolCursor();
}

void CNotavio4View::RefreshCursorHand(bool pressed)
{
    PaletteSet().RefreshToolCursor(false, false, pressed);
    ShowToolCursor();
}

void CNotavio4View::ShowToolCursor()
{
    if (!IsImagePane())
        setCursor(PaletteSet().GetCursor());
}

} // namespace notavio
