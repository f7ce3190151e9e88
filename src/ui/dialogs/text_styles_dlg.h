// The text-style editor of a score, the question for a new style's name, and the library of styles from which
// other scores can take them.

#pragma once

#include "editing/text_style_edit.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace notavio {

class CETextStyleLib;

class CTextStylesNewDlg : public QDialog {
public:
    explicit CTextStylesNewDlg(QWidget* parent = nullptr);

    QString GetName() const;

private:
    QLineEdit* m_name;
};

// Chooses styles of the library, and takes styles out of it for good when the dialog ends with OK.
class CTextStylesLibDialog : public QDialog {
public:
    CTextStylesLibDialog(CETextStyleLib& library, QWidget* parent = nullptr);

    const std::vector<tagETextStyle>& GetChosen() const { return m_chosen; }
    void accept() override;
    void reject() override;

private:
    void FillList();
    void Remove();
    // The library's styles whose names are selected, in the library's order.
    std::vector<int> GetSelectedStyles() const;

    CETextStyleLib& m_library;
    std::vector<tagETextStyle> m_chosen;
    std::vector<tagETextStyle> m_removed;
    QListWidget* m_list;
};

class CTextStylesDlg : public QDialog {
public:
    CTextStylesDlg(const CETextStyleMgr& table, const QString& exampleText, QWidget* parent = nullptr);

    // Before the dialog runs. Locked, the user works on the given style only.
    void SetCurrentStyle(int index);
    void SetLocked(bool locked);

    const CTextStyleWorkingCopy& GetWorkingCopy() const { return m_work; }
    int GetCurrentStyle() const { return m_current; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList();
    void SelectStyle(int index);
    void UpdateExample();
    bool ChooseFont(tagETextStyle& style);
    void AddStyle();
    void ModifyStyle();
    void DeleteStyle();
    void SaveStyle();
    void LoadStyles();

    CTextStyleWorkingCopy m_work;
    QString m_exampleText;
    int m_current = 0;
    bool m_locked = false;
    QListWidget* m_list;
    QLabel* m_example;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_save;
};

} // namespace notavio
