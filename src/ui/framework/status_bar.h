// The main window's status bar: command tips on the left, and on the right panes that the active view fills.

#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace notavio {

enum class StatusPane { Position, Part, Page, PageDescription, ViewMode, Zoom };

class CQxStatusBar : public QStatusBar {
public:
    CQxStatusBar();

    // A pane without text is hidden.
    void SetPaneText(StatusPane pane, const QString& text);
    QString GetPaneText(StatusPane pane) const;
    void ClearPanes();

private:
    std::array<QLabel*, static_cast<int>(StatusPane::Zoom) + 1> m_panes{};
};

} // namespace notavio
