#include "ui/view/notavio4_view.h"

#include "base/settings/settings.h"
#include "base/text.h"
#include "model/layout/score_line.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/symbols/chunk.h"
#include "playback/play_hints.h"
#include "ui/framework/conversions.h"
#include "ui/framework/status_bar.h"
#include "ui/framework/theme.h"
#include "ui/framework/workspace.h"
#include "ui/view/emf_frame.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <cmath>

namespace notavio {
namespace {

// In hundreds of page units, which the zoom turns into pixels.
constexpr double kCentimetre = 36;
constexpr double kInch = 91.44;

// The share of the window that can be scrolled beyond the last page.
constexpr int kSpareShare = 4;

constexpr const char* kViewModeNames[] = {"Horizontal", "Vertical", "Facing", "Long View"};

bool UsesCentimetres()
{
    return AppSettings().Get(setting::kDisplayUnits) == setting::DisplayUnits::Centimetres;
}

} // namespace

CNotavio4View::CNotavio4View(CNotavio4Doc& document, CEMFSplitter& splitter, Pane pane)
    : CScrollZoomView(document),
      m_splitter(splitter),
      m_pane(pane),
      m_horizontalRuler(Qt::Horizontal, *this),
      m_verticalRuler(Qt::Vertical, *this)
{
    SetMargins(CViewRuler::kThickness, CViewRuler::kThickness);
    setMinimumSize(120, 80);
    CScrollZoomView::SetZoom(PercentToZoom(100));
    CreateEngine();
}

CNotavio4View::~CNotavio4View() = default;

void CNotavio4View::CreateEngine()
{
    m_scoreGeneration = GetDocument().GetScoreGeneration();
    m_engine = std::make_unique<CPagePosition>(*this);
    m_engine->SetZoom(GetZoom());
}

CNotavio4Doc& CNotavio4View::GetDocument() const
{
    return static_cast<CNotavio4Doc&>(CView::GetDocument());
}

CScore& CNotavio4View::GetScore() const
{
    return GetDocument().GetScore();
}

CNotavio4View* CNotavio4View::GetOtherPane() const
{
    return IsImagePane() ? &m_splitter.GetScorePane() : m_splitter.GetImagePane();
}

const CViewRuler& CNotavio4View::GetRuler(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_horizontalRuler : m_verticalRuler;
}

void CNotavio4View::OnInitialUpdate()
{
    if (IsImagePane()) {
        const QScopedValueRollback following(m_following, true);
        SetZoom(GetOtherPane()->GetZoom());
        ScrollToPosition(GetOtherPane()->GetScrollPosition());
        return;
    }
    OnUpdate(nullptr);
    if (GetDocument().HasPageImages())
        m_splitter.SplitPane();
}

void CNotavio4View::OnActivateView(bool active)
{
    if (GetDocument().IsBusy())
        return;
    // A text being typed ends when another view takes over, not when this one is clicked into again.
    if (!active)
        CommitEdits();
    else
        UpdateStatusBar();
}

void CNotavio4View::OnUpdate(const CHint* hint)
{
    if (m_scoreGeneration != GetDocument().GetScoreGeneration())
        CreateEngine();
    if (const auto* highlight = dynamic_cast<const CPlayHighlight*>(hint))
        if (CChunk* symbol = GetScore().Find<CChunk>(highlight->symbolId))
            ShowPlaying(*symbol, highlight->on);
    if (dynamic_cast<const CPageImagesChangedHint*>(hint))
        m_engine->RefreshViewState();
    else if (hint)
        return;
    UpdateScrollSizes();
    OnPositionChanged();
}

void CNotavio4View::OnPositionChanged()
{
    if (!IsImagePane())
        m_engine->UpdateRulerMarkers(m_verticalRuler, m_horizontalRuler);
    UpdateStatusBar();
    update();
    Workspace().Commands().ScheduleUpdate();
}

void CNotavio4View::UpdateScrollSizes()
{
    const int line = static_cast<int>(GetZoom() * kCentimetre);
    const QScopedValueRollback following(m_following, true);
    SetScrollSizes(GetDocSize() + GetClientRect().size() / kSpareShare, {line, line});
}

void CNotavio4View::UpdateStatusBar()
{
    if (Workspace().GetActiveView() != this)
        return;
    CQxStatusBar& bar = Workspace().StatusBar();
    CPagePosition& engine = *m_engine;
    const auto show = [&](StatusPane pane, const std::string& text) { bar.SetPaneText(pane, ToQString(text)); };
    show(StatusPane::Part, Format(" Part %d / %d", engine.GetPageOwnerIndex() + 1, engine.GetPartCount()));
    show(StatusPane::Page, Format(" Page %d / %d", engine.GetPageNumber() + 1, engine.GetPageCount()));
    show(StatusPane::PageDescription, " " + engine.GetPageLabel());
    show(StatusPane::ViewMode, kViewModeNames[static_cast<int>(GetScore().GetViewMode())]);

    // Rounding errors must not turn 100 % into 101 %.
    show(StatusPane::Zoom, Format("%3d%%", static_cast<int>(std::ceil(GetDisplayZoom() - 1e-6))));
}

void CNotavio4View::ShowPosition(QPoint point)
{
    const QPointF offset = QPointF(point) / GetZoom() - QPointF(ToQPoint(m_engine->GetPagePoint())) / 100;
    const double x = std::abs(offset.x());
    const double y = std::abs(offset.y());
    const std::string text = UsesCentimetres() ? Format(" %.1lf,%.1lf cm", x / kCentimetre, y / kCentimetre)
                                               : Format(" %.2lf,%.2lf inches", x / kInch, y / kInch);
    if (Workspace().GetActiveView() == this)
        Workspace().StatusBar().SetPaneText(StatusPane::Position, ToQString(text));
}

void CNotavio4View::SetZoom(double zoom)
{
    CScrollZoomView::SetZoom(zoom);
    m_engine->SetZoom(GetZoom());
    OnUpdate(nullptr);
    if (CNotavio4View* other = GetOtherPane(); other && !m_following) {
        const QScopedValueRollback following(other->m_following, true);
        other->SetZoom(zoom);
    }
}

void CNotavio4View::OnScrolled(Qt::Orientation)
{
    if (CNotavio4View* other = GetOtherPane(); other && !m_following) {
        const QScopedValueRollback following(other->m_following, true);
        other->ScrollToPosition(GetScrollPosition());
    }
}

QSize CNotavio4View::GetDocSize() const
{
    const TSize size = m_engine->GetDeskSize();
    return {size.width, size.height};
}

QRect CNotavio4View::GetPageRect() const
{
    return ToQRect(m_engine->GetPageRect());
}

void CNotavio4View::SetViewMode(ViewMode mode)
{
    const CScoreLine* line = m_engine->GetLine();
    const CSystem* bar = line ? line->GetFirstBar() : nullptr;
    const bool atStart = GetScrollPosition().isNull();
    GetScore().SetViewMode(mode);
    GetScore().Reformat();
    GetDocument().UpdateAllViews();
    if (bar && !atStart)
        m_engine->ShowBar(*bar);
}

void CNotavio4View::TurnPage(int direction)
{
    if (direction > 0)
        m_engine->NextPageIndex();
    else
        m_engine->PreviousPageIndex();
    OnPositionChanged();
    ScrollToPoint(GetPageRect().topLeft());
}

void CNotavio4View::ShowPlaying(CChunk& symbol, bool sounding)
{
    if (IsImagePane() || GetDocument().IsBusy())
        return;
    if (const CGraphicItem* item = sounding ? m_engine->FindItem(symbol) : nullptr)
        m_engine->ShowItem(*item, true, ToRect(GetVisibleRect()), true);
    if (sounding)
        symbol.Highlight();
    else
        symbol.Unhighlight();
    m_engine->RedrawSymbol(symbol);
}

void CNotavio4View::OnDraw(QPainter& painter, const QRect& area)
{
    if (IsImagePane())
        m_engine->DrawPageImages(painter, ToRect(area));
    else {
        m_engine->DrawPages(painter, ToRect(area));
        m_engine->DrawRubberBand(painter);
        m_engine->DrawTextEditor(painter, m_caretShown);
    }
}

void CNotavio4View::OnDrawMargins(QPainter& painter)
{
    painter.fillRect(0, 0, CViewRuler::kThickness, CViewRuler::kThickness, GetShade(0.05));
    m_horizontalRuler.Draw(painter, GetClientRect());
    m_verticalRuler.Draw(painter, GetClientRect());
}

void CNotavio4View::resizeEvent(QResizeEvent* event)
{
    const QScopedValueRollback following(m_following, true);
    CScrollZoomView::resizeEvent(event);
    if (IsInitialised() && !GetDocument().IsBusy())
        UpdateScrollSizes();
}

QRect CNotavio4View::GetRulerPage() const
{
    return m_splitter.GetScorePane().GetPageRect().translated(DocumentToClient({0, 0}));
}

double CNotavio4View::GetRulerUnit() const
{
    return GetZoom() * (UsesCentimetres() ? kCentimetre : kInch);
}

void CNotavio4View::ApplyRulerDrag(int code, int position)
{
    m_engine->ApplyRulerDrag(code, position);
}

} // namespace notavio
