#include "ui/view/print_commands.h"

#include "platform/canvas/score_printing.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/view/notavio4_doc.h"

#include <QPrintDialog>
#include <QPrinter>

namespace notavio {
namespace {

constexpr const char* kPrintingText = "Printing...";

} // namespace

void PrintWithDialog(CNotavio4Doc& document)
{
    document.CommitEdits();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.GetTitle());
    QPrintDialog dialog(&printer, GetDialogParent());
    dialog.setMinMax(1, CountPrintedPages(document.GetScore()));
    if (dialog.exec() != QDialog::Accepted)
        return;

    TPageRange pages;
    if (printer.printRange() == QPrinter::PageRange)
        pages = {printer.fromPage() - 1, printer.toPage() - 1};
    const auto print = [&](IProgress&) { return PrintScore(document.GetScore(), printer, pages); };
    ReportFailure(document.RunJob(kPrintingText, print, false));
}

void PrintToPdf(CNotavio4Doc& document)
{
    document.CommitEdits();
    const auto path = AskFileToWrite("Print to PDF", document.ProposePath(), {{"PDF files", {".pdf"}}});
    const auto print = [&](IProgress&) { return WriteScorePdf(document.GetScore(), path); };
    if (!path.empty())
        ReportFailure(document.RunJob(kPrintingText, print, false));
}

} // namespace notavio
