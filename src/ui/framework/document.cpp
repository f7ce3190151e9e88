#include "ui/framework/document.h"

#include "base/files.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/framework/progress_dlg.h"
#include "ui/framework/view.h"
#include "ui/framework/workspace.h"

namespace notavio {

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    emit StateChanged();
}

void CDocument::SetPath(const std::filesystem::path& path)
{
    m_path = path;
    SetTitle(PathToQString(path.filename()));
}

void CDocument::SetModified(bool modified)
{
    m_modified = modified;
    emit StateChanged();
}

void CDocument::UpdateAllViews(const CView* sender, const CHint* hint)
{
    if (IsBusy())
        return;
    for (CView* view : std::vector(m_views))
        if (view != sender && view->IsInitialised())
            view->OnUpdate(hint);
    emit StateChanged();
}

CStatus CDocument::RunJob(const QString& text, const std::function<CStatus(IProgress&)>& job, bool cancellable)
{
    const CBusyScope busy(*this);
    return CProgressDlg(text, cancellable).RunWithProgress(job);
}

void CDocument::CommitEdits()
{
    for (CView* view : std::vector(m_views))
        view->CommitEdits();
}

std::filesystem::path CDocument::ProposePath() const
{
    return m_path.empty() ? ToPath(QString(m_title).replace('/', '-'))
                          : std::filesystem::path(m_path).replace_extension();
}

bool CDocument::Save()
{
    const TFileWriter* writer = Workspace().FileTypes().FindWriter(*this, m_path);
    return writer && !writer->isExport ? SaveTo(m_path) : SaveAs();
}

bool CDocument::SaveAs()
{
    CommitEdits();
    const auto path = Workspace().FileTypes().AskSavePath(*this, ProposePath());
    return !path.empty() && SaveTo(path);
}

bool CDocument::SaveTo(const std::filesystem::path& path)
{
    CommitEdits();
    const TFileWriter* writer = Workspace().FileTypes().FindWriter(*this, path);
    if (!ReportFailure(writer ? writer->write(*this, path) : WriteError(path, "this type of file is unknown")))
        return false;
    if (writer->isExport)
        return true;
    SetPath(path);
    SetModified(false);
    Workspace().AddToRecentFileList(path);
    return true;
}

std::filesystem::path CDocument::Export(const QString& extension)
{
    CommitEdits();
    const auto path = Workspace().FileTypes().AskSavePath(*this, ProposePath(), extension);
    return !path.empty() && SaveTo(path) ? path : std::filesystem::path();
}

bool CDocument::SaveModified()
{
    CommitEdits();
    if (!IsModified())
        return true;
    const auto answer = ShowMessageBox("Save changes to " + m_title + "?", QMessageBox::Question,
                                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);

    // A copy in a foreign format does not hold the whole document, so it does not count as saving.
    return answer == QMessageBox::Discard || (answer == QMessageBox::Save && Save() && !IsModified());
}

CBusyScope::CBusyScope(CDocument& document) : m_document(document)
{
    if (!document.IsBusy())
        emit document.AboutToBeBusy();
    ++document.m_busyCount;
}

CBusyScope::~CBusyScope()
{
    if (--m_document.m_busyCount > 0)
        return;
    m_document.UpdateAllViews();
    for (CView* view : m_document.GetViews())
        view->update();
}

} // namespace notavio
