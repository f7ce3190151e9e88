#include "ui/dialogs/format_score_dlg.h"

#include "ui/dialogs/dialog_layout.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace notavio {
namespace {

QDoubleSpinBox* MakeLength(double value)
{
    auto* edit = new QDoubleSpinBox;
    edit->setDecimals(3);
    edit->setRange(0, 100);
    edit->setSingleStep(0.1);
    edit->setValue(value);
    return edit;
}

} // namespace

CFormatScoreDlg::CFormatScoreDlg(const TFormatValues& values, const QString& unit, int optimalScale, QWidget* parent)
    : QDialog(parent),
      m_optimalScale(optimalScale),
      m_setBarsPerLine(new QCheckBox("Set num of measures per system to")),
      m_barsPerLine(new QSpinBox),
      m_setupIndents(new QCheckBox("Setup indents")),
      m_firstIndent(MakeLength(values.firstIndent)),
      m_setupSpacing(new QCheckBox("Setup spacing")),
      m_overStaff(MakeLength(values.overStaff)),
      m_belowStaff(MakeLength(values.belowStaff)),
      m_betweenSystems(MakeLength(values.betweenSystems)),
      m_scaleScore(new QCheckBox("Scale entire score")),
      m_scale(new QSpinBox),
      m_findOptimal(new QPushButton("Find Optimal")),
      m_percent(new QLabel("%"))
{
    setWindowTitle("Format Score");
    m_barsPerLine->setRange(1, 10);
    m_barsPerLine->setValue(values.barsPerLine);
    m_scale->setRange(10, 300);
    m_scale->setValue(values.scale);
    m_findOptimal->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(m_setBarsPerLine, row, 0, 1, 2);
    grid->addWidget(m_barsPerLine, row++, 2);
    grid->addWidget(m_setupIndents, row++, 0, 1, 3);
    const auto addLength = [&](const char* text, QDoubleSpinBox* edit, std::vector<QWidget*>& labels) {
        auto* label = new QLabel(text);
        auto* unitLabel = new QLabel(unit);
        grid->addWidget(label, row, 1);
        grid->addWidget(edit, row, 2);
        grid->addWidget(unitLabel, row++, 3);
        labels.insert(labels.end(), {label, unitLabel});
    };
    addLength("Indent of first system:", m_firstIndent, m_indentLabels);
    grid->addWidget(m_setupSpacing, row++, 0, 1, 3);
    addLength("Over staff:", m_overStaff, m_spacingLabels);
    addLength("Below staff:", m_belowStaff, m_spacingLabels);
    addLength("Between systems:", m_betweenSystems, m_spacingLabels);
    grid->addWidget(m_scaleScore, row, 0, 1, 2);
    grid->addWidget(m_scale, row, 2);
    grid->addWidget(m_percent, row++, 3);
    grid->addWidget(m_findOptimal, row++, 2);
    layout->addLayout(grid);
    AddOkCancel(*this, *layout);

    m_setBarsPerLine->setChecked(values.setBarsPerLine);
    m_setupIndents->setChecked(values.setupIndents);
    m_setupSpacing->setChecked(values.setupSpacing);
    m_scaleScore->setChecked(values.scaleScore);
    for (QCheckBox* box : {m_setBarsPerLine, m_setupIndents, m_setupSpacing, m_scaleScore})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(m_findOptimal, &QPushButton::clicked, this, [this] { m_scale->setValue(m_optimalScale); });
    UpdateControls();
}

TFormatValues CFormatScoreDlg::GetValues() const
{
    return {.setBarsPerLine = m_setBarsPerLine->isChecked(),
            .barsPerLine = m_barsPerLine->value(),
            .setupIndents = m_setupIndents->isChecked(),
            .firstIndent = m_firstIndent->value(),
            .setupSpacing = m_setupSpacing->isChecked(),
            .betweenSystems = m_betweenSystems->value(),
            .overStaff = m_overStaff->value(),
            .belowStaff = m_belowStaff->value(),
            .scaleScore = m_scaleScore->isChecked(),
            .scale = m_scale->value()};
}

void CFormatScoreDlg::UpdateControls()
{
    m_barsPerLine->setEnabled(m_setBarsPerLine->isChecked());
    m_firstIndent->setEnabled(m_setupIndents->isChecked());
    for (QWidget* label : m_indentLabels)
        label->setEnabled(m_setupIndents->isChecked());
    for (QDoubleSpinBox* edit : {m_overStaff, m_belowStaff, m_betweenSystems})
        edit->setEnabled(m_setupSpacing->isChecked());
    for (QWidget* label : m_spacingLabels)
        label->setEnabled(m_setupSpacing->isChecked());
    m_scale->setEnabled(m_scaleScore->isChecked());
    m_percent->setEnabled(m_scaleScore->isChecked());
    m_findOptimal->setEnabled(m_scaleScore->isChecked());
}

} // namespace notavio
