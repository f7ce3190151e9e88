#include "ui/dialogs/expression_dlg.h"

#include "ui/dialogs/dialog_layout.h"
#include "ui/framework/conversions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace notavio {
namespace {

ExpressionLanguage s_language = ExpressionLanguage::Italian;

} // namespace

CExpressionDlg::CExpressionDlg(QWidget* parent, const std::filesystem::path& file)
    : QDialog(parent), m_languages(new QButtonGroup(this)), m_text(new QComboBox), m_meaning(new QLabel)
{
    setWindowTitle("Expression");
    m_list.Load(file); // Without the file there is simply nothing to choose from.
    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::NoInsert);
    m_text->setMinimumWidth(260);
    m_text->setMaxVisibleItems(15);
    m_meaning->setWordWrap(true);
    m_meaning->setMinimumHeight(48);
    m_meaning->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    auto* languages = new QHBoxLayout;
    const char* names[kExpressionLanguageCount] = {"Italian", "German", "French", "English"};
    for (int index = 0; index < kExpressionLanguageCount; ++index) {
        auto* button = new QRadioButton(names[index]);
        m_languages->addButton(button, index);
        languages->addWidget(button);
    }
    layout->addLayout(languages);
    layout->addWidget(m_text);
    auto* definition = new QGroupBox("Definition");
    (new QVBoxLayout(definition))->addWidget(m_meaning);
    layout->addWidget(definition);
    AddOkCancel(*this, *layout);

    m_languages->button(static_cast<int>(s_language))->setChecked(true);
    FillTerms();
    ShowMeaning();
    connect(m_languages, &QButtonGroup::idClicked, this, [this](int id) {
        s_language = static_cast<ExpressionLanguage>(id);
        FillTerms();
    });
    connect(m_text, &QComboBox::editTextChanged, this, [this] { ShowMeaning(); });
    connect(m_text, &QComboBox::activated, this, [this](int index) {
        m_text->setEditText(m_text->itemText(index));
        ShowMeaning();
    });
}

void CExpressionDlg::SetExpressionText(const QString& text)
{
    if (!text.isEmpty()) {
        s_language = m_list.FindLanguage(text.toStdString());
        m_languages->button(static_cast<int>(s_language))->setChecked(true);
        FillTerms();
    }
    m_text->setEditText(text);
    ShowMeaning();
}

QString CExpressionDlg::GetExpressionText() const
{
    return m_text->currentText();
}

QString CExpressionDlg::GetMeaning() const
{
    return m_meaning->text();
}

ExpressionLanguage CExpressionDlg::GetLanguage()
{
    return s_language;
}

// The typed text stays while the list changes.
void CExpressionDlg::FillTerms()
{
    const QString text = m_text->currentText();
    const QSignalBlocker blocker(m_text);
    m_text->clear();
    QStringList terms;
    for (const std::string& term : m_list.GetTerms(s_language))
        terms.append(ToQString(term));
    terms.sort(Qt::CaseInsensitive);
    m_text->addItems(terms);
    m_text->setEditText(text);
}

void CExpressionDlg::ShowMeaning()
{
    m_meaning->setText(ToQString(m_list.GetMeaning(m_text->currentText().toStdString())));
}

} // namespace notavio
