// The score view's mouse and keys.

#include "base/settings/settings.h"
#include "ui/framework/command_table.h"
#include "ui/framework/conversions.h"
#include "ui/framework/status_bar.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace notavio {
namespace {

constexpr int kCaretBlinkMs = 500;

} // namespace

CViewRuler* CNotavio4View::GetDraggedRuler()
{
    if (m_verticalRuler.IsDragging())
        return &m_verticalRuler;
    return m_horizontalRuler.IsDragging() ? &m_horizontalRuler : nullptr;
}

void CNotavio4View::mousePressEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    if (client.y() < GetMargins().y() || client.x() < GetMargins().x()) {
        if (event->button() != Qt::LeftButton)
            return;
        if (client.y() < GetMargins().y())
            m_horizontalRuler.Press(client);
        else
            m_verticalRuler.Press(client);
        return;
    }
    if (!IsImagePane() && GetContentRect().contains(client) && !GetDocument().IsBusy())
        Click(client, event->button());
}

void CNotavio4View::Click(QPoint client, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    setFocus();
    CPaletteSet& palette = PaletteSet();
    const ScorePoint point = ScorePoint::FromDevice(ToPoint(ClientToDocument(client)), m_engine->GetContext());
    // While a text is typed, a press places its caret, or ends it when it lies outside.
    if (m_engine->IsEditingText()) {
        if (!m_engine->PlaceTextCaret(point))
            m_engine->EndTextEdit(true);
        return;
    }
    m_engine->HitTest(point, false);
    if (button == Qt::LeftButton && QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        m_engine->PickTool(point);
        return;
    }
    if (palette.HasMode(EditMode::Zoom)) {
        // A band to fill the window with, or a step out around the point.
        if (button == Qt::LeftButton)
            m_engine->StartBand(point, TrackMode::ZoomRect);
        else
            ZoomBy(ClientToDocument(client), M_SQRT1_2);
        return;
    }
    if (palette.HasMode(EditMode::Hand)) {
        m_handPoint = client;
        RefreshCursorHand(true);
        return;
    }
    if (palette.HasMode(EditMode::Nudge) || palette.HasMode(EditMode::TemporaryNudge)) {
        if (button == Qt::LeftButton)
            m_engine->StartNudge(point);
        return;
    }
    if (palette.HasMode(EditMode::Select)) {
        m_engine->StartBand(point, button == Qt::LeftButton ? TrackMode::SelectRect : TrackMode::MeasureRect);
        return;
    }
    // Without a tool to use, the right button asks what to do with the score here.
    const bool noTool = palette.GetCurrentTool() == Tool::None &&
                        (palette.HasMode(EditMode::Insert) || palette.HasMode(EditMode::Delete));
    if (button == Qt::RightButton && (palette.HasMode(EditMode::Properties) || noTool)) {
        ShowContextMenu(client);
        return;
    }
    if (palette.HasMode(EditMode::Properties)) {
        if (button == Qt::LeftButton)
            m_engine->PropertiesClick(point);
        return;
    }
    if (palette.HasMode(EditMode::ChangeVoice)) {
        if (button == Qt::LeftButton) {
            m_engine->ChangeVoiceClick(point);
            GetDocument().FinishEdit();
        }
        return;
    }
    if (palette.HasMode(EditMode::Insert))
        m_engine->InsertClick(point, button == Qt::LeftButton);
    else if (palette.HasMode(EditMode::Delete) && button == Qt::LeftButton)
        m_engine->DeleteClick(point);
    else
        return;
    GetDocument().FinishEdit();
    if (m_engine->IsEditingText()) {
        m_caretShown = true;
        m_caretTimer.start(kCaretBlinkMs, this);
    }
    TrackPointer(client);
}

void CNotavio4View::ShowContextMenu(QPoint client)
{
    // The entries that this window offers, in their order; groups are divided by separators.
    static const std::vector<std::vector<const char*>> kEntries{
        {"edit.staff-spacing", "edit.bracketing", "edit.system-manager", "edit.part-linking"},
        {"edit.add-empty-pages", "edit.system-insert-above", "edit.system-insert-below", "edit.system-remove",
         "edit.staff-insert-above", "edit.staff-insert-below", "edit.staff-remove"},
        {"view.goto", "edit.select-part"},
    };
    CCommandTable& commands = Workspace().Commands();
    commands.Update();
    QMenu menu(this);
    for (const auto& group : kEntries) {
        if (!menu.isEmpty())
            menu.addSeparator();
        for (const char* id : group)
            if (commands.Contains(id) && commands.GetAction(id)->isVisible())
                menu.addAction(commands.GetAction(id));
    }
    menu.exec(mapToGlobal(client));
}

void CNotavio4View::CommitEdits()
{
    if (!IsImagePane() && m_engine->IsEditingText())
        m_engine->EndTextEdit(true);
    m_caretTimer.stop();
}

void CNotavio4View::StartFretEntry()
{
    const int seconds = AppSettings().Get(setting::kFretEntrySeconds);
    if (seconds > 0)
        m_fretTimer.start(seconds * 1000, this);
}

void CNotavio4View::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_fretTimer.timerId()) {
        m_fretTimer.stop();
        m_engine->EndTabNoteEntry();
        return;
    }
    if (event->timerId() != m_caretTimer.timerId())
        return CScrollZoomView::timerEvent(event);
    if (!m_engine->IsEditingText()) {
        m_caretTimer.stop();
        return;
    }
    m_caretShown = !m_caretShown;
    update(ToQRect(m_engine->GetTextBox()).translated(DocumentToClient({0, 0})).adjusted(-2, -2, 2, 2));
}

bool CNotavio4View::event(QEvent* event)
{
    // While a text is typed, its keys are not the shortcuts of tools and commands.
    const bool typing = !IsImagePane() && (m_engine->IsEditingText() || m_engine->IsEnteringFret());
    if (event->type() == QEvent::ShortcutOverride && typing) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool command =
            key->modifiers().testFlag(Qt::ControlModifier) || key->modifiers().testFlag(Qt::AltModifier);
        if (!command || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return CScrollZoomView::event(event);
}

void CNotavio4View::TrackPointer(QPoint client)
{
    const ScorePoint point = ScorePoint::FromDevice(ToPoint(ClientToDocument(client)), m_engine->GetContext());
    const bool rowChanged = m_engine->HitTest(point, false);
    m_engine->UpdateStemPreview(point);
    m_engine->UpdateInsertPreview(point);
    if (rowChanged)
        OnPositionChanged();
}

void CNotavio4View::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    if (CViewRuler* ruler = GetDraggedRuler()) {
        ruler->Drag(client);
        update();
    } else if (PaletteSet().HasMode(EditMode::Hand) && (event->buttons() & Qt::LeftButton) && m_handPoint) {
        // The page follows the hand.
        const QPoint moved = client - *m_handPoint;
        m_handPoint = client;
        ScrollToPosition(GetScrollPosition() - moved);
    } else if (m_engine->GetTracking() == TrackMode::Nudge) {
        m_engine->MoveNudged(ScorePoint::FromDevice(ToPoint(ClientToDocument(client)), m_engine->GetContext()));
        GetDocument().FinishEdit();
    } else if (m_engine->GetTracking() != TrackMode::None) {
        const ScorePoint point = ScorePoint::FromDevice(ToPoint(ClientToDocument(client)), m_engine->GetContext());
        m_engine->MoveBand(point, ToRect(GetVisibleRect()));
    } else if (!IsImagePane() && GetContentRect().contains(client) && !GetDocument().IsBusy()) {
        TrackPointer(client);
        ShowPosition(ClientToDocument(client));
    }
    CScrollZoomView::mouseMoveEvent(event);
}

void CNotavio4View::mouseReleaseEvent(QMouseEvent* event)
{
    if (CViewRuler* ruler = GetDraggedRuler(); ruler && event->button() == Qt::LeftButton) {
        ruler->Release();
        OnPositionChanged();
    } else if (m_handPoint) {
        m_handPoint.reset();
        RefreshCursorHand(false);
    } else if (m_engine->GetTracking() == TrackMode::ZoomRect) {
        const QRect band = ToQRect(m_engine->GetBand());
        m_engine->EndBand();
        if (band.width() > 2 && band.height() > 2)
            ZoomToRect(band);
    } else if (m_engine->GetTracking() == TrackMode::Nudge) {
        m_engine->EndNudge();
        GetDocument().FinishEdit();
    } else if (m_engine->GetTracking() != TrackMode::None) {
        const ScorePoint point =
            ScorePoint::FromDevice(ToPoint(ClientToDocument(event->position().toPoint())), m_engine->GetContext());
        m_engine->MoveBand(point, ToRect(GetVisibleRect()));
        m_engine->EndBand();
        GetDocument().FinishEdit();
    }
}

void CNotavio4View::leaveEvent(QEvent*)
{
    Workspace().StatusBar().SetPaneText(StatusPane::Position, {});
    if (!IsImagePane()) {
        m_engine->HideInsertPreview();
        m_engine->DropHotItem();
    }
}

void CNotavio4View::keyPressEvent(QKeyEvent* event)
{
    CPaletteSet& palette = PaletteSet();
    if (!IsImagePane() && m_engine->IsEnteringFret() && m_engine->OnTextKey(event->key(), false))
        return;
    if (!IsImagePane() && m_engine->IsEditingText()) {
        const bool taken = m_engine->OnTextKey(event->key(), event->modifiers().testFlag(Qt::ShiftModifier));
        if (!taken)
            for (const char32_t character : event->text().toStdU32String())
                m_engine->OnTextChar(character);
        m_caretShown = true;
        if (m_engine->IsEditingText())
            m_caretTimer.start(kCaretBlinkMs, this);
        update();
        return;
    }
    // Any key gives up a band that is being drawn.
    if (m_engine->GetTracking() != TrackMode::None && m_engine->GetTracking() != TrackMode::Nudge) {
        m_engine->CancelTracking(event->key() != Qt::Key_Control);
        update();
    }
    switch (event->key()) {
    case Qt::Key_CapsLock:
        // Caps Lock cannot be asked for everywhere, so the view follows its presses.
        palette.SetCapsLock(!palette.IsCapsLockOn());
        GetDocument().UpdateAllViews();
        break;
    case Qt::Key_Shift:
        // While Shift is held, a drag nudges whatever it takes.
        if (!event->isAutoRepeat() && !palette.HasMode(EditMode::TemporaryNudge) &&
            !m_engine->GetDisplayState().editsControllers) {
            palette.RememberTools();
            palette.ClearSelection(true);
            palette.SetModeFlags(kEditModeField, static_cast<std::uint32_t>(EditMode::Nudge) |
                                                     static_cast<std::uint32_t>(EditMode::TemporaryNudge));
            RefreshCursor(false);
        }
        break;
    default: break;
    }
    CScrollZoomView::keyPressEvent(event);
}

void CNotavio4View::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat() && PaletteSet().HasMode(EditMode::TemporaryNudge)) {
        PaletteSet().IsTemporaryNudge(false);
        RefreshCursor(false);
        GetDocument().UpdateAllViews();
    }
    CScrollZoomView::keyReleaseEvent(event);
}

} // namespace notavio
