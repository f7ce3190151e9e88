#include "ui/view/structure_commands.h"

#include "base/settings/settings.h"
#include "editing/bracket_model.h"
#include "editing/format_score.h"
#include "editing/unify_score.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_transaction.h"
#include "model/symbols/barline_chunk.h"
#include "ui/dialogs/bracket_dlg.h"
#include "ui/dialogs/structure_dlgs.h"
#include "ui/dialogs/unify_score_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

void AddEmptyPages(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = engine.GetPageOwner();
    const CScorePage* page = engine.GetPage();
    const CScoreLine* line = engine.GetLine();
    if (!engine.EnsureResolved() || !part || !page || !line)
        return;
    // By default one more page like this one.
    CAddEmptyPagesDlg dialog(page->GetLineCount(), line->GetBarCount(), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CNotavio4Doc& document = view.GetDocument();
    {
        const CUndoGroup group(document.GetTransaction(), "Add empty pages");
        AddEmptyLines(document.GetTransaction(), *part, dialog.GetLineCount(), dialog.GetBarsPerLine());
    }
    document.FinishEdit();
}

bool EditEndingNumbers(CNotavio4View& view, CBarlineChunk& barline)
{
    CAltEndRepDlg dialog(barline.GetEndingMask(), &view);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CNotavio4Doc& document = view.GetDocument();
    {
        const CUndoGroup group(document.GetTransaction(), "Insert alt repeat");
        barline.SetAltRepeatNum(document.GetTransaction(), dialog.GetMask());
    }
    document.FinishEdit();
    return true;
}

void EditBracketing(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = engine.GetPageOwner();
    if (!engine.EnsureResolved() || !part)
        return;
    CBracketModel model(*part);
    CBracketDlg dialog(model, &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CNotavio4Doc& document = view.GetDocument();
    {
        const CUndoGroup group(document.GetTransaction(), "Change bracketing");
        model.Apply(document.GetTransaction());
    }
    document.FinishEdit();
}

void RunUnifyScore(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = engine.GetPageOwner();
    const CScoreLine* line = engine.GetLine();
    if (!engine.EnsureResolved() || !part)
        return;
    CUnifyScoreDlg dialog({.noLaunch = !AppSettings().Get(setting::kUnifyAfterRecognition)}, &view);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const TUnifyChoices choices = dialog.GetChoices();
    // The choice about recognition is kept even when nothing else is.
    AppSettings().Set(setting::kUnifyAfterRecognition, !choices.noLaunch);
    if (!accepted)
        return;
    const TUnifyRequest request{
        .keys = choices.keys,
        .keyBasis = choices.keyBasis,
        .times = choices.times,
        .clefs = choices.clefs,
        .parseClefChanges = choices.parse,
        .spacing = choices.spacing,
        .spacingModel = choices.spacingBasis == SpacingBasis::ActiveSystem && line ? line->GetFirstBar() : nullptr};
    CNotavio4Doc& document = view.GetDocument();
    document.RunEditJob("Unify Score", [&](IProgress& progress) {
        return notavio::UnifyScore(document.GetTransaction(), *part, request, progress);
    });
    document.FinishEdit();
}

void AddStructureCommands(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.unify", "&Unify Signatures...", "Edit:70"}).Run(&RunUnifyScore);
    commands.Add<CNotavio4View>({"edit.bracketing", "&Bracketing...", "Edit:70", "Ctrl+B"}).Run(&EditBracketing);
    commands.Add<CNotavio4View>({"edit.add-empty-pages", "Add &empty pages...", "Edit:70"}).Run(&AddEmptyPages);
}

} // namespace notavio
