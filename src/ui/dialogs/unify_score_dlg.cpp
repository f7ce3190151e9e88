#include "ui/dialogs/unify_score_dlg.h"

#include "ui/dialogs/dialog_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace notavio {

CUnifyScoreDlg::CUnifyScoreDlg(const TUnifyChoices& choices, QWidget* parent)
    : QDialog(parent),
      m_keys(new QCheckBox("Unify Key Signatures")),
      m_times(new QCheckBox("Unify Time Signatures")),
      m_clefs(new QCheckBox("Unify Clef Signs")),
      m_spacing(new QCheckBox("Unify System, Staff and Line Spacing")),
      m_noLaunch(new QCheckBox("Do not launch Unify Score after Recognition")),
      m_topmost(new QRadioButton("Based on Topmost Staffline")),
      m_firstMeasure(new QRadioButton("Based on First Measure")),
      m_activeSystem(new QRadioButton("Based on active System")),
      m_firstSystem(new QRadioButton("Based on 1st System")),
      m_parse(new QCheckBox("Parse for changes"))
{
    setWindowTitle("Unify Score");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 20);
    int row = 0;
    const auto add = [&](QWidget* widget, int column) { grid->addWidget(widget, row++, column, 1, 2 - column); };
    add(m_keys, 0);
    add(m_topmost, 1);
    add(m_firstMeasure, 1);
    add(m_times, 0);
    add(m_clefs, 0);
    add(m_parse, 1);
    add(m_spacing, 0);
    add(m_activeSystem, 1);
    add(m_firstSystem, 1);
    layout->addLayout(grid);
    layout->addWidget(m_noLaunch);
    AddOkCancel(*this, *layout);
    for (const auto& [first, second] :
         {std::pair(m_topmost, m_firstMeasure), std::pair(m_activeSystem, m_firstSystem)}) {
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
    }

    m_keys->setChecked(choices.keys);
    (choices.keyBasis == KeyBasis::TopmostStaff ? m_topmost : m_firstMeasure)->setChecked(true);
    m_times->setChecked(choices.times);
    m_clefs->setChecked(choices.clefs);
    m_parse->setChecked(choices.parse);
    m_spacing->setChecked(choices.spacing);
    (choices.spacingBasis == SpacingBasis::ActiveSystem ? m_activeSystem : m_firstSystem)->setChecked(true);
    m_noLaunch->setChecked(choices.noLaunch);
    for (QCheckBox* box : {m_keys, m_clefs, m_spacing})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    UpdateControls();
}

TUnifyChoices CUnifyScoreDlg::GetChoices() const
{
    return {.keys = m_keys->isChecked(),
            .keyBasis = m_topmost->isChecked() ? KeyBasis::TopmostStaff : KeyBasis::FirstMeasure,
            .times = m_times->isChecked(),
            .clefs = m_clefs->isChecked(),
            .parse = m_parse->isChecked(),
            .spacing = m_spacing->isChecked(),
            .spacingBasis = m_activeSystem->isChecked() ? SpacingBasis::ActiveSystem : SpacingBasis::FirstSystem,
            .noLaunch = m_noLaunch->isChecked()};
}

void CUnifyScoreDlg::UpdateControls()
{
    m_topmost->setEnabled(m_keys->isChecked());
    m_firstMeasure->setEnabled(m_keys->isChecked());
    m_parse->setEnabled(m_clefs->isChecked());
    m_activeSystem->setEnabled(m_spacing->isChecked());
    m_firstSystem->setEnabled(m_spacing->isChecked());
}

} // namespace notavio
