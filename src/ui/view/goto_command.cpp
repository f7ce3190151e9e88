#include "ui/view/goto_command.h"

#include "model/layout/score_line.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "ui/dialogs/goto_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

void GoToDialog(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = engine.GetPageOwner();
    if (!engine.EnsureResolved() || !part)
        return;
    const CSystemManager& grid = part->GetSystemManager();
    const CScoreLine* line = engine.GetLine();
    const int lineBar =
        line && !line->GetBars().empty() ? line->GetBars().front().bar->GetNumber() : grid.GetFirstBarNumber();
    CGotoDlg dialog(&view);
    dialog.SetRange(CGotoDlg::Part, 1, engine.GetPartCount(), engine.GetPageOwnerIndex() + 1);
    dialog.SetRange(CGotoDlg::Page, 1, view.GetScore().GetPageCount(), engine.GetPageIndex() + 1);
    dialog.SetRange(CGotoDlg::Bar, grid.GetFirstBarNumber(), grid.GetLastBarNumber(), lineBar);
    if (dialog.exec() != QDialog::Accepted)
        return;

    CPagePosition* target = &engine;
    if (dialog.OpensInNewView()) {
        Workspace().AddFrame(view.GetDocument().CreateFrame());
        if (auto* opened = dynamic_cast<CNotavio4View*>(Workspace().GetActiveView()))
            target = &opened->GetEngine();
    }
    constexpr GoToKind kKinds[] = {GoToKind::Part, GoToKind::Page, GoToKind::Bar};
    const CGotoDlg::Kind kind = CGotoDlg::GetKind();
    target->GoTo(kKinds[kind], dialog.GetValue(kind));
}

void AddGoToCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"view.goto", "&Go To...", "View:20", "Ctrl+G"}).Run(&GoToDialog);
}

} // namespace notavio
