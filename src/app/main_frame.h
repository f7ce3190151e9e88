// The main window: menus, tool bars and status bar around the documents' frames, or around the task window while no
// document is open.

#pragma once

#include "ui/framework/workspace.h"

#include <QMainWindow>

class QStackedWidget;

namespace notavio {

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(const std::function<void(CWorkspace&)>& addFeatures);
    ~CMainFrame() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AddOwnCommands();
    void RestorePlacement();
    void UpdateContent();
    void UpdateTitle();
    void ShowAbout();

    std::unique_ptr<CWorkspace> m_workspace;
    QStackedWidget* m_content;
    QWidget* m_taskWindow = nullptr;
};

} // namespace notavio
