// Format Score: bars per line, the indent of the first line, the spaces around staves and between lines, and one
// scale for the whole score. Lengths are shown in the user's unit.

#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace notavio {

struct TFormatValues {
    bool setBarsPerLine = false;
    int barsPerLine = 0;
    bool setupIndents = false;
    double firstIndent = 0;
    bool setupSpacing = false;
    double betweenSystems = 0;
    double overStaff = 0;
    double belowStaff = 0;
    bool scaleScore = false;
    int scale = 100;
};

class CFormatScoreDlg : public QDialog {
public:
    CFormatScoreDlg(const TFormatValues& values, const QString& unit, int optimalScale, QWidget* parent = nullptr);

    TFormatValues GetValues() const;

private:
    void UpdateControls();

    int m_optimalScale;
    QCheckBox* m_setBarsPerLine;
    QSpinBox* m_barsPerLine;
    QCheckBox* m_setupIndents;
    QDoubleSpinBox* m_firstIndent;
    QCheckBox* m_setupSpacing;
    QDoubleSpinBox* m_overStaff;
    QDoubleSpinBox* m_belowStaff;
    QDoubleSpinBox* m_betweenSystems;
    QCheckBox* m_scaleScore;
    QSpinBox* m_scale;
    QPushButton* m_findOptimal;
    QWidget* m_percent;
    std::vector<QWidget*> m_indentLabels;
    std::vector<QWidget*> m_spacingLabels;
};

} // namespace notavio
