// What the user opens, changes and saves. A document lives as long as a frame shows it.

#pragma once

#include "base/result.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace notavio {

class CChildFrame;
class CHint;
class CView;
class IProgress;

class CDocument : public QObject, public std::enable_shared_from_this<CDocument> {
    Q_OBJECT

public:
    // The frame that the document first appears in.
    virtual CChildFrame* CreateFrame() = 0;

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    // Empty until the document is saved, or when it was imported. Setting it sets the title too.
    const std::filesystem::path& GetPath() const { return m_path; }
    void SetPath(const std::filesystem::path& path);

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModified(bool modified);

    const std::vector<CView*>& GetViews() const { return m_views; }

    // Tells every view but the sender what has changed; no hint means that anything may have.
    void UpdateAllViews(const CView* sender = nullptr, const CHint* hint = nullptr);

    // While a job works on the document nothing else may read it: its views neither paint it nor get events or hints,
    // and all commands are disabled.
    bool IsBusy() const { return m_busyCount > 0; }

    // Runs a job on a worker thread under a progress dialog, with the document busy, and updates the views.
    CStatus RunJob(const QString& text, const std::function<CStatus(IProgress&)>& job, bool cancellable = true);

    // These ask and report as needed, and return false when the user cancelled or the file could not be written.
    bool Save();
    bool SaveAs();
    bool SaveTo(const std::filesystem::path& path);
    bool SaveModified();

    // Asks for a name and writes a copy of the given type; the document keeps its own path and modified mark.
    // Returns the file written, or an empty path.
    std::filesystem::path Export(const QString& extension);

    // The document's path or title without an extension, for the name of a file made from it.
    std::filesystem::path ProposePath() const;

    // Lets every view finish what is being typed.
    void CommitEdits();

signals:
    // The title or the modified mark may have changed.
    void StateChanged();

    // A job is about to take the document; whatever else reads it, such as playback, has to stop.
    void AboutToBeBusy();

    // The last frame is closing. The document is still whole.
    void Closing();

private:
    friend class CBusyScope;
    friend class CView;

    QString m_title;
    std::filesystem::path m_path;
    bool m_modified = false;
    std::atomic<int> m_busyCount = 0;
    std::vector<CView*> m_views;
};

// Keeps a document busy for the length of a scope, for a job with a progress dialog of its own.
class CBusyScope {
public:
    explicit CBusyScope(CDocument& document);
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;
    ~CBusyScope();

private:
    CDocument& m_document;
};

} // namespace notavio
