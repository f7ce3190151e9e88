#include "ui/view/undo_redo_list.h"

#include "base/text.h"
#include "model/operations/undo_manager.h"
#include "model/score/score_document.h"
#include "ui/framework/command_table.h"
#include "ui/framework/conversions.h"
#include "ui/framework/workspace.h"
#include "ui/view/notavio4_doc.h"

#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

namespace notavio {
namespace {

constexpr int kTextGap = 8;
constexpr int kTextHeight = 14;
constexpr int kArrowWidth = 22; // with the padding of tool buttons

QString CountText(bool undo, int count)
{
    if (count == 1)
        return undo ? "Undo 1 action" : "Redo 1 action";
    return ToQString(Format(undo ? "Undo %i actions" : "Redo %i actions", count));
}

// A small triangle pointing down, in the colours of enabled and disabled buttons.
QIcon ArrowIcon(const QPalette& colours)
{
    QIcon icon;
    for (const auto mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pixmap(QSize(10, 16) * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            colours.color(mode == QIcon::Normal ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawPolygon(QPolygonF({{1.5, 6.5}, {8.5, 6.5}, {5, 10.5}}));
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

CDialogUndoRedo::CDialogUndoRedo(QWidget& owner, bool undo)
    : QWidget(&owner, Qt::Popup), m_undo(undo), m_list(new QListWidget(this)), m_text(new QLabel(this))
{
    setObjectName(undo ? "undo-list" : "redo-list");
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setAlignment(Qt::AlignCenter);
}

void CDialogUndoRedo::Open(CNotavio4Doc& document, const QRect& button)
{
    m_document = &document;
    const CUndoManager& history = document.GetModel().GetUndoManager();
    std::vector<std::string> titles = m_undo ? history.GetUndoTitles() : history.GetRedoTitles();
    if (titles.size() > kMostTitles)
        titles.resize(kMostTitles);
    m_list->clear();
    for (const std::string& title : titles)
        m_list->addItem(ToQString(title));
    const int rowHeight = std::max(m_list->sizeHintForRow(0), 1);
    const int rows = std::min(static_cast<int>(titles.size()), kMostRows);
    setGeometry(button.left(), button.bottom() + 1, kWidth, rowHeight * (rows + 1) + 19);
    m_list->setGeometry(0, 0, kWidth, rowHeight * rows + 2 * m_list->frameWidth());
    m_text->setGeometry(0, rowHeight * rows + kTextGap, kWidth, kTextHeight);
    MarkTo(0);
    show();
    m_list->setFocus();
}

void CDialogUndoRedo::MarkTo(int row)
{
    m_marked = std::clamp(row, 0, std::max(m_list->count() - 1, 0));
    for (int index = 0; index < m_list->count(); ++index)
        m_list->item(index)->setSelected(index <= m_marked);
    m_text->setText(m_list->count() > 0 ? CountText(m_undo, m_marked + 1) : QString());
}

void CDialogUndoRedo::Choose(int row)
{
    MarkTo(row);
    CNotavio4Doc* document = m_document;
    const int count = m_marked + 1;
    hide();
    if (!document)
        return;
    if (m_undo)
        document->Undo(count);
    else
        document->Redo(count);
    document->FinishEdit();
}

bool CDialogUndoRedo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse)
        return false;
    const QPoint point = mouse->position().toPoint();
    const QModelIndex index = m_list->indexAt(point);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (point.y() < 0) {
            MarkTo(0);
            m_text->clear();
        } else if (index.isValid()) {
            MarkTo(index.row());
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease:
        if (index.isValid())
            Choose(index.row());
        return true;
    default: return false;
    }
}

void AddUndoRedoLists(CCommandTable& commands)
{
    for (const bool undo : {true, false}) {
        const QString id = undo ? "edit.undo-list" : "edit.redo-list";
        auto* arrow = new QToolButton;
        arrow->setIcon(ArrowIcon(arrow->palette()));
        arrow->setAutoRaise(true);
        arrow->setIconSize({10, 16});
        arrow->setFixedWidth(kArrowWidth);
        arrow->setToolTip(undo ? "More undo actions" : "More redo actions");
        QObject::connect(arrow, &QToolButton::clicked, &commands, [&commands, id] { commands.Execute(id); });
        commands
            .Add<CNotavio4Doc>({.id = id,
                                .text = undo ? "Undo List" : "Redo List",
                                .toolBar = "Main:20",
                                .tip = undo ? "More undo actions" : "More redo actions",
                                .widget = arrow})
            .Run([arrow, undo](CNotavio4Doc& document) {
                static QPointer<CDialogUndoRedo> lists[2];
                QPointer<CDialogUndoRedo>& list = lists[undo ? 0 : 1];
                if (!list)
                    list = new CDialogUndoRedo(Workspace().Window(), undo);
                const QWidget* button = arrow->isVisible() ? static_cast<QWidget*>(arrow) : &Workspace().Window();
                list->Open(document, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            })
            .EnabledIf([undo](CNotavio4Doc& document) {
                const CUndoManager& history = document.GetModel().GetUndoManager();
                return undo ? history.CanUndo() : history.CanRedo();
            });
        QObject::connect(commands.GetAction(id), &QAction::enabledChanged, arrow, &QWidget::setEnabled);
        arrow->setEnabled(commands.GetAction(id)->isEnabled());
    }
}

} // namespace notavio
