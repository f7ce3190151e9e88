// Properties of a note or a rest: its value and dots, the side of a partial beam, the note head, the accidentals of a
// mordent or turn, and how its staccato, tenuto, accent and fermata are played.

#pragma once

#include "model/score/notation_kinds.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTabBar;

namespace notavio {

enum class StemMark { Staccato, Tenuto, Fermata, Accent };
enum class Ornament { None, UpperMordent, LowerMordent, Turn };

// A mark's playback as it is stored: the amount in the low seven bits, and bit 7 when it is not played.
struct TMarkPlayback {
    StemMark mark = StemMark::Staccato;
    int value = 0; // In percent, as the slider shows it.
    bool dontUse = false;
    bool applyToAll = false;
    bool futureFiles = false;
};

// The stored byte of a mark, and back: staccato and fermata keep the percentage, tenuto and accent what it adds.
int MarkPlaybackCode(StemMark mark, int percent, bool dontUse);
TMarkPlayback MarkPlaybackOfCode(StemMark mark, int code);

struct TStemDialogInput {
    bool hasStem = false;
    bool hasNote = false;      // A note on a stem of a half note or shorter.
    bool noteSelected = false; // "Apply to selected notes" is offered.
    int durationCode = 4;
    int dots = 0;
    int headShape = 0;
    int halfBeam = 1; // 0 left, 1 right
    bool beamed = false;
    Ornament ornament = Ornament::None;
    Accidental upperAccidental = Accidental::None;
    Accidental lowerAccidental = Accidental::None;
    // The stored bytes, and which marks the symbol has.
    std::array<int, 4> playback{};
    std::array<bool, 4> present{};
};

struct TStemDialogResult {
    int durationCode = 4;
    int dots = 0;
    int halfBeam = 1;
    int headShape = 0;
    bool similarValues = false;
    bool selectedNotes = false;
    Accidental upperAccidental = Accidental::None;
    Accidental lowerAccidental = Accidental::None;
    std::vector<TMarkPlayback> marks;
};

class CStemPropDlg : public QDialog {
public:
    explicit CStemPropDlg(const TStemDialogInput& input, QWidget* parent = nullptr);

    TStemDialogResult GetResult() const;
    void accept() override;

    static Accidental AccidentalOfIndex(int index);
    static int IndexOfAccidental(Accidental accidental);

private:
    void StoreEntry();
    void LoadEntry(int index);
    void BackToDefault();
    void ResetDefault();

    TStemDialogInput m_input;
    std::vector<TMarkPlayback> m_entries;
    int m_current = -1;
    std::array<bool, 4> m_reset{};
    QTabBar* m_tabs;
    QLabel* m_caption;
    QSlider* m_slider;
    QLabel* m_value;
    QCheckBox* m_dontUse;
    QCheckBox* m_applyToAll;
    QCheckBox* m_futureFiles;
    QComboBox* m_halfBeam;
    QComboBox* m_head;
    QComboBox* m_duration;
    QComboBox* m_dots;
    QComboBox* m_upper;
    QComboBox* m_lower;
    QCheckBox* m_similar;
    QCheckBox* m_selected;
};

} // namespace notavio
