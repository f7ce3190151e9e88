#include "ui/view/text_styles_command.h"

#include "editing/text_style_edit.h"
#include "model/score/score.h"
#include "ui/dialogs/text_styles_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

int EditScoreTextStyles(CNotavio4View& view, int style, bool lock)
{
    CScore& score = view.GetScore();
    const CETextStyleMgr original = score.GetTextStyles();
    CTextStylesDlg dialog(original, "Let's make music!", &view);
    dialog.SetCurrentStyle(style);
    dialog.SetLocked(lock);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    const CTextStyleWorkingCopy& work = dialog.GetWorkingCopy();
    const int current = work.ToTableIndex(dialog.GetCurrentStyle(), original);
    CNotavio4Doc& document = view.GetDocument();
    ApplyTextStyleEdit(document.GetTransaction(), score, work.MakeTable(original), work.GetDeleted(), current);
    document.FinishEdit();
    return current;
}

void AddTextStylesCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.text-styles", "Te&xt Styles...", "Edit:60"}).Run([](CNotavio4View& view) {
        EditScoreTextStyles(view, 0, false);
    });
}

} // namespace notavio
