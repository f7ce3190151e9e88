// Go To: a score part, a page or a bar by its number. The kind chosen stays for the next time.

#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSpinBox;

namespace notavio {

class CGotoDlg : public QDialog {
public:
    enum Kind { Part, Page, Bar, KindCount };

    explicit CGotoDlg(QWidget* parent = nullptr);

    // Before the dialog runs. A value outside its range is brought into it when it is read.
    void SetRange(Kind kind, int minimum, int maximum, int value);
    // Switched off, the check box cannot be ticked.
    void SetOpenInNewView(bool open);

    static Kind GetKind();
    int GetValue(Kind kind) const { return m_values[kind]; }
    bool OpensInNewView() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakeValue();
    void ShowKind();

    std::array<int, KindCount> m_minimum{1, 1, 1};
    std::array<int, KindCount> m_maximum{1, 1, 1};
    std::array<int, KindCount> m_values{1, 1, 1};
    Kind m_shown;
    QButtonGroup* m_kinds;
    QLabel* m_numberLabel;
    QSpinBox* m_number;
    QLabel* m_range;
    QCheckBox* m_newView;
};

} // namespace notavio
