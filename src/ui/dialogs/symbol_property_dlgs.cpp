#include "ui/dialogs/symbol_property_dlgs.h"

#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "editing/property_values.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/framework/conversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace notavio {
namespace {

// The value that a setting has on a new installation.
int FactoryValue(TSetting<int> setting)
{
    return GetSettingInfo(setting.id).defaultNumber;
}

QSlider* MakeSlider(int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(1);
    return slider;
}

// Labels under a slider, spread from its left to its right end.
QHBoxLayout* MakeScale(std::initializer_list<const char*> labels)
{
    auto* scale = new QHBoxLayout;
    int index = 0;
    for (const char* text : labels) {
        if (index++ > 0)
            scale->addStretch();
        scale->addWidget(new QLabel(text));
    }
    return scale;
}

// The signature's list and whether its change is announced at the end of the line before.
void LayOutSignatureDialog(QDialog& dialog, QComboBox& signature, QCheckBox& noCourtesy)
{
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("Signature type:");
    label->setBuddy(&signature);
    row->addWidget(label);
    row->addWidget(&signature);
    layout->addLayout(row);
    layout->addWidget(&noCourtesy);
    AddOkCancel(dialog, *layout);
}

} // namespace

CArpeggioPropDlg::CArpeggioPropDlg(QWidget* parent)
    : QDialog(parent),
      m_slider(MakeSlider(0, 4)),
      m_applyToAll(new QCheckBox("Apply these settings to all arpeggios")),
      m_futureFiles(new QCheckBox("Apply these settings in for all future files?"))
{
    setWindowTitle("Arpeggio properties");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_slider);
    layout->addLayout(MakeScale({"Don't play arpeggio", "Half duration arpeggio", "Full duration arpeggio"}));
    layout->addWidget(m_applyToAll);
    layout->addWidget(m_futureFiles);
    auto* defaults = new QHBoxLayout;
    QPushButton* back = AddButton(*defaults, "Back to default");
    QPushButton* reset = AddButton(*defaults, "Reset Defaults");
    defaults->addStretch();
    layout->addLayout(defaults);
    AddOkCancel(*this, *layout);
    connect(back, &QPushButton::clicked, this, [this] {
        const int style =
            m_resetPressed ? FactoryValue(setting::kArpeggioSpread) : AppSettings().Get(setting::kArpeggioSpread);
        m_slider->setValue(ArpeggioSliderOfStyle(style));
    });
    connect(reset, &QPushButton::clicked, this, [this] { m_resetPressed = true; });
}

void CArpeggioPropDlg::SetArpeggioStyle(int style)
{
    m_slider->setValue(ArpeggioSliderOfStyle(style));
}

int CArpeggioPropDlg::GetArpeggioStyle() const
{
    return ArpeggioStyleOfSlider(m_slider->value());
}

bool CArpeggioPropDlg::AppliesToAll() const
{
    return m_applyToAll->isChecked();
}

bool CArpeggioPropDlg::IsForFutureFiles() const
{
    return m_futureFiles->isChecked();
}

CBarlinePropertiesDlg::CBarlinePropertiesDlg(const TBarlineProperties& properties, bool splitEnabled,
                                             bool repeatEnabled, bool playbackEnabled, QWidget* parent)
    : QDialog(parent),
      m_playback(new QComboBox),
      m_pageLayout(new QComboBox),
      m_invisible(new QCheckBox("Make invisible")),
      m_split(new QCheckBox("Split Systems")),
      m_repeat(new QComboBox)
{
    setWindowTitle("Barline Properties");
    m_playback->addItems({"Current Time Signature", "As written"});
    m_pageLayout->addItems({"Default", "Break page at this barline", "Never break system at this barline"});
    m_repeat->addItems({"2 (Default)", "3", "4", "5", "6", "7", "8"});

    auto* layout = new QVBoxLayout(this);
    auto* propertiesBox = new QGroupBox("Properties:");
    auto* grid = new QGridLayout(propertiesBox);
    auto* playbackLabel = new QLabel("Playback:\n(number of beats in measure)");
    auto* repeatLabel = new QLabel("Repeat Section:");
    grid->addWidget(playbackLabel, 0, 0);
    grid->addWidget(m_playback, 0, 1);
    grid->addWidget(new QLabel("Page layout:"), 1, 0);
    grid->addWidget(m_pageLayout, 1, 1);
    grid->addWidget(repeatLabel, 2, 0);
    grid->addWidget(m_repeat, 2, 1);
    grid->addWidget(m_invisible, 3, 0, 1, 2);
    layout->addWidget(propertiesBox);
    auto* actions = new QGroupBox("Actions:");
    (new QVBoxLayout(actions))->addWidget(m_split);
    layout->addWidget(actions);
    AddOkCancel(*this, *layout);

    m_playback->setCurrentIndex(std::clamp(properties.playback, 0, 1));
    m_pageLayout->setCurrentIndex(std::clamp(properties.pageLayout, 0, 2));
    m_invisible->setChecked(properties.invisible);
    m_split->setChecked(properties.split);
    m_repeat->setCurrentIndex(std::clamp(properties.repeat, 0, m_repeat->count() - 1));
    m_split->setEnabled(splitEnabled);
    for (QWidget* widget : {static_cast<QWidget*>(m_repeat), static_cast<QWidget*>(repeatLabel)})
        widget->setEnabled(repeatEnabled);
    for (QWidget* widget : {static_cast<QWidget*>(m_playback), static_cast<QWidget*>(playbackLabel)})
        widget->setEnabled(playbackEnabled);
}

TBarlineProperties CBarlinePropertiesDlg::GetProperties() const
{
    return {m_playback->currentIndex(), m_pageLayout->currentIndex(), m_invisible->isChecked(),
            m_split->isEnabled() && m_split->isChecked(), m_repeat->currentIndex()};
}

CKeySignaturePropertiesDlg::CKeySignaturePropertiesDlg(const TKeySignature& key, QWidget* parent)
    : QDialog(parent), m_key(new QComboBox), m_noCourtesy(new QCheckBox("Don't show key change at the end of staff."))
{
    setWindowTitle("Key Signature properties");
    m_key->addItems({"7b", "6b", "5b", "4b", "3b", "2b", "1b", "-", "1#", "2#", "3#", "4#", "5#", "6#", "7#"});
    m_key->setCurrentIndex(KeyIndexOf(key));
    m_noCourtesy->setChecked(!key.showChangeAtLineEnd);
    LayOutSignatureDialog(*this, *m_key, *m_noCourtesy);
}

TKeySignature CKeySignaturePropertiesDlg::GetKey() const
{
    return KeyOfIndex(m_key->currentIndex(), !m_noCourtesy->isChecked());
}

CTimeSignaturePropertiesDlg::CTimeSignaturePropertiesDlg(const TTimeSignature& time, QWidget* parent)
    : QDialog(parent),
      m_time(time),
      m_text(new QComboBox),
      m_noCourtesy(new QCheckBox("Don't show signature change at the end of system."))
{
    setWindowTitle("Time Signature properties");
    m_text->setEditable(true);
    m_text->addItems({"C", "C|", "2/2", "4/4", "8/8", "2/4", "4/8", "6/4", "3/4", "12/8", "9/8", "6/8", "3/8"});
    m_text->setCurrentText(ToQString(FormatTimeSignature(time)));
    m_noCourtesy->setChecked(!time.showChangeAtLineEnd);
    LayOutSignatureDialog(*this, *m_text, *m_noCourtesy);
}

void CTimeSignaturePropertiesDlg::accept()
{
    const std::optional<TTimeSignature> time =
        ParseTimeSignature(m_text->currentText().toStdString(), !m_noCourtesy->isChecked());
    if (!time) {
        QMessageBox::warning(this, windowTitle(),
                             "Enter a time signature such as 3/4 or 6/8, C or C|. The lower number must be 1, 2, 4, "
                             "8, 16, 32, 64 or 128.");
        m_text->setFocus();
        return;
    }
    m_time = *time;
    QDialog::accept();
}

CTrillPropDlg::CTrillPropDlg(int value, QWidget* parent)
    : QDialog(parent),
      m_slider(MakeSlider(1, 32)),
      m_level(new QLineEdit),
      m_futureFiles(new QCheckBox("Apply these settings in for all future files?")),
      m_applyToAll(new QCheckBox("Apply this settings to all trills"))
{
    setWindowTitle("Trill Properties");
    m_level->setReadOnly(true);
    m_level->setMaximumWidth(50);
    auto* layout = new QVBoxLayout(this);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel("Permutation Level"));
    levelRow->addWidget(m_level);
    levelRow->addStretch();
    layout->addLayout(levelRow);
    layout->addWidget(m_slider);
    layout->addLayout(MakeScale({"4th", "8th", "16th", "32nd", "64th", "128th"}));

    auto* examples = new QGroupBox("Examples:");
    auto* grid = new QGridLayout(examples);
    const char* notes[] = {"Whole note", "Half note", "Quarter note", "Eighth note", "16th"};
    for (int i = 0; i < 5; ++i) {
        m_examples[static_cast<std::size_t>(i)] = new QLabel;
        grid->addWidget(new QLabel(notes[i]), i, 0);
        grid->addWidget(new QLabel("will create"), i, 1);
        grid->addWidget(m_examples[static_cast<std::size_t>(i)], i, 2);
        grid->addWidget(new QLabel("subnotes."), i, 3);
    }
    layout->addWidget(examples);
    layout->addWidget(m_futureFiles);
    layout->addWidget(m_applyToAll);
    auto* defaults = new QHBoxLayout;
    QPushButton* back = AddButton(*defaults, "Back to default");
    QPushButton* reset = AddButton(*defaults, "Reset Defaults");
    defaults->addStretch();
    layout->addLayout(defaults);
    AddOkCancel(*this, *layout);

    m_slider->setValue(std::clamp(value & kTrillLevelMask, 1, 32));
    ShowExamples();
    connect(m_slider, &QSlider::valueChanged, this, [this] { ShowExamples(); });
    connect(back, &QPushButton::clicked, this, [this] {
        const int level = m_resetPressed ? FactoryValue(setting::kTrillValue)
                                         : AppSettings().Get(setting::kTrillValue) & kTrillLevelMask;
        m_slider->setValue(level);
    });
    connect(reset, &QPushButton::clicked, this, [this] { m_resetPressed = true; });
}

void CTrillPropDlg::ShowExamples()
{
    m_level->setText(QString::number(GetLevel()));
    const std::array<int, 5> counts = TrillExampleCounts(GetLevel());
    for (std::size_t i = 0; i < counts.size(); ++i)
        m_examples[i]->setText(QString::number(counts[i]));
}

int CTrillPropDlg::GetLevel() const
{
    return m_slider->value() & kTrillLevelMask;
}

bool CTrillPropDlg::AppliesToAll() const
{
    return m_applyToAll->isChecked();
}

bool CTrillPropDlg::IsForFutureFiles() const
{
    return m_futureFiles->isChecked();
}

CTupletPropertiesDlg::CTupletPropertiesDlg(int division, int value, bool hideNumber, bool hideSymbol, QWidget* parent)
    : QDialog(parent),
      m_division(new QSpinBox),
      m_value(new QSpinBox),
      m_hideNumber(new QCheckBox("Value Number")),
      m_numberScope(new QComboBox),
      m_hideSymbol(new QCheckBox("Symbol")),
      m_symbolScope(new QComboBox)
{
    setWindowTitle("Tuplet Properties:");
    for (QSpinBox* spin : {m_division, m_value})
        spin->setRange(1, 100);
    m_division->setValue(division);
    m_value->setValue(value);
    m_hideNumber->setChecked(hideNumber);
    m_hideSymbol->setChecked(hideSymbol);
    m_numberScope->addItems({"Only this symbol", "All symbols"});
    m_symbolScope->addItems({"Only this symbol", "All subsequent symbols"});

    auto* layout = new QVBoxLayout(this);
    auto* ratio = new QGridLayout;
    ratio->addWidget(new QLabel("Division"), 0, 0);
    ratio->addWidget(new QLabel("Value"), 0, 2);
    ratio->addWidget(m_division, 1, 0);
    ratio->addWidget(new QLabel(":"), 1, 1);
    ratio->addWidget(m_value, 1, 2);
    layout->addLayout(ratio);
    auto* hide = new QGroupBox("Hide");
    auto* grid = new QGridLayout(hide);
    grid->addWidget(new QLabel("Apply to:"), 0, 1);
    grid->addWidget(m_hideNumber, 1, 0);
    grid->addWidget(m_numberScope, 1, 1);
    grid->addWidget(m_hideSymbol, 2, 0);
    grid->addWidget(m_symbolScope, 2, 1);
    layout->addWidget(hide);
    AddOkCancel(*this, *layout);
}

int CTupletPropertiesDlg::GetDivision() const
{
    return m_division->value();
}

int CTupletPropertiesDlg::GetValue() const
{
    return m_value->value();
}

bool CTupletPropertiesDlg::HidesNumber() const
{
    return m_hideNumber->isChecked();
}

CTupletPropertiesDlg::HideScope CTupletPropertiesDlg::GetNumberScope() const
{
    return static_cast<HideScope>(m_numberScope->currentIndex());
}

bool CTupletPropertiesDlg::HidesSymbol() const
{
    return m_hideSymbol->isChecked();
}

CTupletPropertiesDlg::HideScope CTupletPropertiesDlg::GetSymbolScope() const
{
    return static_cast<HideScope>(m_symbolScope->currentIndex());
}

} // namespace notavio
