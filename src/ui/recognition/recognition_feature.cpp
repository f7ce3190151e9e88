#include "ui/recognition/recognition_feature.h"

#include "base/settings/settings.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "recognition/page/recog_options.h"
#include "recognition/run/recog_score.h"
#include "recognition/run/recog_session.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/framework/progress_dlg.h"
#include "ui/framework/workspace.h"
#include "ui/recognition/recognition_dlg.h"
#include "ui/recognition/system_report_dlg.h"
#include "ui/view/notavio4_doc.h"

#include <QApplication>

namespace notavio {
namespace {

constexpr const char* kPageFileExtensions[] = {".tif", ".tiff", ".bmp", ".pdf"};

// The report comes once the score stands in its window, unless the user has turned it off.
void ReportSystemsLater(const TRecogSystemStats& stats)
{
    if (!AppSettings().Get(setting::kShowSystemReport))
        return;
    const auto report = [stats] { ShowSystemReport(stats, GetDialogParent()); };
    QMetaObject::invokeMethod(qApp, report, Qt::QueuedConnection);
}

void RecognizeIntoWorkspace(CWorkspace& workspace)
{
    const TDocumentResult document = ChooseAndRecognizePages();
    if (!document) {
        ReportFailure(document.Error());
        return;
    }
    workspace.AddDocument(*document);
}

} // namespace

void AddRecognitionFeature(CWorkspace& workspace)
{
    workspace.Commands()
        .Add<CWorkspace>({.id = "file.recognize",
                          .text = "&Recognize...",
                          .menu = "File:10",
                          .keys = "Ctrl+R",
                          .icon = "recognize",
                          .toolBar = "Main:5",
                          .tip = "Recognize printed music from page images",
                          .task = 10})
        .Run(RecognizeIntoWorkspace);

    QStringList extensions;
    for (const char* extension : kPageFileExtensions)
        extensions.append(extension);
    workspace.FileTypes().AddReader(
        {"Page images to recognize", extensions, [](const auto& path) { return ChooseAndRecognizePages(path); }});
}

TDocumentResult ChooseAndRecognizePages(const std::filesystem::path& firstFile)
{
    CRecognitionDlg dialog(GetDialogParent());
    if (!firstFile.empty())
        dialog.AddFile(firstFile);
    if (dialog.exec() != QDialog::Accepted)
        return TError::Cancelled();
    return RecognizeDocumentPages(dialog.GetPages());
}

TDocumentResult RecognizeDocumentPages(const CRecogList& pages)
{
    const TRecogOptions options = ReadRecogOptions(AppSettings());
    const int workerCount = std::min(DefaultWorkerCount(), std::max(1, pages.GetCount()));
    auto document = std::make_shared<CNotavio4Doc>();
    CMultithreadProgressDlg dialog("Recognizing the pages...", workerCount, pages.GetCount());
    CRecogSession session(pages, options, WindowPrompts(), dialog);

    TRecogSystemStats stats;
    const CStatus status = dialog.RunWithProgress([&](IProgress& progress) -> CStatus {
        TRecogResult result = session.Run();
        if (result.cancelled || progress.IsCancelled())
            return TError::Cancelled();
        if (result.pages.empty())
            return TError{"No page could be recognized."};
        stats = result.stats;
        progress.SetText("Building the score...");
        CScoreDocument& model = document->GetModel();
        model.SetScore(MergeIntoScore(result, model, options, progress));
        model.FlushChanges();
        return {};
    });
    if (!status)
        return status.Error();

    document->SetTitle(ToQString(pages.GetPartName(0)));
    document->SetModified(true);
    ReportSystemsLater(stats);
    return {document};
}

} // namespace notavio
