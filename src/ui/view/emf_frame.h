// The frame of a score. It holds the score view and, beside it for a recognised score, a second view that shows the
// scanned pages and follows the first.

#pragma once

#include "ui/framework/child_frame.h"

#include <QSplitter>

namespace notavio {

class CNotavio4Doc;
class CNotavio4View;

class CEMFSplitter : public QSplitter {
public:
    explicit CEMFSplitter(CNotavio4Doc& document);

    CNotavio4View& GetScorePane() const { return *m_scorePane; }
    // Null unless the frame is split.
    CNotavio4View* GetImagePane() const { return m_imagePane; }

    // Adds the page-image pane, leaving the score that many pixels; 0 is half the frame.
    void SplitPane(int scoreWidth = 0);
    void RemoveImagePane();

private:
    CNotavio4View* m_scorePane;
    CNotavio4View* m_imagePane = nullptr;
};

class CEMFFrame : public CChildFrame {
public:
    explicit CEMFFrame(CNotavio4Doc& document);

    CEMFSplitter& GetSplitter() const { return *static_cast<CEMFSplitter*>(widget()); }

    // Commands always go to the score pane, whichever pane was clicked.
    void SetActiveView(CView* view) override;
};

} // namespace notavio
