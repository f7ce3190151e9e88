#include "ui/framework/frame_area.h"

#include "ui/framework/theme.h"

#include <QChildEvent>
#include <QTabBar>

namespace notavio {

CFrameArea::CFrameArea(QWidget* parent) : QMdiArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackground(GetDeskColor());
    setDocumentMode(true);
    setTabsClosable(true);
    setTabsMovable(true);
    setViewMode(TabbedView);
}

// The area makes a new tab bar each time it returns to tabs.
void CFrameArea::childEvent(QChildEvent* event)
{
    QMdiArea::childEvent(event);
    auto* tabs = event->polished() ? qobject_cast<QTabBar*>(event->child()) : nullptr;
    if (!tabs || !tabs->styleSheet().isEmpty())
        return;
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    SetThemedStyle(*tabs, R"(
        QTabBar { background: shade(6); }
        QTabBar::tab { background: shade(6); color: shade(70); border: none; border-top: 2px solid transparent;
                       border-right: 1px solid shade(14); padding: 6px 8px 7px 12px; }
        QTabBar::tab:hover { background: shade(3); }
        QTabBar::tab:selected { background: shade(0); color: shade(100); border-top-color: palette(highlight); }
        QTabBar::close-button { image: url(:/icons/close.svg); border-radius: 4px; }
        QTabBar::close-button:hover { background: shade(14); })");
}

void CFrameArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        setBackground(GetDeskColor());
    QMdiArea::changeEvent(event);
}

} // namespace notavio
