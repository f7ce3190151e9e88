// "System Report": shown once after a score has been recognised. How many systems were found on how many pages, and
// the largest and smallest of them: a system of an unexpected size is the usual sign that systems were wrongly joined
// or split on a scan.

#pragma once

#include <QDialog>

class QCheckBox;

namespace notavio {

struct TRecogSystemStats;

class CSummaryAfterRecogDlg : public QDialog {
public:
    CSummaryAfterRecogDlg(const TRecogSystemStats& stats, QWidget* parent);

    bool IsDoNotShowChecked() const;

private:
    QCheckBox* m_doNotShow;
};

// Shows the report, and turns the report off for good when the user asks to.
void ShowSystemReport(const TRecogSystemStats& stats, QWidget* parent);

} // namespace notavio
