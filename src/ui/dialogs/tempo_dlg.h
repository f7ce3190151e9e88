// Chooses a tempo as a beat unit, its dots and beats per minute, and shows it as a metronome mark.

#pragma once

#include "model/score/durations.h"

#include <QDialog>

class QComboBox;
class QSlider;
class QSpinBox;

namespace notavio {

// The metronome mark of the dialog.
class CTempoCtrl : public QWidget {
public:
    explicit CTempoCtrl(QWidget* parent = nullptr);

    void SetTempo(const TTempo& tempo);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTempo m_tempo;
};

class CTempoDlg : public QDialog {
public:
    explicit CTempoDlg(const TTempo& tempo, QWidget* parent = nullptr);

    // The beat unit as the list shows it, and beats per minute between 30 and 200.
    TTempo GetTempo() const;

private:
    void OnSliderMoved(int position);
    void OnEditChanged(int beatsPerMinute);
    void OnBaseNoteChanged();

    TTempo m_tempo;
    CTempoCtrl* m_preview;
    QSpinBox* m_edit;
    QSlider* m_slider;
    QComboBox* m_baseNote;
};

} // namespace notavio
