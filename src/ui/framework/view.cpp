#include "ui/framework/view.h"

#include "ui/framework/child_frame.h"
#include "ui/framework/document.h"

#include <QEvent>

namespace notavio {
namespace {

bool MayReadDocument(const QEvent& event)
{
    const QEvent::Type type = event.type();
    return event.isInputEvent() || type == QEvent::Timer || type == QEvent::Leave || type == QEvent::ToolTip ||
           type == QEvent::InputMethod || type == QEvent::InputMethodQuery;
}

} // namespace

CView::CView(CDocument& document) : m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    document.m_views.push_back(this);
}

CView::~CView()
{
    std::erase(m_document.m_views, this);
}

CChildFrame* CView::GetFrame() const
{
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* frame = dynamic_cast<CChildFrame*>(parent))
            return frame;
    return nullptr;
}

void CView::InitialUpdate()
{
    if (!std::exchange(m_initialised, true))
        OnInitialUpdate();
}

bool CView::event(QEvent* event)
{
    if (m_document.IsBusy() && MayReadDocument(*event))
        return true;
    if (event->type() == QEvent::FocusIn && GetFrame())
        GetFrame()->SetActiveView(this);
    return QWidget::event(event);
}

} // namespace notavio
