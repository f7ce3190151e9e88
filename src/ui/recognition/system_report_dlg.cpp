#include "ui/recognition/system_report_dlg.h"

#include "base/settings/settings.h"
#include "recognition/run/system_stats.h"
#include "ui/framework/conversions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notavio {

CSummaryAfterRecogDlg::CSummaryAfterRecogDlg(const TRecogSystemStats& stats, QWidget* parent)
    : QDialog(parent), m_doNotShow(new QCheckBox("Do not show System Reports anymore"))
{
    setWindowTitle("System Report");

    auto* report = new QPlainTextEdit(ToQString(stats.FormatReport()));
    report->setReadOnly(true);
    report->setMinimumWidth(480);
    report->setFixedHeight(report->fontMetrics().lineSpacing() * 4 + 12);
    auto* advice = new QLabel("Light leaking into the margins of scanned music and brackets that are cut off are the "
                              "most likely causes of systems that are incorrectly joined or split.");
    advice->setWordWrap(true);
    advice->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton("Open ENF file", QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(report);
    layout->addWidget(advice);
    layout->addWidget(m_doNotShow);
    layout->addWidget(buttons);
}

bool CSummaryAfterRecogDlg::IsDoNotShowChecked() const
{
    return m_doNotShow->isChecked();
}

void ShowSystemReport(const TRecogSystemStats& stats, QWidget* parent)
{
    CSummaryAfterRecogDlg dialog(stats, parent);
    dialog.exec();
    if (dialog.IsDoNotShowChecked())
        AppSettings().Set(setting::kShowSystemReport, false);
}

} // namespace notavio
