#include "ui/framework/workspace.h"

#include "base/files.h"
#include "base/settings/setting_table.h"
#include "base/text.h"
#include "ui/framework/child_frame.h"
#include "ui/framework/conversions.h"
#include "ui/framework/document.h"
#include "ui/framework/frame_area.h"
#include "ui/framework/messages.h"
#include "ui/framework/status_bar.h"
#include "ui/framework/view.h"

#include <QMainWindow>

namespace notavio {
namespace {

namespace fs = std::filesystem;

CWorkspace* g_workspace = nullptr;

bool IsSameFile(const fs::path& first, const fs::path& second)
{
    std::error_code ignored;
    return first == second || fs::equivalent(first, second, ignored);
}

} // namespace

CWorkspace& Workspace()
{
    return *g_workspace;
}

CWorkspace::CWorkspace(QMainWindow& window)
    : m_window(window),
      m_frameArea(new CFrameArea(&window)),
      m_statusBar(new CQxStatusBar),
      m_commands([this] { return GetRoute(); })
{
    g_workspace = this;
    window.setStatusBar(m_statusBar);
    connect(m_frameArea, &QMdiArea::subWindowActivated, this, &CWorkspace::UpdateActiveView);
    AppProperties().AddObserver(*this);
}

CWorkspace::~CWorkspace()
{
    AppProperties().RemoveObserver(*this);
    for (CChildFrame* frame : GetFrames())
        frame->CloseUnasked();
    m_frameArea->disconnect(this);
    qDeleteAll(m_frameArea->findChildren<QMdiSubWindow*>());
    g_workspace = nullptr;
}

QString CWorkspace::MakeUntitledName() const
{
    const auto documents = GetDocuments();
    QString name = "Untitled";
    for (int number = 2; std::ranges::find(documents, name, &CDocument::GetTitle) != documents.end(); ++number)
        name = QString("Untitled %1").arg(number);
    return name;
}

CDocument& CWorkspace::AddDocument(const std::shared_ptr<CDocument>& document)
{
    if (document->GetTitle().isEmpty())
        document->SetTitle(MakeUntitledName());
    connect(document.get(), &CDocument::StateChanged, &m_commands, &CCommandTable::ScheduleUpdate);
    emit DocumentAdded(document.get());
    AddFrame(document->CreateFrame());
    return *document;
}

void CWorkspace::AddFrame(CChildFrame* frame)
{
    m_frameArea->addSubWindow(frame);
    frame->resize(m_frameArea->size() * 0.75);
    frame->show();
    for (CView* view : frame->GetViews())
        view->InitialUpdate();
    ActivateFrame(*frame);
}

CDocument* CWorkspace::OpenDocumentFile(const fs::path& givenPath)
{
    std::error_code ignored;
    const fs::path path = fs::absolute(givenPath, ignored).lexically_normal();
    for (CChildFrame* frame : GetFrames()) {
        if (!path.empty() && IsSameFile(frame->GetDocument().GetPath(), path)) {
            ActivateFrame(*frame);
            return &frame->GetDocument();
        }
    }

    const TFileReader* reader = m_fileTypes.FindReader(path);
    const TDocumentResult document = !fs::exists(path, ignored) ? ReadError(path, "there is no such file")
                                     : !reader ? ReadError(path, "Notavio does not know this type of file")
                                               : reader->open(path);
    if (!document) {
        ReportFailure(document.Error());
        return nullptr;
    }
    if ((*document)->GetTitle().isEmpty())
        (*document)->SetTitle(PathToQString(path.stem()));
    AddToRecentFileList(path);
    return &AddDocument(*document);
}

bool CWorkspace::CloseAll()
{
    for (CDocument* document : GetDocuments()) {
        if (document->IsBusy())
            return false;
        if (document->IsModified())
            ActivateFrame(*GetFrames(document).front());
        if (!document->SaveModified())
            return false;
    }
    for (CChildFrame* frame : GetFrames())
        frame->CloseUnasked();
    return true;
}

std::vector<CChildFrame*> CWorkspace::GetFrames(const CDocument* document) const
{
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_frameArea->subWindowList()) {
        auto* frame = dynamic_cast<CChildFrame*>(window);
        if (frame && !frame->IsClosed() && (!document || &frame->GetDocument() == document))
            frames.push_back(frame);
    }
    return frames;
}

std::vector<CDocument*> CWorkspace::GetDocuments() const
{
    std::vector<CDocument*> documents;
    for (CChildFrame* frame : GetFrames())
        if (std::ranges::find(documents, &frame->GetDocument()) == documents.end())
            documents.push_back(&frame->GetDocument());
    return documents;
}

CChildFrame* CWorkspace::GetActiveFrame() const
{
    // Unlike the active subwindow, the current one stays while a dialog or a palette has the focus.
    auto* frame = dynamic_cast<CChildFrame*>(m_frameArea->currentSubWindow());
    if (frame && !frame->IsClosed())
        return frame;
    const auto frames = GetFrames();
    return frames.empty() ? nullptr : frames.back();
}

CDocument* CWorkspace::GetActiveDocument() const
{
    const CChildFrame* frame = GetActiveFrame();
    return frame ? &frame->GetDocument() : nullptr;
}

CView* CWorkspace::GetActiveView() const
{
    return dynamic_cast<CView*>(m_activeView.data());
}

void CWorkspace::ActivateFrame(CChildFrame& frame)
{
    m_frameArea->setActiveSubWindow(&frame);
    UpdateActiveView();
    if (CView* view = frame.GetActiveView())
        view->setFocus();
}

void CWorkspace::UpdateActiveView()
{
    const CChildFrame* frame = GetActiveFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    CView* previous = GetActiveView();
    if (view == previous || (view && !view->IsInitialised()))
        return;

    m_activeView = view;
    if (previous)
        previous->OnActivateView(false);
    m_statusBar->ClearPanes();
    if (view)
        view->OnActivateView(true);
    emit ActiveViewChanged(view);
    m_commands.Update();
}

TCommandRoute CWorkspace::GetRoute()
{
    CView* view = GetActiveView();
    if (!view)
        return {{this}};
    return {{view, view->GetFrame(), &view->GetDocument(), this}, view->GetDocument().IsBusy()};
}

std::vector<fs::path> CWorkspace::GetRecentFiles() const
{
    std::vector<fs::path> paths;
    const std::string list = AppSettings().Get(setting::kRecentFiles);
    for (const std::string_view line : Split(list, '\n'))
        if (!line.empty() && std::ssize(paths) < kRecentFileCount)
            paths.emplace_back(line);
    return paths;
}

void CWorkspace::AddToRecentFileList(const fs::path& path)
{
    auto paths = GetRecentFiles();
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    std::string list;
    for (int index = 0; index < std::ssize(paths) && index < kRecentFileCount; ++index)
        list += paths[index].string() + '\n';
    AppSettings().Set(setting::kRecentFiles, list);
}

void CWorkspace::OnPropertyChanged(int id)
{
    QMetaObject::invokeMethod(this, [this, id] {
        emit SettingChanged(id);
        m_commands.ScheduleUpdate();
        if (!GetSettingInfo(id).place.IsHidden())
            for (CDocument* document : GetDocuments())
                document->UpdateAllViews();
    });
}

} // namespace notavio
