#include "ui/view/expression_command.h"

#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/symbols/simple_measure_chunk.h"
#include "ui/dialogs/expression_dlg.h"
#include "ui/framework/conversions.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {
namespace {

// The text chosen, or nothing.
std::optional<std::string> AskForText(CNotavio4View& view, const std::string& current)
{
    CExpressionDlg dialog(&view);
    dialog.SetExpressionText(ToQString(current));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const std::string text = dialog.GetExpressionText().trimmed().toStdString();
    if (text.empty())
        return {};
    return text;
}

void Finish(CUndoTransaction& transaction, CMeasure& measure, CExpressionChunk& expression, const std::string& text)
{
    if (!measure.IsVisible())
        measure.Show(transaction, true);
    if (expression.GetText() != text)
        expression.ChangeUncommonName(transaction, text);
}

} // namespace

bool InsertExpression(CNotavio4View& view, CMeasure& measure, int x)
{
    const std::optional<std::string> text = AskForText(view, {});
    if (!text)
        return false;
    CNotavio4Doc& document = view.GetDocument();
    {
        CUndoTransaction& transaction = document.GetTransaction();
        const CUndoGroup group(transaction, "Insert expression");
        if (CExpressionChunk* expression = CExpressionChunk::Create(transaction, measure, x))
            Finish(transaction, measure, *expression, *text);
    }
    document.FinishEdit();
    return true;
}

bool ChangeExpression(CNotavio4View& view, CExpressionChunk& expression)
{
    const std::optional<std::string> text = AskForText(view, expression.GetText());
    if (!text || *text == expression.GetText())
        return text.has_value();
    CNotavio4Doc& document = view.GetDocument();
    {
        CUndoTransaction& transaction = document.GetTransaction();
        const CUndoGroup group(transaction, "Change expression");
        Finish(transaction, *expression.GetMeasure(), expression, *text);
    }
    document.FinishEdit();
    return true;
}

} // namespace notavio
