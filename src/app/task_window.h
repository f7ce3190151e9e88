// What the main window shows while no document is open: the ways to begin, and the recent files.

#pragma once

#include <QWidget>

class QCheckBox;
class QVBoxLayout;

namespace notavio {

class CWorkspace;

class CTaskWindow : public QWidget {
public:
    explicit CTaskWindow(CWorkspace& workspace);

private:
    QLayout* MakeTasks();
    void Refresh();

    CWorkspace& m_workspace;
    QVBoxLayout* m_recentFiles;
    QCheckBox* m_showAtStart;
};

} // namespace notavio
