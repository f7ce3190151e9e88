// Bracketing Options: which staves of a part square brackets, curly braces and drawn-through barlines group. The
// dialog works on a copy of the values; the caller writes them back after OK.

#pragma once

#include "editing/bracket_model.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace notavio {

class CBracketDlg : public QDialog {
public:
    static constexpr int kMaxTakenRows = 100;

    CBracketDlg(CBracketModel& model, QWidget* parent = nullptr);

    void accept() override;

private:
    std::vector<int> GetTakenRows() const;
    void SetGroup(BracketKind kind);
    void Clear(int mask);
    void AfterChange(bool completeBarlines);
    BarlineBreaks GetBreaks() const;
    void UpdateControls();

    CBracketModel& m_model;
    QListWidget* m_list;
    QPushButton* m_setBracket;
    QPushButton* m_clearBracket;
    QPushButton* m_setBrace;
    QPushButton* m_clearBrace;
    QPushButton* m_setBarline;
    QPushButton* m_clearBarlines;
    QPushButton* m_clearParts;
    QCheckBox* m_byBrackets;
    QCheckBox* m_byStaff;
    QCheckBox* m_correction;
};

} // namespace notavio
