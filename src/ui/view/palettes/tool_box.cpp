#include "ui/view/palettes/tool_box.h"

#include "ui/framework/theme.h"
#include "ui/view/palettes/tool_icons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace notavio {
namespace {

constexpr int kBoxMargin = 2;
constexpr int kMarkerSize = 10;

QColor FaceColour(const QWidget& widget)
{
    return widget.palette().color(QPalette::Button);
}

} // namespace

// Controls

CQxToolBoxCtrl::CQxToolBoxCtrl(CQxToolBox& owner, QSize size) : QWidget(&owner), m_owner(owner), m_size(size)
{
    resize(size);
}

// A right click on a control is one on its box, which shows the box's context menu.
void CQxToolBoxCtrl::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void CQxToolBoxCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

CQxToolBoxBtn::CQxToolBoxBtn(CQxToolBox& owner, const TButtonInfo& face, QSize size)
    : CQxToolBoxCtrl(owner, size), m_command(face.command), m_icon(face.icon)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    if (m_command != kInertCell)
        setToolTip(QString::fromStdString(GetToolTip(m_command)));
    setAccessibleName(QString::fromStdString(GetToolName(m_command)));
}

CQxToolBoxBtn::~CQxToolBoxBtn()
{
    delete m_flyout;
}

void CQxToolBoxBtn::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void CQxToolBoxBtn::SetState(State state)
{
    if (state != m_state) {
        m_state = state;
        update();
    }
}

void CQxToolBoxBtn::OnToolSelected(int tool)
{
    if (m_flyout)
        m_flyout->SelectButton(tool);
    if (tool == m_command)
        m_owner.OnButtonChosen(*this, false);
}

void CQxToolBoxBtn::CloseFlyout()
{
    if (m_flyout)
        m_flyout->CloseFlyouts();
}

void CQxToolBoxBtn::CopyFace(const CQxToolBoxBtn& other)
{
    m_command = other.m_command;
    m_icon = other.m_icon;
    m_checked = other.m_checked;
    setToolTip(other.toolTip());
    setAccessibleName(other.accessibleName());
    update();
}

void CQxToolBoxBtn::SetIcon(const TToolIcon& icon)
{
    m_icon = icon;
    update();
}

bool CQxToolBoxBtn::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        setCursor(Qt::ArrowCursor);
    return CQxToolBoxCtrl::event(event);
}

void CQxToolBoxBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    const int state = !isEnabled() ? Disabled : m_checked ? Pressed : m_state;
    painter.fillRect(area, FaceColour(*this));
    const QPalette& colours = palette();
    if (m_command != kInertCell) {
        if (state == Pressed) {
            painter.fillRect(area.adjusted(1, 1, -1, -1), colours.color(QPalette::Mid).lighter(130));
            painter.setPen(colours.color(QPalette::Dark));
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        } else if (state == Hover) {
            painter.setPen(colours.color(QPalette::Highlight));
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
        const QColor ink = state == Disabled ? colours.color(QPalette::Disabled, QPalette::ButtonText)
                                             : colours.color(QPalette::ButtonText);
        DrawToolIcon(painter, area, m_icon, ink);
    }
    if (m_flyout) {
        // A small corner triangle says that holding the button shows more tools.
        const QPointF corner(area.right() - 1, area.bottom() - 1);
        const QPolygonF marker(
            {corner, corner - QPointF(kMarkerSize / 2.0, 0), corner - QPointF(0, kMarkerSize / 2.0)});
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.color(QPalette::ButtonText));
        painter.drawPolygon(marker);
    }
}

void CQxToolBoxBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CQxToolBoxCtrl::mousePressEvent(event);
    if (!IsActive())
        return;
    SetState(Pressed);
    if (m_flyout)
        m_flyoutTimer.start(kFlyoutDelayMs, this);
    m_tracking = true;
}

void CQxToolBoxBtn::Release()
{
    SetState(Normal);
    m_owner.OnButtonChosen(*this, true);
    m_flyoutTimer.stop();
    m_tracking = false;
    if (m_owner.GetSink())
        m_owner.GetSink()(m_command);
}

void CQxToolBoxBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CQxToolBoxCtrl::mouseReleaseEvent(event);
    if (!IsActive() || !m_tracking)
        return;
    // The release may come after the pointer has left the button: that does not count as a choice.
    if (!rect().contains(event->position().toPoint())) {
        m_tracking = false;
        SetState(Normal);
        return;
    }
    Release();
}

void CQxToolBoxBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking && m_flyout && !rect().contains(event->position().toPoint())) {
        OpenFlyout();
        return;
    }
    if (IsActive())
        SetState((event->buttons() & Qt::LeftButton) && m_tracking ? Pressed : Hover);
}

void CQxToolBoxBtn::leaveEvent(QEvent*)
{
    if (m_flyout && m_tracking)
        OpenFlyout();
    SetState(Normal);
}

void CQxToolBoxBtn::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_flyoutTimer.timerId())
        OpenFlyout();
}

void CQxToolBoxBtn::OpenFlyout()
{
    if (!m_flyout)
        return;
    if (m_tracking)
        Release();
    m_flyoutTimer.stop();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    m_flyout->MoveTo(mapToGlobal(QPoint(width(), -caption)));
    m_flyout->SetOpenedRect(m_flyout->frameGeometry());
}

CQxToolBoxSeparator::CQxToolBoxSeparator(CQxToolBox& owner)
    : CQxToolBoxCtrl(owner, {10, owner.GetButtonSize().height()})
{
}

void CQxToolBoxSeparator::SetHorizontal()
{
    m_size = {std::min(m_size.width(), m_size.height()), std::max(m_size.width(), m_size.height())};
}

void CQxToolBoxSeparator::SetVertical()
{
    m_size = {std::max(m_size.width(), m_size.height()), std::min(m_size.width(), m_size.height())};
}

void CQxToolBoxSeparator::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), FaceColour(*this));
}

CQxToolBoxSlider::CQxToolBoxSlider(CQxToolBox& owner, int command)
    : CQxToolBoxCtrl(owner, {120, 16}), m_command(command)
{
    setMouseTracking(true);
}

void CQxToolBoxSlider::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(maximum, minimum + 1);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    update();
}

void CQxToolBoxSlider::SetValue(int value)
{
    if (m_settingValue)
        return;
    m_settingValue = true;
    value = std::clamp(value, m_minimum, m_maximum);
    if (value != m_value) {
        m_value = value;
        if (m_owner.GetSink())
            m_owner.GetSink()(m_command);
        update();
    }
    m_settingValue = false;
}

int CQxToolBoxSlider::ThumbX() const
{
    return (m_value - m_minimum) * (width() - kThumbWidth) / (m_maximum - m_minimum);
}

void CQxToolBoxSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), FaceColour(*this));
    const QPalette& colours = palette();
    const QColor track = isEnabled() ? colours.color(QPalette::Dark) : colours.color(QPalette::Mid);
    painter.fillRect(QRectF(kThumbWidth / 2.0, height() / 2.0 - 1, width() - kThumbWidth, 2), track);
    const QColor thumb = !isEnabled()            ? colours.color(QPalette::Mid)
                         : (m_dragging || m_hot) ? colours.color(QPalette::Highlight)
                                                 : colours.color(QPalette::ButtonText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumb);
    painter.drawRoundedRect(QRectF(ThumbX() + 3, 2, kThumbWidth - 6, height() - 4), 2, 2);
}

void CQxToolBoxSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return CQxToolBoxCtrl::mousePressEvent(event);
    m_dragging = true;
    grabMouse();
    update();
}

void CQxToolBoxSlider::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_dragging) {
        const int x = event->position().toPoint().x();
        SetValue(m_minimum + (m_maximum - m_minimum) * (x - kThumbWidth / 2) / (width() - kThumbWidth));
    }
    m_hot = true;
    update();
}

void CQxToolBoxSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return CQxToolBoxCtrl::mouseReleaseEvent(event);
    releaseMouse();
    m_dragging = false;
    update();
    if (m_owner.GetSink())
        m_owner.GetSink()(m_command);
}

void CQxToolBoxSlider::leaveEvent(QEvent*)
{
    m_hot = false;
    update();
}

// The box

CQxToolBox::CQxToolBox(QWidget* parent, int id, const QString& title, CommandSink sink)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_id(id),
      m_sink(std::move(sink))
{
    setWindowTitle(title);
    setObjectName(QString("palette-%1").arg(id));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

CQxToolBox::~CQxToolBox() = default;

CQxToolBoxBtn* CQxToolBox::AddButton(const TButtonInfo& face)
{
    return AddButton(face, m_buttonSize);
}

CQxToolBoxBtn* CQxToolBox::AddButton(const TButtonInfo& face, QSize size)
{
    auto* button = new CQxToolBoxBtn(*this, face, size);
    m_controls.push_back(button);
    return button;
}

CQxToolBoxSeparator* CQxToolBox::AddSeparator()
{
    auto* separator = new CQxToolBoxSeparator(*this);
    m_controls.push_back(separator);
    return separator;
}

CQxToolBoxSlider* CQxToolBox::AddSlider(int command)
{
    auto* slider = new CQxToolBoxSlider(*this, command);
    m_controls.push_back(slider);
    return slider;
}

CQxToolBox* CQxToolBox::CreateFlyout(CQxToolBoxBtn& button, int id, const QString& title)
{
    auto* flyout = new CQxToolBox(parentWidget(), id, title, m_sink);
    flyout->SetButtonSize(button.GetSize());
    flyout->m_flyoutParent = &button;
    flyout->hide();
    button.SetFlyout(flyout);
    button.update();
    return flyout;
}

CQxToolBoxCtrl* CQxToolBox::FindButton(int command) const
{
    for (CQxToolBoxCtrl* control : m_controls) {
        if (control->GetCommandId() == command)
            return control;
        if (CQxToolBox* flyout = control->GetFlyout())
            if (CQxToolBoxCtrl* found = flyout->FindButton(command))
                return found;
    }
    return nullptr;
}

void CQxToolBox::SelectButton(int tool)
{
    for (CQxToolBoxCtrl* control : m_controls)
        control->OnToolSelected(tool);
}

void CQxToolBox::CloseFlyouts()
{
    for (CQxToolBoxCtrl* control : m_controls)
        control->CloseFlyout();
    if (IsFlyout() && isVisible())
        Hide();
}

void CQxToolBox::MoveTo(QPoint screenPoint)
{
    LayOut(true);
    move(screenPoint);
    show();
}

void CQxToolBox::Hide()
{
    hide();
}

void CQxToolBox::OnButtonChosen(CQxToolBoxBtn& button, bool close)
{
    if (!IsFlyout())
        return;
    m_flyoutParent->CopyFace(button);
    if (close && frameGeometry() == m_openedRect)
        Hide();
}

QSize CQxToolBox::LayOut(bool columns)
{
    int x = kBoxMargin;
    int y = kBoxMargin;
    int right = 0;
    int bottom = 0;
    int inRow = 0;
    for (CQxToolBoxCtrl* control : m_controls) {
        if (columns)
            control->SetHorizontal();
        else
            control->SetVertical();
        const QSize size = control->GetSize();
        control->setGeometry(x, y, size.width(), size.height());
        control->update();
        right = std::max(right, x + size.width());
        bottom = std::max(bottom, y + size.height());
        if (columns) {
            if (++inRow < m_columns) {
                x += size.width();
            } else {
                x = kBoxMargin;
                y += size.height();
                inRow = 0;
            }
        } else {
            x += size.width();
            if (x >= m_buttonSize.width()) {
                x = kBoxMargin;
                y += size.height();
            }
        }
    }
    m_size = {right + kBoxMargin, bottom + kBoxMargin};
    setFixedSize(m_size);
    return m_size;
}

void CQxToolBox::UpdateCommandUI(const CommandState& state)
{
    for (CQxToolBoxCtrl* control : m_controls) {
        if (const int command = control->GetCommandId(); command > 0) {
            const auto [enabled, checked] = state(command);
            if (control->isEnabled() != enabled) {
                control->setEnabled(enabled);
                control->update();
            }
            control->SetChecked(checked);
        }
        if (CQxToolBox* flyout = control->GetFlyout())
            flyout->UpdateCommandUI(state);
    }
}

void CQxToolBox::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}

} // namespace notavio
