// Two small dialogs of the score's structure: the numbers of an alternative ending, and empty pages to add.

#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QSpinBox;

namespace notavio {

// Endings 1 to 8 as bits 0 to 7; the other bits pass through untouched.
class CAltEndRepDlg : public QDialog {
public:
    explicit CAltEndRepDlg(std::uint32_t mask, QWidget* parent = nullptr);

    std::uint32_t GetMask() const;

private:
    std::uint32_t m_mask;
    std::array<QCheckBox*, 8> m_endings{};
};

class CAddEmptyPagesDlg : public QDialog {
public:
    CAddEmptyPagesDlg(int lineCount, int barsPerLine, QWidget* parent = nullptr);

    int GetLineCount() const;
    int GetBarsPerLine() const;

private:
    QSpinBox* m_lines;
    QSpinBox* m_bars;
};

} // namespace notavio
