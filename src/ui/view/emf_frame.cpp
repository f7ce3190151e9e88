#include "ui/view/emf_frame.h"

#include "ui/framework/theme.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

CEMFSplitter::CEMFSplitter(CNotavio4Doc& document) : m_scorePane(new CNotavio4View(document, *this, Pane::Score))
{
    setChildrenCollapsible(false);
    setHandleWidth(4);
    SetThemedStyle(*this, "QSplitter::handle { background: shade(14); }");
    addWidget(m_scorePane);
    setFocusProxy(m_scorePane);
}

void CEMFSplitter::SplitPane(int scoreWidth)
{
    if (m_imagePane)
        return;
    m_imagePane = new CNotavio4View(m_scorePane->GetDocument(), *this, Pane::PageImages);
    m_imagePane->setFocusProxy(m_scorePane);
    addWidget(m_imagePane);
    m_imagePane->show();

    const int room = width() - handleWidth();
    const int first = scoreWidth > 0 ? std::min(scoreWidth, room - 1) : room / 2;
    setSizes({first, room - first});
    m_imagePane->InitialUpdate();
}

void CEMFSplitter::RemoveImagePane()
{
    delete std::exchange(m_imagePane, nullptr);
}

CEMFFrame::CEMFFrame(CNotavio4Doc& document) : CChildFrame(document, new CEMFSplitter(document)) {}

void CEMFFrame::SetActiveView(CView*)
{
    CChildFrame::SetActiveView(&GetSplitter().GetScorePane());
}

} // namespace notavio
