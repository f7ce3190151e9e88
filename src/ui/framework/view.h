// A window onto a document. Views own no data: they read the document and redraw when it sends a hint.

#pragma once

#include <QWidget>

namespace notavio {

class CChildFrame;
class CDocument;
class CHint;

class CView : public QWidget {
public:
    explicit CView(CDocument& document);
    ~CView() override;

    CDocument& GetDocument() const { return m_document; }
    CChildFrame* GetFrame() const;

    // The frame calls it once, when the view has its size. Hints arrive only from then on.
    void InitialUpdate();
    bool IsInitialised() const { return m_initialised; }

    // No hint means that anything may have changed.
    virtual void OnUpdate(const CHint*) { update(); }

    // The view became, or ceased to be, the one that commands go to and that fills the status bar.
    virtual void OnActivateView(bool /*active*/) {}

    // Finishes what is being typed, before the document is saved or closed.
    virtual void CommitEdits() {}

protected:
    virtual void OnInitialUpdate() { OnUpdate(nullptr); }

    bool event(QEvent* event) override;

private:
    CDocument& m_document;
    bool m_initialised = false;
};

} // namespace notavio
