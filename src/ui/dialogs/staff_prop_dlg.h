// Staff properties: whether a staff is shown, its kind (notation, percussion or tablature), the line spacing of the
// current line and the bars per line, for the scope chosen.

#pragma once

#include "editing/staff_properties.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace notavio {

struct TStaffDialogResult {
    StaffScope scope = StaffScope::EntirePart;
    bool visibility = false;
    bool show = true;
    bool lineSpacing = false;
    bool staffType = false;
    int staffKind = 0;
    bool setBarsPerLine = false;
    int barsPerLine = 4;
};

class CStaffPropDlg : public QDialog {
public:
    // Without a row in the current line the staff can be neither shown there nor given that line's spacing.
    CStaffPropDlg(const QString& partName, bool hasRow, QWidget* parent = nullptr);

    // The first row with these values; false, with the choice unchanged, when there is none.
    bool SelectStaffKind(int lineCount, int reference, int hiddenLineMask, StaffKindGroup group);
    TStaffKind GetStaffKind() const;
    TStaffDialogResult GetResult() const;

    // Hiding a staff asks first, unless the user has declined the question for good.
    void accept() override;

private:
    void UpdateControls();

    bool m_hasRow;
    bool m_scopeTouched = false;
    QComboBox* m_scope;
    QCheckBox* m_visibility;
    QRadioButton* m_hide;
    QRadioButton* m_show;
    QCheckBox* m_lineSpacing;
    QCheckBox* m_staffType;
    QComboBox* m_kind;
    QCheckBox* m_setBars;
    QSpinBox* m_bars;
};

} // namespace notavio
