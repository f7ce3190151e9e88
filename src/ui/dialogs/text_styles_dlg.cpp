#include "ui/dialogs/text_styles_dlg.h"

#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/style_fonts.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace notavio {
namespace {

QString NameOf(const tagETextStyle& style)
{
    return ToQString(style.name);
}

} // namespace

CTextStylesNewDlg::CTextStylesNewDlg(QWidget* parent) : QDialog(parent), m_name(new QLineEdit)
{
    setWindowTitle("Style name");
    m_name->setMaxLength(static_cast<int>(tagETextStyle::kMaxNameLength));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please enter the name of the new style:"));
    layout->addWidget(m_name);
    AddOkCancel(*this, *layout);
}

QString CTextStylesNewDlg::GetName() const
{
    return m_name->text().trimmed();
}

CTextStylesLibDialog::CTextStylesLibDialog(CETextStyleLib& library, QWidget* parent)
    : QDialog(parent), m_library(library), m_list(new QListWidget)
{
    setWindowTitle("Text Style Library");
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("Select text styles, that you want to add to active ENF document and click 'OK'.");
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(m_list);
    auto* remove = AddButton(*layout, "Remove");
    AddOkCancel(*this, *layout);
    connect(remove, &QPushButton::clicked, this, &CTextStylesLibDialog::Remove);
    FillList();
}

void CTextStylesLibDialog::FillList()
{
    m_list->clear();
    for (int index = 0; index < m_library.GetCount(); ++index)
        m_list->addItem(NameOf(m_library.GetStyle(index)));
}

std::vector<int> CTextStylesLibDialog::GetSelectedStyles() const
{
    std::vector<int> selected;
    for (int index = 0; index < m_library.GetCount(); ++index) {
        const QList<QListWidgetItem*> items =
            m_list->findItems(NameOf(m_library.GetStyle(index)), Qt::MatchFixedString);
        if (items.isEmpty())
            break;
        if (items.front()->isSelected())
            selected.push_back(index);
    }
    return selected;
}

void CTextStylesLibDialog::Remove()
{
    const std::vector<int> selected = GetSelectedStyles();
    for (auto index = selected.rbegin(); index != selected.rend(); ++index) {
        m_removed.insert(m_removed.begin(), m_library.GetStyle(*index));
        m_library.RemoveStyle(*index);
    }
    FillList();
}

void CTextStylesLibDialog::accept()
{
    m_chosen.clear();
    for (const int index : GetSelectedStyles())
        m_chosen.push_back(m_library.GetStyle(index));
    QDialog::accept();
}

// What was removed goes back, at the end of the library.
void CTextStylesLibDialog::reject()
{
    for (const tagETextStyle& style : m_removed)
        m_library.AppendStyle(style);
    m_removed.clear();
    QDialog::reject();
}

CTextStylesDlg::CTextStylesDlg(const CETextStyleMgr& table, const QString& exampleText, QWidget* parent)
    : QDialog(parent),
      m_work(table),
      m_exampleText(exampleText),
      m_list(new QListWidget),
      m_example(new QLabel),
      m_add(new QPushButton("Add style...")),
      m_delete(new QPushButton("Delete style")),
      m_save(new QPushButton("Save Style..."))
{
    setWindowTitle("Text style");
    m_list->setSortingEnabled(true);
    m_example->setFrameShape(QFrame::StyledPanel);
    m_example->setFrameShadow(QFrame::Sunken);
    m_example->setMinimumSize(320, 90);
    m_example->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_example->setAutoFillBackground(true);
    QPalette white = m_example->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_example->setPalette(white);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Current style:"), 0, 0);
    layout->addWidget(m_list, 1, 0, 6, 1);
    auto* modify = new QPushButton("Modify style...");
    auto* load = new QPushButton("Load Styles...");
    int row = 1;
    for (QPushButton* button : {m_add, modify, m_delete, m_save, load}) {
        button->setAutoDefault(false);
        layout->addWidget(button, row++, 1);
    }
    layout->addWidget(new QLabel("Example:"), 7, 0);
    layout->addWidget(m_example, 8, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    AddOkCancel(*this, *buttons);
    layout->addLayout(buttons, 9, 0, 1, 2);

    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) {
            m_current = item->data(Qt::UserRole).toInt();
            UpdateExample();
        }
    });
    connect(m_add, &QPushButton::clicked, this, &CTextStylesDlg::AddStyle);
    connect(modify, &QPushButton::clicked, this, &CTextStylesDlg::ModifyStyle);
    connect(m_delete, &QPushButton::clicked, this, &CTextStylesDlg::DeleteStyle);
    connect(m_save, &QPushButton::clicked, this, &CTextStylesDlg::SaveStyle);
    connect(load, &QPushButton::clicked, this, &CTextStylesDlg::LoadStyles);
    FillList();
}

void CTextStylesDlg::SetCurrentStyle(int index)
{
    m_current = std::clamp(index, 0, m_work.GetCount() - 1);
    SelectStyle(m_current);
}

void CTextStylesDlg::SetLocked(bool locked)
{
    m_locked = locked;
    m_list->setEnabled(!locked);
    m_add->setEnabled(!locked);
    UpdateExample();
}

void CTextStylesDlg::showEvent(QShowEvent* event)
{
    UpdateExample();
    QDialog::showEvent(event);
}

void CTextStylesDlg::FillList()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (int index = 0; index < m_work.GetCount(); ++index) {
        auto* item = new QListWidgetItem(NameOf(m_work.GetStyles().GetStyle(index)));
        item->setData(Qt::UserRole, index);
        m_list->addItem(item);
    }
    SelectStyle(m_current);
}

void CTextStylesDlg::SelectStyle(int index)
{
    const QSignalBlocker blocker(m_list);
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == index)
            m_list->setCurrentRow(row);
    UpdateExample();
}

void CTextStylesDlg::UpdateExample()
{
    const bool userStyle = !CTextStyleWorkingCopy::IsStandard(m_current);
    m_delete->setEnabled(userStyle);
    m_save->setEnabled(userStyle);
    const tagETextStyle& style = m_work.GetStyles().GetStyle(m_current);
    m_example->setFont(FontOfStyle(style));
    QPalette palette = m_example->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(style.colour)));
    m_example->setPalette(palette);
    m_example->setText(m_exampleText.isEmpty() ? NameOf(style) : m_exampleText);
}

void CTextStylesDlg::ModifyStyle()
{
    tagETextStyle style = m_work.GetStyles().GetStyle(m_current);
    if (!ChooseStyleFont(this, style))
        return;
    m_work.Modify(m_current, style);
    UpdateExample();
}

void CTextStylesDlg::AddStyle()
{
    tagETextStyle style = m_work.GetStyles().GetStyle(m_current);
    if (!ChooseStyleFont(this, style))
        return;
    // Until the name is new, or the user gives up.
    for (;;) {
        CTextStylesNewDlg names(this);
        if (names.exec() != QDialog::Accepted)
            return;
        const std::string name = names.GetName().toStdString();
        if (!name.empty() && !m_work.IsNameTaken(name)) {
            style.name = name;
            break;
        }
    }
    const int added = m_work.Add(style);
    if (!m_locked)
        m_current = added;
    FillList();
}

void CTextStylesDlg::DeleteStyle()
{
    const QString name = NameOf(m_work.GetStyles().GetStyle(m_current));
    if (CTextStyleWorkingCopy::IsStandard(m_current)) {
        QMessageBox::warning(this, windowTitle(), QString("You cannot delete standard '%1' style!").arg(name));
        return;
    }
    QMessageBox::warning(
        this, windowTitle(),
        QString("All texts associated with '%1' style will be associated with default style.\n").arg(name));
    const int row = m_list->currentRow();
    m_work.Delete(m_current);
    FillList();
    const int keptRow = std::min(row, m_list->count() - 1);
    m_list->setCurrentRow(keptRow);
    m_current = m_list->item(keptRow)->data(Qt::UserRole).toInt();
    UpdateExample();
}

void CTextStylesDlg::SaveStyle()
{
    const tagETextStyle& style = m_work.GetStyles().GetStyle(m_current);
    const QString name = NameOf(style);
    CETextStyleLib library;
    const int existing = library.FindStyleByName(style.name);
    if (existing >= 0) {
        const auto answer = QMessageBox::question(
            this, "Text style exists",
            QString("Text style named %1 already exists in library. Do you want to overwrite the old style with the "
                    "new one?")
                .arg(name));
        if (answer != QMessageBox::Yes)
            return;
        library.ReplaceStyle(existing, style);
    } else {
        library.AppendStyle(style);
    }
    // The success is told only once the file holds the style.
    if (!ReportFailure(library.Save()))
        return;
    QMessageBox::information(
        this, QApplication::applicationName(),
        QString("%1 has been successfully added to text styles library and can be imported to each ENF document.")
            .arg(name));
}

void CTextStylesDlg::LoadStyles()
{
    CETextStyleLib library;
    CTextStylesLibDialog dialog(library, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int row = m_list->currentRow();
    m_work.AddMissing(dialog.GetChosen());
    FillList();
    if (!m_locked && row >= 0)
        m_list->setCurrentRow(row);
    if (QListWidgetItem* item = m_list->currentItem())
        m_current = item->data(Qt::UserRole).toInt();
    UpdateExample();
}

} // namespace notavio
