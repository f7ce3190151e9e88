// The running program: it connects the settings to their storage, makes the main window, lets every feature plug in,
// and carries out command lines.

#pragma once

#include <QStringList>
#include <QTimer>

#include <memory>

namespace notavio {

class CMainFrame;

class CNotavio4App : public QObject {
public:
    CNotavio4App();
    ~CNotavio4App() override;

    CMainFrame& GetMainFrame() const { return *m_mainFrame; }

    // Shows the window, then offers work that was left by a crash and carries out the command line: files to open,
    // "-r" for Recognize and "-s" for Acquire.
    void Start(const QStringList& arguments);
    void OnSecondStart(const QStringList& arguments);

private:
    void RunPendingArguments();

    std::unique_ptr<CMainFrame> m_mainFrame;
    QStringList m_pendingArguments;
    QTimer m_pendingTimer;
};

} // namespace notavio
