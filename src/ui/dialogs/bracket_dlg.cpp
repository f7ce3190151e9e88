#include "ui/dialogs/bracket_dlg.h"

#include "model/score/staff.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/framework/conversions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace notavio {
namespace {

constexpr int kRowHeight = 24;

// A row shows the groups of its staff as boxes that run on into the rows of the same group.
class CBracketRowDelegate : public QStyledItemDelegate {
public:
    CBracketRowDelegate(const CBracketModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect row = option.rect;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(row, selected ? palette.highlight() : palette.base());
        const int value = m_model.GetValue(index.row());
        const QColor highlight = palette.color(QPalette::Highlight);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        DrawMark(*painter, row,
                 QRect(QPoint(row.left() + 8, row.top() + 2), QPoint(row.right() - 14, row.bottom() - 2)), value,
                 BitsOf(BracketKind::Bracket), selected ? highlight : QColor(255, 255, 0));
        DrawMark(*painter, row,
                 QRect(QPoint(row.left() + 12, row.top() + 5), QPoint(row.right() - 18, row.bottom() - 5)), value,
                 BitsOf(BracketKind::Brace), selected ? highlight : QColor(0, 255, 0));
        DrawMark(*painter, row,
                 QRect(QPoint(row.right() - 9, row.top() + 2), QPoint(row.right() - 6, row.bottom() - 2)), value,
                 BitsOf(BracketKind::Barline), selected ? highlight : QColor(255, 255, 255));
        const CStaff* staff = m_model.GetStaff(index.row());
        const QRect number(row.left(), row.top() + 6, 32, row.height() - 6);
        painter->drawText(number, Qt::AlignRight | Qt::AlignTop, QString::number(index.row() + 1));
        painter->drawText(QRect(row.left() + 40, row.top() + 6, row.width() - 60, row.height() - 6),
                          Qt::AlignLeft | Qt::AlignTop, staff ? ToQString(staff->GetName()) : QString());
        painter->restore();
    }

private:
    static void DrawMark(QPainter& painter, const QRect& row, const QRect& inner, int value, const TBracketBits& bits,
                         const QColor& fill)
    {
        const int kind = value & bits.All();
        if (!(kind & bits.member))
            return;
        const bool first = kind & bits.first;
        const bool last = kind & bits.last;
        const int top = first ? inner.top() : row.top();
        const int bottom = last ? inner.bottom() : row.bottom();
        const QRect box(QPoint(inner.left(), top), QPoint(inner.right(), bottom));
        painter.fillRect(box, fill);
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.drawLine(box.topRight(), box.bottomRight());
        if (first)
            painter.drawLine(box.topLeft(), box.topRight());
        if (last)
            painter.drawLine(box.bottomLeft(), box.bottomRight());
    }

    const CBracketModel& m_model;
};

QPushButton* MakeButton(const char* text)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CBracketDlg::CBracketDlg(CBracketModel& model, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_list(new QListWidget),
      m_setBracket(MakeButton("[ Set Sel ]")),
      m_clearBracket(MakeButton("[ Clear Sel ]")),
      m_setBrace(MakeButton("{ Set Sel }")),
      m_clearBrace(MakeButton("{ Clear Sel }")),
      m_setBarline(MakeButton("| Set Sel |")),
      m_clearBarlines(MakeButton("| Clear All |")),
      m_clearParts(MakeButton("&Clear Selected Parts")),
      m_byBrackets(new QCheckBox("Break Barline by Brackets")),
      m_byStaff(new QCheckBox("Break Barlines by Staff")),
      m_correction(new QCheckBox("Groups &Correction"))
{
    setWindowTitle("Bracketing Options");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setItemDelegate(new CBracketRowDelegate(model, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setMinimumSize(300, 8 * kRowHeight);
    for (int row = 0; row < model.GetCount(); ++row)
        m_list->addItem(QString::number(row + 1));

    auto* layout = new QGridLayout(this);
    auto* listLabel = new QLabel("Part &List:");
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel, 0, 0);
    layout->addWidget(m_list, 1, 0, 5, 1);
    const auto addGroup = [&](const char* title, std::initializer_list<QWidget*> widgets, int row) {
        auto* box = new QGroupBox(title);
        auto* boxLayout = new QVBoxLayout(box);
        for (QWidget* widget : widgets)
            boxLayout->addWidget(widget);
        layout->addWidget(box, row, 1);
    };
    addGroup("Brace Group ", {m_setBracket, m_clearBracket}, 1);
    addGroup("Grand Staff Group ", {m_setBrace, m_clearBrace}, 2);
    addGroup("Barline Group ", {m_setBarline, m_clearBarlines, m_byBrackets, m_byStaff}, 3);
    layout->addWidget(m_clearParts, 4, 1);
    layout->addWidget(m_correction, 5, 1);
    auto* buttons = new QVBoxLayout;
    AddOkCancel(*this, *buttons);
    layout->addLayout(buttons, 6, 0, 1, 2);
    m_correction->setChecked(true);

    connect(m_setBracket, &QPushButton::clicked, this, [this] { SetGroup(BracketKind::Bracket); });
    connect(m_setBrace, &QPushButton::clicked, this, [this] { SetGroup(BracketKind::Brace); });
    connect(m_setBarline, &QPushButton::clicked, this, [this] { SetGroup(BracketKind::Barline); });
    connect(m_clearBracket, &QPushButton::clicked, this, [this] { Clear(BitsOf(BracketKind::Bracket).All()); });
    connect(m_clearBrace, &QPushButton::clicked, this, [this] { Clear(BitsOf(BracketKind::Brace).All()); });
    connect(m_clearParts, &QPushButton::clicked, this,
            [this] { Clear(BitsOf(BracketKind::Bracket).All() | BitsOf(BracketKind::Brace).All()); });
    connect(m_clearBarlines, &QPushButton::clicked, this, [this] {
        m_model.ClearAllBarlineGroups();
        m_list->viewport()->update();
    });
    connect(m_correction, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_model.CheckGroups(true);
        m_list->viewport()->update();
    });
    // The two break options exclude each other.
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {{m_byBrackets, m_byStaff}, {m_byStaff, m_byBrackets}};
    for (const auto& [box, other] : pairs)
        connect(box, &QCheckBox::toggled, this, [this, other](bool on) {
            if (on) {
                const QSignalBlocker blocker(other);
                other->setChecked(false);
                m_model.RebuildBarlineGroups(GetBreaks());
                m_list->viewport()->update();
            }
            UpdateControls();
        });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

std::vector<int> CBracketDlg::GetTakenRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_list->count() && static_cast<int>(rows.size()) < kMaxTakenRows; ++row)
        if (m_list->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

BarlineBreaks CBracketDlg::GetBreaks() const
{
    return m_byBrackets->isChecked() ? BarlineBreaks::ByBrackets
           : m_byStaff->isChecked()  ? BarlineBreaks::ByStaff
                                     : BarlineBreaks::None;
}

void CBracketDlg::SetGroup(BracketKind kind)
{
    const std::vector<int> rows = GetTakenRows();
    if (rows.empty())
        return;
    m_model.SetGroup(kind, rows);
    AfterChange(kind == BracketKind::Barline);
}

void CBracketDlg::Clear(int mask)
{
    const std::vector<int> rows = GetTakenRows();
    if (rows.empty())
        return;
    m_model.ClearBits(mask, rows);
    AfterChange(false);
}

void CBracketDlg::AfterChange(bool completeBarlines)
{
    if (m_correction->isChecked())
        m_model.CheckGroups(true);
    if (GetBreaks() != BarlineBreaks::None)
        m_model.RebuildBarlineGroups(GetBreaks());
    else if (completeBarlines)
        m_model.CompleteBarlineGroups();
    m_list->viewport()->update();
}

void CBracketDlg::UpdateControls()
{
    const bool anySelected = !m_list->selectedItems().isEmpty();
    const bool breaks = GetBreaks() != BarlineBreaks::None;
    for (QPushButton* button : {m_setBracket, m_clearBracket, m_setBrace, m_clearBrace, m_clearParts})
        button->setEnabled(anySelected);
    m_setBarline->setEnabled(anySelected && !breaks);
    m_clearBarlines->setEnabled(!breaks);
}

void CBracketDlg::accept()
{
    const int wrong = m_model.CheckGroups(false);
    if (wrong < 0) {
        QDialog::accept();
        return;
    }
    m_list->clearSelection();
    m_list->item(wrong)->setSelected(true);
    const CStaff* staff = m_model.GetStaff(wrong);
    const QString text =
        QString("Error at part %1 (\"%2\")").arg(wrong + 1).arg(staff ? ToQString(staff->GetName()) : "");
    if (QMessageBox::critical(this, windowTitle(), text, QMessageBox::Retry | QMessageBox::Cancel) ==
        QMessageBox::Cancel)
        reject();
}

} // namespace notavio
