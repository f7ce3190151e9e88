// The window in which a score is shown and edited. It keeps scroll position, zoom and rulers, and hands everything that
// concerns the music to its engine. The second pane of a split frame shows the scanned pages instead.
//
// notavio4_view.cpp holds updating and painting, notavio4_view_input.cpp the mouse and the keys.

#pragma once

#include "base/geometry.h"
#include "model/score/tools.h"
#include "ui/framework/scroll_zoom_view.h"
#include "ui/framework/view_ruler.h"

#include <QBasicTimer>

#include <optional>

namespace notavio {

class CChunk;
class CEMFSplitter;
class CNotavio4Doc;
class CPagePosition;
class CScore;
enum class ViewMode;

enum class Pane { Score, PageImages };

class CNotavio4View : public CScrollZoomView, private IRulerOwner {
public:
    CNotavio4View(CNotavio4Doc& document, CEMFSplitter& splitter, Pane pane);
    ~CNotavio4View() override;

    CNotavio4Doc& GetDocument() const;
    CScore& GetScore() const;
    CPagePosition& GetEngine() const { return *m_engine; }
    CEMFSplitter& GetSplitter() const { return m_splitter; }
    bool IsImagePane() const { return m_pane == Pane::PageImages; }
    // Null unless the frame is split.
    CNotavio4View* GetOtherPane() const;
    const CViewRuler& GetRuler(Qt::Orientation orientation) const;

    void OnUpdate(const CHint* hint) override;
    // Ends a text or lyric that is being typed, keeping it.
    void CommitEdits() override;
    void OnActivateView(bool active) override;
    // The engine's page, line or row has changed: renews rulers, status bar and picture.
    void OnPositionChanged();

    // Both panes of a split frame keep the same zoom and scroll position.
    void SetZoom(double zoom) override;
    QSize GetDocSize() const override;
    QRect GetPageRect() const override;

    void SetViewMode(ViewMode mode);
    // To the next (1) or the previous (-1) page.
    void TurnPage(int direction);
    // Marks a symbol as sounding or silent again, and follows a sounding one through the pages.
    void ShowPlaying(CChunk& symbol, bool sounding);

    // The palette tools and the edit modes (notavio4_view_tools.cpp).
    void OnToolCommand(int command);
    void SetEditMode(EditMode mode);
    // In Delete mode: away with the tool, to delete whatever is clicked, or back with it.
    void ToggleDeleteTool();
    void FlipStemDirection();
    void ToggleHiddenSymbols();
    // The keys of the dot and multiple-tie tools swap Insert and Delete when the tool is current already.
    void ChooseToolByKey(Tool tool);
    void CycleBeamTool();
    void ToggleClusterTool();
    void ShowToolCursor();
    void RefreshCursor(bool override);
    // The time that a tablature note waits for its fret starts again.
    void StartFretEntry();
    void StopFretEntry() { m_fretTimer.stop(); }
    // The open or the closed hand of Hand mode.
    void RefreshCursorHand(bool pressed);

protected:
    void OnInitialUpdate() override;
    void OnDraw(QPainter& painter, const QRect& area) override;
    void OnDrawMargins(QPainter& painter) override;
    void OnScrolled(Qt::Orientation bar) override;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QRect GetRulerPage() const override;
    double GetRulerZoom() const override { return GetZoom(); }
    double GetRulerUnit() const override;
    void ApplyRulerDrag(int code, int position) override;

    void CreateEngine();
    void UpdateScrollSizes();
    void UpdateStatusBar();
    void ShowPosition(QPoint point);
    void TrackPointer(QPoint client);
    void Click(QPoint client, Qt::MouseButton button);
    void ShowContextMenu(QPoint client);
    CViewRuler* GetDraggedRuler();

    CEMFSplitter& m_splitter;
    Pane m_pane;
    CViewRuler m_horizontalRuler;
    CViewRuler m_verticalRuler;
    std::unique_ptr<CPagePosition> m_engine;
    int m_scoreGeneration = 0;
    // The caret of a text being typed blinks.
    QBasicTimer m_caretTimer;
    QBasicTimer m_fretTimer;
    bool m_caretShown = true;
    // Where the hand took the page, while it is held.
    std::optional<QPoint> m_handPoint;
    // Set while this pane is made to follow the other, so that it does not lead it back.
    bool m_following = false;
};

} // namespace notavio
