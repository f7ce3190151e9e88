#include "ui/view/header_command.h"

#include "model/operations/score_operations.h"
#include "model/operations/undo_transaction.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "ui/dialogs/first_page_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

void EditScoreHeader(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CScore& score = view.GetScore();
    CPart* part = engine.GetPageOwner();
    if (!engine.EnsureResolved() || !part)
        return;
    const CETextStyleMgr& styles = score.GetTextStyles();
    CFirstPageDlg dialog({.title = ToQString(score.GetTitle()),
                          .composer = ToQString(score.GetComposer()),
                          .partName = ToQString(part->GetName()),
                          .titleOn = part->GetParam(PartParam::ShowTitle) != 0,
                          .composerOn = part->GetParam(PartParam::ShowComposer) != 0,
                          .titleStyle = styles.GetStyle(kTitleTextStyle),
                          .composerStyle = styles.GetStyle(kComposerTextStyle)},
                         &view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const THeader header = dialog.GetHeader();
    CNotavio4Doc& document = view.GetDocument();
    {
        CUndoTransaction& transaction = document.GetTransaction();
        const CUndoGroup group(transaction, "Change header");
        const TTitleAndComposer heading{header.title.toStdString(), header.composer.toStdString()};
        if (heading != score.GetTitleAndComposer())
            transaction.Do<COpScoreTitleComposer>(score, heading);
        if (header.partName.toStdString() != part->GetName())
            part->ChangeName(transaction, header.partName.toStdString());
        const std::pair<PartParam, bool> flags[] = {{PartParam::ShowTitle, header.titleOn},
                                                    {PartParam::ShowComposer, header.composerOn}};
        for (const auto& [param, on] : flags)
            if ((part->GetParam(param) != 0) != on)
                part->ChangeParam(transaction, param, on);
        CETextStyleMgr changed = styles;
        changed.SetStyle(kTitleTextStyle, header.titleStyle);
        changed.SetStyle(kComposerTextStyle, header.composerStyle);
        if (!(changed == styles))
            transaction.Do<COpScoreTextStylesChange>(score, changed);
    }
    document.FinishEdit();
}

void AddHeaderCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.score-header", "Score &Header...", "Edit:60"}).Run(&EditScoreHeader);
}

} // namespace notavio
