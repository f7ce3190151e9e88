#include "ui/dialogs/first_page_dlg.h"

#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/style_fonts.h"
#include "ui/framework/conversions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notavio {
CFirstPageDlg::CFirstPageDlg(const THeader& header, QWidget* parent)
    : QDialog(parent),
      m_header(header),
      m_title(new QLineEdit(header.title)),
      m_composer(new QLineEdit(header.composer)),
      m_partName(new QLineEdit(header.partName)),
      m_titleOn(new QCheckBox("&Title")),
      m_composerOn(new QCheckBox("&Composer")),
      m_partNameOn(new QCheckBox("&Part name"))
{
    setWindowTitle("Header");
    m_title->setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* titleFont = new QPushButton("Set Font...");
    auto* composerFont = new QPushButton("Set Font...");
    grid->addWidget(m_titleOn, 0, 0);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(titleFont, 0, 2);
    grid->addWidget(m_composerOn, 1, 0);
    grid->addWidget(m_composer, 1, 1);
    grid->addWidget(composerFont, 1, 2);
    grid->addWidget(m_partNameOn, 2, 0);
    grid->addWidget(m_partName, 2, 1);
    layout->addLayout(grid);
    AddOkCancel(*this, *layout);
    m_partNameOn->hide();
    m_partName->hide();

    m_titleOn->setChecked(header.titleOn);
    m_composerOn->setChecked(header.composerOn);
    m_partNameOn->setChecked(header.partNameOn);
    connect(titleFont, &QPushButton::clicked, this, [this] { ChooseFont(m_header.titleStyle); });
    connect(composerFont, &QPushButton::clicked, this, [this] { ChooseFont(m_header.composerStyle); });
    // Typing into an empty line switches it on.
    const std::pair<QLineEdit*, QCheckBox*> lines[] = {
        {m_title, m_titleOn}, {m_composer, m_composerOn}, {m_partName, m_partNameOn}};
    for (const auto& [edit, check] : lines)
        connect(edit, &QLineEdit::textEdited, check, [check](const QString& text) {
            if (text.size() == 1)
                check->setChecked(true);
        });
}

THeader CFirstPageDlg::GetHeader() const
{
    THeader header = m_header;
    header.title = m_title->text();
    header.composer = m_composer->text();
    header.partName = m_partName->text();
    header.titleOn = m_titleOn->isChecked();
    header.composerOn = m_composerOn->isChecked();
    header.partNameOn = m_partNameOn->isChecked();
    return header;
}

void CFirstPageDlg::ChooseFont(tagETextStyle& style)
{
    ChooseStyleFont(this, style);
}

} // namespace notavio
