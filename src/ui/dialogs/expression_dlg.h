// Chooses the text of an expression symbol among the musical terms of one language, and shows what the term means.
// The language stays chosen from one use to the next.

#pragma once

#include "editing/expression_list.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;

namespace notavio {

class CExpressionDlg : public QDialog {
public:
    explicit CExpressionDlg(QWidget* parent = nullptr, const std::filesystem::path& file = GetExpressionFilePath());

    // The text of the symbol, empty for a new one; it chooses the language in which it is listed.
    void SetExpressionText(const QString& text);
    QString GetExpressionText() const;
    QString GetMeaning() const;
    static ExpressionLanguage GetLanguage();

private:
    void FillTerms();
    void ShowMeaning();

    CExpressionList m_list;
    QButtonGroup* m_languages;
    QComboBox* m_text;
    QLabel* m_meaning;
};

} // namespace notavio
