#include "ui/framework/status_bar.h"

#include "ui/framework/theme.h"

#include <QLabel>

namespace notavio {

CQxStatusBar::CQxStatusBar()
{
    setSizeGripEnabled(false);
    SetThemedStyle(*this, R"(
        QStatusBar { background: shade(0); border-top: 1px solid shade(14); color: shade(75); min-height: 26px; }
        QStatusBar::item { border: none; }
        QLabel { color: shade(75); padding: 0 10px; })");
    for (QLabel*& pane : m_panes) {
        pane = new QLabel;
        pane->setTextFormat(Qt::PlainText);
        addPermanentWidget(pane);
    }
    ClearPanes();
}

void CQxStatusBar::SetPaneText(StatusPane pane, const QString& text)
{
    QLabel& label = *m_panes[static_cast<int>(pane)];
    label.setText(text);
    label.setVisible(!text.isEmpty());
}

QString CQxStatusBar::GetPaneText(StatusPane pane) const
{
    return m_panes[static_cast<int>(pane)]->text();
}

void CQxStatusBar::ClearPanes()
{
    for (QLabel* pane : m_panes) {
        pane->clear();
        pane->hide();
    }
}

} // namespace notavio
