#include "ui/framework/child_frame.h"

#include "ui/framework/conversions.h"
#include "ui/framework/document.h"
#include "ui/framework/icons.h"
#include "ui/framework/view.h"
#include "ui/framework/workspace.h"

#include <QCloseEvent>
#include <QMenu>

namespace notavio {

CChildFrame::CChildFrame(CDocument& document, QWidget* content) : m_document(document.shared_from_this())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(LoadIcon("score"));
    setWidget(content);

    // Closing has its own command, and two actions with one shortcut cancel each other.
    for (QAction* action : systemMenu()->actions())
        action->setShortcuts(QList<QKeySequence>());
    connect(&document, &CDocument::StateChanged, this, &CChildFrame::UpdateTitle);
    UpdateTitle();
}

CChildFrame::~CChildFrame()
{
    // The views go first, while their document is still there.
    delete widget();
}

std::vector<CView*> CChildFrame::GetViews() const
{
    std::vector<CView*> views;
    for (CView* view : m_document->GetViews())
        if (isAncestorOf(view))
            views.push_back(view);
    return views;
}

CView* CChildFrame::GetActiveView() const
{
    if (auto* view = dynamic_cast<CView*>(m_activeView.data()))
        return view;
    const auto views = GetViews();
    return views.empty() ? nullptr : views.front();
}

void CChildFrame::SetActiveView(CView* view)
{
    m_activeView = view;
    Workspace().UpdateActiveView();
}

void CChildFrame::SetTitleSuffix(const QString& suffix)
{
    m_titleSuffix = suffix.isEmpty() ? QString() : " - " + suffix;
    UpdateTitle();
}

void CChildFrame::UpdateTitle()
{
    if (m_document->IsBusy())
        return;
    setWindowTitle(m_document->GetTitle() + "[*]" + m_titleSuffix);
    setWindowModified(m_document->IsModified());
}

void CChildFrame::CloseUnasked()
{
    m_asked = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    const bool isLast = Workspace().GetFrames(m_document.get()).size() == 1;
    if (m_document->IsBusy() || (isLast && !m_asked && !m_document->SaveModified()))
        return event->ignore();

    for (CView* view : GetViews())
        view->CommitEdits();
    if (isLast)
        emit m_document->Closing();
    m_closed = true;
    QMdiSubWindow::closeEvent(event);
    Workspace().UpdateActiveView();
}

} // namespace notavio
