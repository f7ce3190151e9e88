// Unify Score: which of the signatures, clefs and spacing of a part are made the same through it.

#pragma once

#include "editing/unify_score.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace notavio {

enum class SpacingBasis { ActiveSystem, FirstSystem };

struct TUnifyChoices {
    bool keys = true;
    KeyBasis keyBasis = KeyBasis::TopmostStaff;
    bool times = false;
    bool clefs = false;
    bool parse = false;
    bool spacing = false;
    SpacingBasis spacingBasis = SpacingBasis::ActiveSystem;
    bool noLaunch = false; // Unify Score does not run by itself after recognition.
};

class CUnifyScoreDlg : public QDialog {
public:
    CUnifyScoreDlg(const TUnifyChoices& choices, QWidget* parent = nullptr);

    TUnifyChoices GetChoices() const;

private:
    void UpdateControls();

    QCheckBox* m_keys;
    QCheckBox* m_times;
    QCheckBox* m_clefs;
    QCheckBox* m_spacing;
    QCheckBox* m_noLaunch;
    QRadioButton* m_topmost;
    QRadioButton* m_firstMeasure;
    QRadioButton* m_activeSystem;
    QRadioButton* m_firstSystem;
    QCheckBox* m_parse;
};

} // namespace notavio
