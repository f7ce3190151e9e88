// The small property dialogs of symbols: arpeggio, key signature, time signature, trill and tuplet. Each only
// collects values: the caller fills it, runs it, and records what it reads back after OK.

#pragma once

#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace notavio {

class CArpeggioPropDlg : public QDialog {
public:
    explicit CArpeggioPropDlg(QWidget* parent = nullptr);

    void SetArpeggioStyle(int style);
    int GetArpeggioStyle() const;
    bool AppliesToAll() const;
    bool IsForFutureFiles() const;
    // "Reset Defaults" was pressed: the caller puts the factory value back into the settings.
    bool WasResetPressed() const { return m_resetPressed; }

private:
    QSlider* m_slider;
    QCheckBox* m_applyToAll;
    QCheckBox* m_futureFiles;
    bool m_resetPressed = false;
};

struct TBarlineProperties {
    int playback = 0;   // 0 as the time signature says, 1 as written
    int pageLayout = 0; // 0 default, 1 break the page here, 2 never break the line here
    bool invisible = false;
    bool split = false;
    int repeat = 0; // The number of times played, less 2.
};

class CBarlinePropertiesDlg : public QDialog {
public:
    // The choices that do not apply are disabled.
    CBarlinePropertiesDlg(const TBarlineProperties& properties, bool splitEnabled, bool repeatEnabled,
                          bool playbackEnabled, QWidget* parent = nullptr);

    TBarlineProperties GetProperties() const;

private:
    QComboBox* m_playback;
    QComboBox* m_pageLayout;
    QCheckBox* m_invisible;
    QCheckBox* m_split;
    QComboBox* m_repeat;
};

class CKeySignaturePropertiesDlg : public QDialog {
public:
    explicit CKeySignaturePropertiesDlg(const TKeySignature& key, QWidget* parent = nullptr);

    TKeySignature GetKey() const;

private:
    QComboBox* m_key;
    QCheckBox* m_noCourtesy;
};

class CTimeSignaturePropertiesDlg : public QDialog {
public:
    explicit CTimeSignaturePropertiesDlg(const TTimeSignature& time, QWidget* parent = nullptr);

    const TTimeSignature& GetTime() const { return m_time; }
    // A text that is no time signature is refused, and the dialog stays open.
    void accept() override;

private:
    TTimeSignature m_time;
    QComboBox* m_text;
    QCheckBox* m_noCourtesy;
};

class CTrillPropDlg : public QDialog {
public:
    explicit CTrillPropDlg(int value, QWidget* parent = nullptr);

    int GetLevel() const;
    bool AppliesToAll() const;
    bool IsForFutureFiles() const;
    bool WasResetPressed() const { return m_resetPressed; }

private:
    void ShowExamples();

    QSlider* m_slider;
    QLineEdit* m_level;
    std::array<QLabel*, 5> m_examples{};
    QCheckBox* m_futureFiles;
    QCheckBox* m_applyToAll;
    bool m_resetPressed = false;
};

class CTupletPropertiesDlg : public QDialog {
public:
    enum class HideScope { ThisSymbol, Others }; // "All symbols" or "All subsequent symbols"

    CTupletPropertiesDlg(int division, int value, bool hideNumber, bool hideSymbol, QWidget* parent = nullptr);

    int GetDivision() const;
    int GetValue() const;
    bool HidesNumber() const;
    HideScope GetNumberScope() const;
    bool HidesSymbol() const;
    HideScope GetSymbolScope() const;

private:
    QSpinBox* m_division;
    QSpinBox* m_value;
    QCheckBox* m_hideNumber;
    QComboBox* m_numberScope;
    QCheckBox* m_hideSymbol;
    QComboBox* m_symbolScope;
};

} // namespace notavio
