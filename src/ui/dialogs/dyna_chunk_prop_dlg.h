// One dialog for the symbols whose playback two numbers describe: hairpins, slurs, crescendo and decrescendo texts,
// dynamics marks, tempo changes and tempo words. The caller sets its texts, range and defaults.

#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace notavio {

struct TTwoValueConfig {
    QString title;
    QString firstLabel;
    QString secondLabel;
    QString applyToAllText;
    QString noneText = "None";
    int minimum = 0;
    int maximum = 127;
    // What "Back to default" shows, and what "Reset Defaults" makes the defaults.
    int defaultFirst = 0;
    int defaultSecond = 0;
    bool defaultNone = false;
    int factoryFirst = 0;
    int factorySecond = 0;
    bool factoryNone = false;
    bool secondNotAboveFirst = false;
    bool firstNotAboveSecond = false;
    bool hideFirst = false;
    bool hideSecond = false;
    bool hideNone = true;
    bool showApplyToAll = true;
    bool showFutureFiles = true;
    bool showResetDefaults = true;
    bool showUncommonName = false;
    bool applyToAll = false;
};

struct TTwoValues {
    int first = 0;
    int second = 0;
    bool none = false;
    QString uncommonName;
};

class CDynaChunkPropDlg : public QDialog {
public:
    CDynaChunkPropDlg(const TTwoValueConfig& config, const TTwoValues& values, QWidget* parent = nullptr);

    // The name comes back trimmed; empty stands for the symbol's usual word.
    TTwoValues GetValues() const;
    bool AppliesToAll() const;
    bool IsForFutureFiles() const;
    bool WasResetPressed() const { return m_resetPressed; }

private:
    void FollowSlider(bool secondMoved);
    void BackToDefault();
    void ShowNumbers();

    TTwoValueConfig m_config;
    QSlider* m_first;
    QSlider* m_second;
    QLabel* m_firstNumber;
    QLabel* m_secondNumber;
    QCheckBox* m_none;
    QCheckBox* m_applyToAll;
    QCheckBox* m_futureFiles;
    QLineEdit* m_name;
    bool m_resetPressed = false;
};

} // namespace notavio
