// The Transpose dialog. "Type" chooses what changes (the clef, the key or a number of half steps) and how, with the
// chosen clef and key shown on a small staff; "Limits" chooses the bars, the staff and the voice.

#pragma once

#include "editing/transpose_range.h"
#include "editing/transpose_settings.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;

namespace notavio {

class CTransposeTypePage;

// What the range page offers, from the score.
struct TTransposeLimits {
    int firstBar = 1;
    int lastBar = 1;
    std::vector<std::string> staffNames;
    std::optional<std::pair<int, int>> selectedBars; // The lowest and highest bar number of the selection.
    int currentStaff = -1;                           // Index of the staff that the user works on, if any.
};

class CTransposeRangePage : public QWidget {
public:
    CTransposeRangePage(const TTransposeLimits& limits, QWidget* parent = nullptr);

    void SetTypePage(const CTransposeTypePage& page) { m_typePage = &page; }
    TTransposeRange GetRange() const;
    // 0 for all staves, else the staff's index plus one.
    int GetStaffChoice() const;
    void SetStaffChoice(int choice);
    // The staff that the user works on, else the first.
    int GetCurrentStaffChoice() const { return m_limits.currentStaff >= 0 ? m_limits.currentStaff + 1 : 1; }
    // -1 for all voices, else 0 to 3.
    int GetVoice() const;
    bool HasSelection() const { return m_limits.selectedBars.has_value(); }
    // Refuses a through bar before the from bar, with a message.
    bool Validate();
    void UpdateControls();

private:
    TTransposeLimits m_limits;
    const CTransposeTypePage* m_typePage = nullptr;
    QButtonGroup* m_kinds;
    QSpinBox* m_from;
    QSpinBox* m_through;
    QComboBox* m_staff;
    QComboBox* m_voice;
};

class CTransposeTypePage : public QWidget {
public:
    explicit CTransposeTypePage(CTransposeRangePage& rangePage, QWidget* parent = nullptr);

    // The key and clef with which the range begins; they are also what the page starts with.
    void InitFromScore(const TRangeStart& start);
    void WriteSettings(const TransposeSettings& settings);
    void ReadSettings(TransposeSettings& settings) const;

    TransposeType GetTransposeType() const { return m_type; }
    void SetTransposeType(TransposeType type);
    TransposeDirection GetDirection() const;
    void SetDirection(TransposeDirection direction);
    int GetKeyValue() const { return m_keyValue; }
    void SetKeyValue(int fifths);
    ClefKind GetClefValue() const { return m_clefValue; }
    void SetClefValue(ClefKind clef);
    int GetHalfSteps() const;
    int GetOctaves() const;
    const TRangeStart& GetStart() const { return m_start; }
    bool AsksForChordSymbol() const;

    // "C Major" and "A Minor" for no accidentals.
    static QString MajorKeyName(int fifths);
    static QString MinorKeyName(int fifths);

private:
    void ChangeType(TransposeType type);
    void SetScrollMode();
    void OnScrollAction(int action);
    void UpdateControls();

    CTransposeRangePage& m_rangePage;
    TransposeType m_type = TransposeType::Key;
    int m_keyValue = 0;
    ClefKind m_clefValue = ClefKind::Treble;
    TRangeStart m_start;
    int m_keyModeKey = 0;
    int m_keyModeStaff = 0;
    ClefKind m_clefModeClef = ClefKind::Treble;
    int m_clefModeStaff = 1;
    bool m_enharmonic = false;

    QButtonGroup* m_types;
    QLabel* m_majorName;
    QLabel* m_minorName;
    QScrollBar* m_scroll;
    QWidget* m_picture;
    QCheckBox* m_moveNotes;
    QButtonGroup* m_directions;
    QSpinBox* m_halfSteps;
    QSpinBox* m_octaves;
    QCheckBox* m_moveRests;
    QCheckBox* m_adjustStems;
    QCheckBox* m_transposeSymbols;
    QCheckBox* m_askForChord;
    QComboBox* m_strategy;
};

class CTransposeDlg : public QDialog {
public:
    CTransposeDlg(const TTransposeLimits& limits, QWidget* parent = nullptr);

    CTransposeTypePage& GetTypePage() const { return *m_typePage; }
    CTransposeRangePage& GetRangePage() const { return *m_rangePage; }

    void accept() override;

private:
    QTabWidget* m_tabs;
    CTransposeRangePage* m_rangePage;
    CTransposeTypePage* m_typePage;
};

} // namespace notavio
