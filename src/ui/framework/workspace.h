// The open documents with their frames, and what every feature plugs into: the commands, the file types and the status
// bar. There is one workspace while the main window exists. It is the last stop of every command.

#pragma once

#include "base/settings/properties.h"
#include "ui/framework/command_table.h"
#include "ui/framework/document.h"
#include "ui/framework/file_types.h"
#include "ui/framework/view.h"

#include <QPointer>

class QMainWindow;
class QMdiArea;

namespace notavio {

class CChildFrame;
class CQxStatusBar;

class CWorkspace : public QObject, private IPropertiesObserver {
    Q_OBJECT

public:
    static constexpr int kRecentFileCount = 4;

    // Gives the window its status bar. The caller puts the frame area into the window.
    explicit CWorkspace(QMainWindow& window);
    ~CWorkspace() override;

    QMainWindow& Window() const { return m_window; }
    QMdiArea& FrameArea() const { return *m_frameArea; }
    CQxStatusBar& StatusBar() const { return *m_statusBar; }
    CCommandTable& Commands() { return m_commands; }
    CFileTypes& FileTypes() { return m_fileTypes; }

    // Shows a document in its first frame. One without a title becomes "Untitled", "Untitled 2" and so on.
    CDocument& AddDocument(const std::shared_ptr<CDocument>& document);

    // Shows a further frame of a document.
    void AddFrame(CChildFrame* frame);

    // Opens a file by its extension, or brings it to the front when it is open. Reports a failure and returns null.
    CDocument* OpenDocumentFile(const std::filesystem::path& path);

    // Asks about every changed document, then closes all. Nothing is closed when the user cancels.
    bool CloseAll();

    // The open frames of one document or of all, oldest first.
    std::vector<CChildFrame*> GetFrames(const CDocument* document = nullptr) const;
    std::vector<CDocument*> GetDocuments() const;
    CChildFrame* GetActiveFrame() const;
    CDocument* GetActiveDocument() const;
    CView* GetActiveView() const;
    void ActivateFrame(CChildFrame& frame);

    // Frames call it when their active view has changed.
    void UpdateActiveView();

    // The newest first.
    std::vector<std::filesystem::path> GetRecentFiles() const;
    void AddToRecentFileList(const std::filesystem::path& path);

signals:
    void DocumentAdded(notavio::CDocument* document);

    // The view is null when the last frame has closed.
    void ActiveViewChanged(notavio::CView* view);

    // An application setting has changed. Always sent on the window's thread.
    void SettingChanged(int id);

private:
    void OnPropertyChanged(int id) override;
    TCommandRoute GetRoute();
    QString MakeUntitledName() const;

    QMainWindow& m_window;
    QMdiArea* m_frameArea;
    CQxStatusBar* m_statusBar;
    CCommandTable m_commands;
    CFileTypes m_fileTypes;
    QPointer<QWidget> m_activeView;
};

CWorkspace& Workspace();

} // namespace notavio
