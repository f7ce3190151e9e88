#include "ui/dialogs/structure_dlgs.h"

#include "ui/dialogs/dialog_layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace notavio {

CAltEndRepDlg::CAltEndRepDlg(std::uint32_t mask, QWidget* parent) : QDialog(parent), m_mask(mask)
{
    setWindowTitle("Repeats");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select Ending Sequence."));
    auto* boxes = new QHBoxLayout;
    for (std::size_t i = 0; i < m_endings.size(); ++i) {
        m_endings[i] = new QCheckBox(QString::number(i + 1));
        m_endings[i]->setChecked((mask >> i) & 1);
        boxes->addWidget(m_endings[i]);
    }
    layout->addLayout(boxes);
    AddOkCancel(*this, *layout);
}

std::uint32_t CAltEndRepDlg::GetMask() const
{
    std::uint32_t mask = m_mask & ~std::uint32_t{0xFF};
    for (std::size_t i = 0; i < m_endings.size(); ++i)
        if (m_endings[i]->isChecked())
            mask |= std::uint32_t{1} << i;
    return mask;
}

CAddEmptyPagesDlg::CAddEmptyPagesDlg(int lineCount, int barsPerLine, QWidget* parent)
    : QDialog(parent), m_lines(new QSpinBox), m_bars(new QSpinBox)
{
    setWindowTitle("Add empty pages");
    m_lines->setRange(1, 100);
    m_lines->setValue(lineCount);
    m_bars->setRange(1, 10);
    m_bars->setValue(barsPerLine);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Number of systems"), 0, 0);
    grid->addWidget(m_lines, 0, 1);
    grid->addWidget(new QLabel("Number of measures per system"), 1, 0);
    grid->addWidget(m_bars, 1, 1);
    layout->addLayout(grid);
    AddOkCancel(*this, *layout);
}

int CAddEmptyPagesDlg::GetLineCount() const
{
    return m_lines->value();
}

int CAddEmptyPagesDlg::GetBarsPerLine() const
{
    return m_bars->value();
}

} // namespace notavio
