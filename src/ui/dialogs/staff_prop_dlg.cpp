#include "ui/dialogs/staff_prop_dlg.h"

#include "base/settings/settings.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/framework/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace notavio {

CStaffPropDlg::CStaffPropDlg(const QString& partName, bool hasRow, QWidget* parent)
    : QDialog(parent),
      m_hasRow(hasRow),
      m_scope(new QComboBox),
      m_visibility(new QCheckBox("Visibility")),
      m_hide(new QRadioButton("Hide Staff")),
      m_show(new QRadioButton("Show Staff")),
      m_lineSpacing(new QCheckBox("Apply current line spacing")),
      m_staffType(new QCheckBox("Apply staff type")),
      m_kind(new QComboBox),
      m_setBars(new QCheckBox("Set number of measures")),
      m_bars(new QSpinBox)
{
    setWindowTitle("Staff properties");
    m_scope->addItems({"All parts in all systems", "Entire part", "System+", "Current staffline or system"});
    m_scope->setCurrentIndex(static_cast<int>(StaffScope::EntirePart));
    for (const TStaffKind& kind : GetStaffKinds())
        m_kind->addItem(kind.name);
    m_bars->setRange(1, 20);
    m_bars->setValue(4);
    m_show->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Part name:"), 0, 0);
    grid->addWidget(new QLabel(partName), 0, 1);
    grid->addWidget(new QLabel("Apply to:"), 1, 0);
    grid->addWidget(m_scope, 1, 1);
    grid->addWidget(m_visibility, 2, 0);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_hide);
    radios->addWidget(m_show);
    grid->addLayout(radios, 2, 1);
    grid->addWidget(m_lineSpacing, 3, 0, 1, 2);
    grid->addWidget(m_staffType, 4, 0);
    grid->addWidget(m_kind, 4, 1);
    grid->addWidget(m_setBars, 5, 0);
    grid->addWidget(m_bars, 5, 1);
    layout->addLayout(grid);
    AddOkCancel(*this, *layout);

    connect(m_scope, &QComboBox::activated, this, [this] {
        m_scopeTouched = true;
        UpdateControls();
    });
    // Choosing a staff type before any scope means this part.
    const auto typeChosen = [this] {
        if (!m_scopeTouched)
            m_scope->setCurrentIndex(static_cast<int>(StaffScope::EntirePart));
        UpdateControls();
    };
    connect(m_kind, &QComboBox::activated, this, typeChosen);
    connect(m_staffType, &QCheckBox::clicked, this, typeChosen);
    for (QCheckBox* box : {m_visibility, m_lineSpacing, m_setBars})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    UpdateControls();
}

bool CStaffPropDlg::SelectStaffKind(int lineCount, int reference, int hiddenLineMask, StaffKindGroup group)
{
    const std::optional<int> row = FindStaffKind(lineCount, reference, hiddenLineMask, group);
    if (row)
        m_kind->setCurrentIndex(*row);
    return row.has_value();
}

TStaffKind CStaffPropDlg::GetStaffKind() const
{
    return GetStaffKinds().at(static_cast<std::size_t>(std::max(m_kind->currentIndex(), 0)));
}

TStaffDialogResult CStaffPropDlg::GetResult() const
{
    return {.scope = static_cast<StaffScope>(m_scope->currentIndex()),
            .visibility = m_visibility->isChecked(),
            .show = m_show->isChecked(),
            .lineSpacing = m_hasRow && m_lineSpacing->isChecked(),
            .staffType = m_staffType->isChecked(),
            .staffKind = m_kind->currentIndex(),
            .setBarsPerLine = m_setBars->isChecked(),
            .barsPerLine = m_bars->value()};
}

void CStaffPropDlg::UpdateControls()
{
    const bool allStaves = m_scope->currentIndex() == static_cast<int>(StaffScope::AllStaves);
    m_lineSpacing->setEnabled(m_hasRow);
    // A staff cannot be hidden in all parts and systems.
    if (allStaves && m_visibility->isChecked())
        m_show->setChecked(true);
    m_hide->setEnabled(m_visibility->isChecked() && !allStaves);
    m_show->setEnabled(m_visibility->isChecked());
    m_bars->setEnabled(m_setBars->isChecked());
    m_kind->setEnabled(m_staffType->isChecked());
}

void CStaffPropDlg::accept()
{
    if (m_visibility->isChecked() && m_hide->isChecked() && AppSettings().Get(setting::kWarnBeforeHidingStaff)) {
        bool dontAsk = false;
        const auto answer = CheckedMessageBox(
            "Removing visibility of a staff will result in loss of notation information.\nDo you want to remove "
            "visibility of this staff?",
            "Do not display this information in the future", QMessageBox::Information,
            QMessageBox::Yes | QMessageBox::No, dontAsk);
        if (dontAsk)
            AppSettings().Set(setting::kWarnBeforeHidingStaff, false);
        if (answer == QMessageBox::No)
            return;
    }
    QDialog::accept();
}

} // namespace notavio
