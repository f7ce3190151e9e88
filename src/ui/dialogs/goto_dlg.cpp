#include "ui/dialogs/goto_dlg.h"

#include "ui/dialogs/dialog_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace notavio {
namespace {

CGotoDlg::Kind s_kind = CGotoDlg::Page;

} // namespace

CGotoDlg::CGotoDlg(QWidget* parent)
    : QDialog(parent),
      m_shown(s_kind),
      m_kinds(new QButtonGroup(this)),
      m_numberLabel(new QLabel("&number:")),
      m_number(new QSpinBox),
      m_range(new QLabel),
      m_newView(new QCheckBox("Open &target in new view"))
{
    setWindowTitle("Go To ...");
    m_number->setRange(INT_MIN, INT_MAX); // Typed numbers are brought into the range when they are taken.
    m_numberLabel->setBuddy(m_number);
    m_newView->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(40);
    const char* names[KindCount] = {"&Score Part", "&Page", "&Measure"};
    for (int kind = 0; kind < KindCount; ++kind) {
        auto* button = new QRadioButton(names[kind]);
        m_kinds->addButton(button, kind);
        grid->addWidget(button, kind, 0);
    }
    grid->addWidget(m_numberLabel, 1, 1);
    grid->addWidget(m_number, 1, 2);
    grid->addWidget(m_range, 2, 2);
    layout->addLayout(grid);
    layout->addWidget(m_newView);
    AddOkCancel(*this, *layout);

    m_kinds->button(m_shown)->setChecked(true);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) {
        TakeValue();
        m_shown = static_cast<Kind>(kind);
        ShowKind();
        update();
    });
}

void CGotoDlg::SetRange(Kind kind, int minimum, int maximum, int value)
{
    m_minimum[kind] = minimum;
    m_maximum[kind] = std::max(minimum, maximum);
    m_values[kind] = value;
    if (kind == m_shown)
        ShowKind();
}

void CGotoDlg::SetOpenInNewView(bool open)
{
    m_newView->setChecked(open);
    m_newView->setEnabled(open);
}

CGotoDlg::Kind CGotoDlg::GetKind()
{
    return s_kind;
}

bool CGotoDlg::OpensInNewView() const
{
    return m_newView->isEnabled() && m_newView->isChecked();
}

void CGotoDlg::accept()
{
    m_shown = static_cast<Kind>(m_kinds->checkedId());
    s_kind = m_shown;
    TakeValue();
    QDialog::accept();
}

void CGotoDlg::showEvent(QShowEvent* event)
{
    ShowKind();
    QDialog::showEvent(event);
}

// A line leads from the chosen kind to the number.
void CGotoDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    const QWidget* button = m_kinds->button(m_shown);
    if (!button)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QPoint from = button->mapTo(this, QPoint(button->width(), button->height() / 2));
    const QPoint to = m_numberLabel->mapTo(this, QPoint(0, m_numberLabel->height() / 2));
    painter.drawLine(from, to);
}

void CGotoDlg::TakeValue()
{
    m_values[m_shown] = std::clamp(m_number->value(), m_minimum[m_shown], m_maximum[m_shown]);
}

void CGotoDlg::ShowKind()
{
    m_range->setText(QString("%1 ... %2").arg(m_minimum[m_shown]).arg(m_maximum[m_shown]));
    m_number->setValue(m_values[m_shown]);
}

} // namespace notavio
