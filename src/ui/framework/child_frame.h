// One window of a document inside the main window, holding one or more views. Closing a document's last frame asks
// about unsaved changes and ends the document.

#pragma once

#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace notavio {

class CDocument;
class CView;

class CChildFrame : public QMdiSubWindow {
public:
    // The content is a view, or a widget with views in it.
    CChildFrame(CDocument& document, QWidget* content);
    ~CChildFrame() override;

    CDocument& GetDocument() const { return *m_document; }
    std::vector<CView*> GetViews() const;
    CView* GetActiveView() const;
    virtual void SetActiveView(CView* view);

    // The title becomes "<document> - <suffix>".
    void SetTitleSuffix(const QString& suffix);

    bool IsClosed() const { return m_closed; }

    // Closes without the question about unsaved changes, which the caller has asked.
    void CloseUnasked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();

    std::shared_ptr<CDocument> m_document;
    QPointer<QWidget> m_activeView;
    QString m_titleSuffix;
    bool m_asked = false;
    bool m_closed = false;
};

} // namespace notavio
