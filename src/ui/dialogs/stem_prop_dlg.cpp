#include "ui/dialogs/stem_prop_dlg.h"

#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "model/symbols/notes/stem_articulations.h"
#include "ui/dialogs/dialog_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

namespace notavio {
namespace {

struct TMarkRow {
    StemMark mark;
    const char* tab;
    const char* caption;
    const char* dontUse;
    const char* applyToAll;
    int minimum;
    int maximum;
    TSetting<int> setting;
    int offset; // What the stored amount leaves out of the percentage.
};

constexpr TMarkRow kMarks[] = {
    {StemMark::Staccato, "Staccato", "Shorten note duration of associated note.", "Do not shorten note duration.",
     "Apply these setting to all staccatos.", 25, 90, setting::kStaccatoAmount, 0},
    {StemMark::Tenuto, "Tenuto", "Lengthen note duration of associated note.", "Do not lengthen note duration.",
     "Apply these setting to all tenutos.", 105, 150, setting::kTenutoAmount, 100},
    {StemMark::Fermata, "Fermata", "Reduce tempo for the duration of associated note.", "Do not reduce tempo.",
     "Apply these setting to all fermatas.", 25, 90, setting::kFermataPercent, 0},
    {StemMark::Accent, "Accents", "Increase velocity of associated note.", "Do not increase velocity.",
     "Apply these setting to all accents.", 110, 200, setting::kAccentAmount, 100},
};

const TMarkRow& RowOf(StemMark mark)
{
    return kMarks[static_cast<int>(mark)];
}

// The fermata's slider runs the other way: to the right, the tempo slows more.
int SliderOf(const TMarkRow& row, int value)
{
    return row.mark == StemMark::Fermata ? row.minimum + row.maximum - value : value;
}

constexpr Accidental kOrnamentAccidentals[] = {Accidental::None, Accidental::Sharp, Accidental::Flat,
                                               Accidental::Natural};

} // namespace

int MarkPlaybackCode(StemMark mark, int percent, bool dontUse)
{
    const TMarkRow& row = RowOf(mark);
    // A fermata is kept as a signed percentage; below 1 it is not played.
    if (mark == StemMark::Fermata)
        return dontUse ? -percent : percent;
    return TPlaybackAmount{percent - row.offset, dontUse}.GetCode();
}

TMarkPlayback MarkPlaybackOfCode(StemMark mark, int code)
{
    const TMarkRow& row = RowOf(mark);
    int value = 0;
    bool dontUse = false;
    if (mark == StemMark::Fermata) {
        value = std::abs(code);
        dontUse = code < 1;
    } else {
        const TPlaybackAmount amount = TPlaybackAmount::FromCode(code);
        value = amount.amount + row.offset;
        dontUse = amount.switchedOff;
    }
    if (value < row.minimum || value > row.maximum)
        value = std::clamp(value, row.minimum, row.maximum);
    return {mark, value, dontUse};
}

Accidental CStemPropDlg::AccidentalOfIndex(int index)
{
    return index >= 0 && index < 4 ? kOrnamentAccidentals[index] : Accidental::None;
}

int CStemPropDlg::IndexOfAccidental(Accidental accidental)
{
    for (int index = 0; index < 4; ++index)
        if (kOrnamentAccidentals[index] == accidental)
            return index;
    return 0;
}

CStemPropDlg::CStemPropDlg(const TStemDialogInput& input, QWidget* parent)
    : QDialog(parent),
      m_input(input),
      m_tabs(new QTabBar),
      m_caption(new QLabel),
      m_slider(new QSlider(Qt::Horizontal)),
      m_value(new QLabel),
      m_dontUse(new QCheckBox),
      m_applyToAll(new QCheckBox),
      m_futureFiles(new QCheckBox("Apply these settings for all future files.")),
      m_halfBeam(new QComboBox),
      m_head(new QComboBox),
      m_duration(new QComboBox),
      m_dots(new QComboBox),
      m_upper(new QComboBox),
      m_lower(new QComboBox),
      m_similar(new QCheckBox("Apply to all similar note values")),
      m_selected(new QCheckBox("Apply to selected notes"))
{
    setWindowTitle("Properties");
    m_halfBeam->addItems({"Left beam", "Right Beam"});
    m_head->addItems({"Default", "Full triangle", "Empty Triangle", "FullDiamond", "EmptyDiamond", "X"});
    m_duration->addItems({"Double", "Whole", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "1/128"});
    m_dots->addItems({"None", "1", "2", "3", "4", "5", "6"});
    m_duration->setObjectName("duration");
    for (QComboBox* combo : {m_upper, m_lower})
        combo->addItems({"None", "Sharp", "Flat", "Natural"});

    auto* layout = new QVBoxLayout(this);
    auto* values = new QGridLayout;
    values->addWidget(new QLabel("Duration:"), 0, 0);
    values->addWidget(m_duration, 0, 1);
    values->addWidget(new QLabel("Dots:"), 0, 2);
    values->addWidget(m_dots, 0, 3);
    auto* halfBeamLabel = new QLabel("Default half-beam direction:");
    values->addWidget(halfBeamLabel, 1, 0, 1, 2);
    values->addWidget(m_halfBeam, 1, 2, 1, 2);
    layout->addLayout(values);

    auto* heads = new QGroupBox("Note head type:");
    auto* headLayout = new QVBoxLayout(heads);
    headLayout->addWidget(m_head);
    headLayout->addWidget(m_similar);
    headLayout->addWidget(m_selected);
    layout->addWidget(heads);

    auto* ornament = new QGroupBox(input.ornament == Ornament::Turn ? "Turn accidentals:" : "Mordent accidental:");
    auto* ornamentLayout = new QGridLayout(ornament);
    auto* upLabel = new QLabel("Up:");
    auto* downLabel = new QLabel("Down:");
    ornamentLayout->addWidget(upLabel, 0, 0);
    ornamentLayout->addWidget(m_upper, 0, 1);
    ornamentLayout->addWidget(downLabel, 1, 0);
    ornamentLayout->addWidget(m_lower, 1, 1);
    layout->addWidget(ornament);

    auto* page = new QGroupBox;
    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(m_caption, 0, 0, 1, 3);
    pageLayout->addWidget(m_slider, 1, 0);
    pageLayout->addWidget(m_value, 1, 1);
    pageLayout->addWidget(new QLabel("%"), 1, 2);
    pageLayout->addWidget(m_dontUse, 2, 0, 1, 3);
    pageLayout->addWidget(m_applyToAll, 3, 0, 1, 3);
    pageLayout->addWidget(m_futureFiles, 4, 0, 1, 3);
    auto* defaults = new QHBoxLayout;
    QPushButton* back = AddButton(*defaults, "Back to default");
    QPushButton* reset = AddButton(*defaults, "Reset defaults");
    defaults->addStretch();
    pageLayout->addLayout(defaults, 5, 0, 1, 3);
    layout->addWidget(m_tabs);
    layout->addWidget(page);
    AddOkCancel(*this, *layout);

    m_duration->setCurrentIndex(std::clamp(input.durationCode - 1, 0, 8));
    m_dots->setCurrentIndex(std::clamp(input.dots, 0, 6));
    m_head->setCurrentIndex(std::clamp(input.headShape, 0, 5));
    m_halfBeam->setCurrentIndex(input.halfBeam != 0 ? 1 : 0);
    m_upper->setCurrentIndex(IndexOfAccidental(input.upperAccidental));
    m_lower->setCurrentIndex(IndexOfAccidental(input.lowerAccidental));

    heads->setVisible(input.hasNote);
    if (input.noteSelected)
        m_selected->setChecked(true);
    else
        m_selected->setEnabled(false);
    const bool hasHalfBeam = input.hasStem && input.durationCode >= 5;
    halfBeamLabel->setVisible(hasHalfBeam);
    m_halfBeam->setVisible(hasHalfBeam);
    m_halfBeam->setEnabled(input.beamed);
    ornament->setVisible(input.hasStem && input.ornament != Ornament::None);
    for (QWidget* widget : {static_cast<QWidget*>(upLabel), static_cast<QWidget*>(m_upper)})
        widget->setVisible(input.ornament != Ornament::LowerMordent);
    for (QWidget* widget : {static_cast<QWidget*>(downLabel), static_cast<QWidget*>(m_lower)})
        widget->setVisible(input.ornament != Ornament::UpperMordent);

    std::vector<StemMark> marks;
    if (input.hasStem)
        marks = {StemMark::Staccato, StemMark::Tenuto, StemMark::Accent};
    marks.push_back(StemMark::Fermata);
    int first = -1;
    for (const StemMark mark : marks) {
        m_entries.push_back(MarkPlaybackOfCode(mark, input.playback[static_cast<std::size_t>(mark)]));
        m_tabs->addTab(RowOf(mark).tab);
        if (first < 0 && input.present[static_cast<std::size_t>(mark)])
            first = static_cast<int>(m_entries.size()) - 1;
    }
    LoadEntry(std::max(first, 0));
    m_tabs->setCurrentIndex(std::max(first, 0));

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        StoreEntry();
        LoadEntry(index);
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value->setText(
            QString::number(SliderOf(RowOf(m_entries[static_cast<std::size_t>(m_current)].mark), position)));
    });
    connect(m_dontUse, &QCheckBox::toggled, this, [this](bool off) {
        m_slider->setEnabled(!off);
        m_value->setEnabled(!off);
    });
    connect(back, &QPushButton::clicked, this, &CStemPropDlg::BackToDefault);
    connect(reset, &QPushButton::clicked, this, &CStemPropDlg::ResetDefault);
}

void CStemPropDlg::StoreEntry()
{
    if (m_current < 0)
        return;
    TMarkPlayback& entry = m_entries[static_cast<std::size_t>(m_current)];
    entry.value = SliderOf(RowOf(entry.mark), m_slider->value());
    entry.dontUse = m_dontUse->isChecked();
    entry.applyToAll = m_applyToAll->isChecked();
    entry.futureFiles = m_futureFiles->isChecked();
}

void CStemPropDlg::LoadEntry(int index)
{
    m_current = index;
    const TMarkPlayback& entry = m_entries[static_cast<std::size_t>(index)];
    const TMarkRow& row = RowOf(entry.mark);
    m_caption->setText(row.caption);
    m_dontUse->setText(row.dontUse);
    m_applyToAll->setText(row.applyToAll);
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(row.minimum, row.maximum);
    m_slider->setValue(SliderOf(row, entry.value));
    m_value->setText(QString::number(entry.value));
    m_dontUse->setChecked(entry.dontUse);
    m_applyToAll->setChecked(entry.applyToAll);
    m_futureFiles->setChecked(entry.futureFiles);
    m_slider->setEnabled(!entry.dontUse);
    m_value->setEnabled(!entry.dontUse);
}

void CStemPropDlg::BackToDefault()
{
    StoreEntry();
    TMarkPlayback& entry = m_entries[static_cast<std::size_t>(m_current)];
    const TMarkPlayback stored = MarkPlaybackOfCode(entry.mark, AppSettings().Get(RowOf(entry.mark).setting));
    entry.value = stored.value;
    entry.dontUse = stored.dontUse;
    LoadEntry(m_current);
}

// The setting of the current mark goes back to what a new installation has, once the dialog ends with OK.
void CStemPropDlg::ResetDefault()
{
    m_reset[static_cast<std::size_t>(m_entries[static_cast<std::size_t>(m_current)].mark)] = true;
}

void CStemPropDlg::accept()
{
    StoreEntry();
    for (const TMarkRow& row : kMarks)
        if (m_reset[static_cast<std::size_t>(row.mark)])
            AppSettings().Set(row.setting, GetSettingInfo(row.setting.id).defaultNumber);
    for (const TMarkPlayback& entry : m_entries)
        if (entry.futureFiles)
            AppSettings().Set(RowOf(entry.mark).setting, MarkPlaybackCode(entry.mark, entry.value, entry.dontUse));
    QDialog::accept();
}

TStemDialogResult CStemPropDlg::GetResult() const
{
    return {.durationCode = m_duration->currentIndex() + 1,
            .dots = m_dots->currentIndex(),
            .halfBeam = m_halfBeam->currentIndex(),
            .headShape = m_head->currentIndex(),
            .similarValues = m_input.hasNote && m_similar->isChecked(),
            .selectedNotes = m_input.hasNote && m_selected->isEnabled() && m_selected->isChecked(),
            .upperAccidental = AccidentalOfIndex(m_upper->currentIndex()),
            .lowerAccidental = AccidentalOfIndex(m_lower->currentIndex()),
            .marks = m_entries};
}

} // namespace notavio
