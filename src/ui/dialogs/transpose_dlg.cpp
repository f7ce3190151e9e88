#include "ui/dialogs/transpose_dlg.h"

#include "model/drawing/glyph.h"
#include "model/score/staff_position.h"
#include "model/symbols/key_signature_chunk.h"
#include "ui/dialogs/music_glyphs.h"
#include "ui/framework/conversions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace notavio {
namespace {

constexpr int kMaxClef = static_cast<int>(ClefKind::BassOctaveDown);

// Tonics along the circle of fifths, from seven flats to seven sharps.
constexpr const char* kMajorTonics[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                        "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
constexpr const char* kMinorTonics[] = {"Ab", "Eb", "Bb", "F",  "C",  "G",  "D", "A",
                                        "E",  "B",  "F#", "C#", "G#", "D#", "A#"};

// The small staff of the type page, showing the clef and the key that would be chosen.
class CThumbKey : public QWidget {
public:
    explicit CThumbKey(const CTransposeTypePage& page) : m_page(page) { setMinimumSize(150, 90); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), palette().base());
        const TransposeType type = m_page.GetTransposeType();
        if (type == TransposeType::HalfSteps)
            return;
        const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
        const QColor text = palette().color(QPalette::Text);
        constexpr int kLineGap = 10;
        constexpr int kInset = 2;
        const int middle = height() / 2;
        painter.setPen(grey);
        for (int line = -2; line <= 2; ++line)
            painter.drawLine(kInset, middle + line * kLineGap, width() - kInset, middle + line * kLineGap);

        const auto yOfStep = [&](int step) { return middle - (step - 4) * kLineGap / 2.0; };
        const double em = 4 * kLineGap;
        const ClefKind clef = m_page.GetClefValue();
        const int clefStep = clef == ClefKind::Bass || clef == ClefKind::BassOctaveUp ||
                                     clef == ClefKind::BassOctaveDown || clef == ClefKind::Tenor
                                 ? 6
                             : clef == ClefKind::Alto ? 4
                                                      : 2;
        DrawMusicGlyph(painter, static_cast<char32_t>(GetClefGlyph(static_cast<int>(clef))), {8, yOfStep(clefStep)}, em,
                       type == TransposeType::Clef ? text : grey);

        const int fifths = m_page.GetKeyValue();
        const bool flats = fifths < 0;
        const CKeySignatureChunk::TPositions positions = CKeySignatureChunk::GetAccidentalPositions(clef, flats);
        const double gap = flats ? 10 : 12;
        const char32_t glyph = static_cast<char32_t>(flats ? Glyph::AccidentalFlat : Glyph::AccidentalSharp);
        for (int i = 0; i < std::abs(fifths); ++i)
            DrawMusicGlyph(painter, glyph, {44 + i * gap, yOfStep(StepOf(positions[static_cast<std::size_t>(i)]))}, em,
                           type == TransposeType::Key ? text : grey);
    }

private:
    const CTransposeTypePage& m_page;
};

QRadioButton* AddRadio(QButtonGroup& group, QLayout& layout, const QString& text, int id)
{
    auto* button = new QRadioButton(text);
    group.addButton(button, id);
    layout.addWidget(button);
    return button;
}

// A button group takes -1 for no id at all.
int DirectionId(TransposeDirection direction)
{
    return static_cast<int>(direction) + 1;
}

QSpinBox* MakeSpin(int minimum, int maximum)
{
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    return spin;
}

} // namespace

CTransposeRangePage::CTransposeRangePage(const TTransposeLimits& limits, QWidget* parent)
    : QWidget(parent),
      m_limits(limits),
      m_kinds(new QButtonGroup(this)),
      m_from(MakeSpin(limits.firstBar, limits.lastBar)),
      m_through(MakeSpin(limits.firstBar, limits.lastBar)),
      m_staff(new QComboBox),
      m_voice(new QComboBox)
{
    auto* range = new QGroupBox("Range");
    auto* rangeLayout = new QGridLayout(range);
    auto* radios = new QVBoxLayout;
    AddRadio(*m_kinds, *radios, "&Entire Score", static_cast<int>(TransposeRangeKind::EntireScore));
    AddRadio(*m_kinds, *radios, "&Selected Area", static_cast<int>(TransposeRangeKind::SelectedArea));
    AddRadio(*m_kinds, *radios, "&Measure", static_cast<int>(TransposeRangeKind::Measures));
    rangeLayout->addLayout(radios, 0, 0, 2, 1);
    auto* fromLabel = new QLabel("&from");
    fromLabel->setBuddy(m_from);
    auto* throughLabel = new QLabel("&through");
    throughLabel->setBuddy(m_through);
    rangeLayout->addWidget(fromLabel, 2, 0);
    rangeLayout->addWidget(m_from, 2, 1);
    rangeLayout->addWidget(throughLabel, 3, 0);
    rangeLayout->addWidget(m_through, 3, 1);

    auto* staves = new QGroupBox("Part / Voice");
    auto* stavesLayout = new QGridLayout(staves);
    auto* staffLabel = new QLabel("&Part");
    staffLabel->setBuddy(m_staff);
    auto* voiceLabel = new QLabel("Part &Voice");
    voiceLabel->setBuddy(m_voice);
    stavesLayout->addWidget(staffLabel, 0, 0);
    stavesLayout->addWidget(m_staff, 0, 1);
    stavesLayout->addWidget(voiceLabel, 1, 0);
    stavesLayout->addWidget(m_voice, 1, 1);
    m_staff->addItem("All Parts");
    for (const std::string& name : limits.staffNames)
        m_staff->addItem(ToQString(name));
    m_voice->addItems({"All Voices", "Voice 1", "Voice 2", "Voice 3", "Voice 4"});
    m_voice->setObjectName("voice");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(staves);
    layout->addStretch();

    const auto kind = limits.selectedBars ? TransposeRangeKind::SelectedArea : TransposeRangeKind::EntireScore;
    m_kinds->button(static_cast<int>(kind))->setChecked(true);
    m_from->setValue(limits.selectedBars ? limits.selectedBars->first : limits.firstBar);
    m_through->setValue(limits.selectedBars ? limits.selectedBars->second : limits.lastBar);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    connect(m_staff, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

TTransposeRange CTransposeRangePage::GetRange() const
{
    return {.kind = static_cast<TransposeRangeKind>(m_kinds->checkedId()),
            .fromBar = m_from->value(),
            .throughBar = m_through->value(),
            .staff = GetStaffChoice() - 1};
}

int CTransposeRangePage::GetStaffChoice() const
{
    return std::max(m_staff->currentIndex(), 0);
}

void CTransposeRangePage::SetStaffChoice(int choice)
{
    m_staff->setCurrentIndex(std::clamp(choice, 0, m_staff->count() - 1));
    UpdateControls();
}

int CTransposeRangePage::GetVoice() const
{
    return m_voice->isEnabled() ? m_voice->currentIndex() - 1 : -1;
}

bool CTransposeRangePage::Validate()
{
    if (GetRange().kind != TransposeRangeKind::Measures || m_through->value() >= m_from->value())
        return true;
    QMessageBox::warning(
        this, window()->windowTitle(),
        QString("Please enter an integer between %1 and %2.").arg(m_from->value()).arg(m_limits.lastBar));
    m_through->setFocus();
    return false;
}

void CTransposeRangePage::UpdateControls()
{
    const auto kind = static_cast<TransposeRangeKind>(m_kinds->checkedId());
    const bool measures = kind == TransposeRangeKind::Measures;
    m_from->setEnabled(measures);
    m_through->setEnabled(measures);
    m_kinds->button(static_cast<int>(TransposeRangeKind::SelectedArea))->setEnabled(HasSelection());
    m_staff->setEnabled(kind != TransposeRangeKind::SelectedArea);
    const bool byVoice = m_staff->isEnabled() && m_staff->currentIndex() > 0 && m_typePage &&
                         m_typePage->GetTransposeType() == TransposeType::HalfSteps;
    if (!byVoice)
        m_voice->setCurrentIndex(0);
    m_voice->setEnabled(byVoice);
}

CTransposeTypePage::CTransposeTypePage(CTransposeRangePage& rangePage, QWidget* parent)
    : QWidget(parent),
      m_rangePage(rangePage),
      m_types(new QButtonGroup(this)),
      m_majorName(new QLabel),
      m_minorName(new QLabel),
      m_scroll(new QScrollBar(Qt::Vertical)),
      m_picture(new CThumbKey(*this)),
      m_moveNotes(new QCheckBox("&Move notes")),
      m_directions(new QButtonGroup(this)),
      m_halfSteps(MakeSpin(-12, 12)),
      m_octaves(MakeSpin(-2, 2)),
      m_moveRests(new QCheckBox("Move &rests")),
      m_adjustStems(new QCheckBox("&Adjust Stems")),
      m_transposeSymbols(new QCheckBox("&Transpose Symbols")),
      m_askForChord(new QCheckBox("Ask for &New Chord Symbol")),
      m_strategy(new QComboBox)
{
    auto* types = new QHBoxLayout;
    AddRadio(*m_types, *types, "&Clef", static_cast<int>(TransposeType::Clef));
    AddRadio(*m_types, *types, "&Key", static_cast<int>(TransposeType::Key));
    AddRadio(*m_types, *types, "Change &Pitch", static_cast<int>(TransposeType::HalfSteps));

    auto* picture = new QGridLayout;
    picture->addWidget(m_majorName, 0, 0);
    picture->addWidget(m_minorName, 1, 0);
    picture->addWidget(m_picture, 0, 1, 3, 1);
    picture->addWidget(m_scroll, 0, 2, 3, 1);

    auto* directions = new QVBoxLayout;
    AddRadio(*m_directions, *directions, "&Closest", DirectionId(TransposeDirection::Closest));
    AddRadio(*m_directions, *directions, "&Up", DirectionId(TransposeDirection::Up));
    AddRadio(*m_directions, *directions, "&Down", DirectionId(TransposeDirection::Down));

    auto* numbers = new QGridLayout;
    auto* halfStepsLabel = new QLabel("No. of 1/2 &Steps\n(from -12 to 12)");
    halfStepsLabel->setBuddy(m_halfSteps);
    auto* octavesLabel = new QLabel("No. of &Octaves\n(from -2 to 2)");
    octavesLabel->setBuddy(m_octaves);
    numbers->addWidget(halfStepsLabel, 0, 0);
    numbers->addWidget(m_halfSteps, 0, 1);
    numbers->addWidget(octavesLabel, 1, 0);
    numbers->addWidget(m_octaves, 1, 1);

    m_strategy->addItems({"Keep Line-Space", "Link Accidentals to Key"});
    auto* strategyLabel = new QLabel("&Strategy");
    strategyLabel->setBuddy(m_strategy);

    auto* layout = new QGridLayout(this);
    layout->addLayout(types, 0, 0, 1, 2);
    layout->addLayout(picture, 1, 0);
    auto* moving = new QVBoxLayout;
    moving->addWidget(m_moveNotes);
    moving->addLayout(directions);
    moving->addStretch();
    layout->addLayout(moving, 1, 1);
    layout->addLayout(numbers, 2, 0, 1, 2);
    auto* options = new QGridLayout;
    options->addWidget(m_moveRests, 0, 0);
    options->addWidget(m_adjustStems, 0, 1);
    options->addWidget(m_transposeSymbols, 1, 0);
    options->addWidget(m_askForChord, 1, 1);
    options->addWidget(strategyLabel, 2, 0);
    options->addWidget(m_strategy, 2, 1);
    layout->addLayout(options, 3, 0, 1, 2);

    m_types->button(static_cast<int>(m_type))->setChecked(true);
    SetDirection(TransposeDirection::Up);
    m_adjustStems->setChecked(true);
    m_transposeSymbols->setChecked(true);
    m_strategy->setCurrentIndex(static_cast<int>(SpellingStrategy::LinkAccidentalsToKey));
    m_rangePage.SetTypePage(*this);
    m_scroll->setObjectName("clefOrKey");

    connect(m_types, &QButtonGroup::idClicked, this, [this](int id) { ChangeType(static_cast<TransposeType>(id)); });
    connect(m_scroll, &QScrollBar::actionTriggered, this, &CTransposeTypePage::OnScrollAction);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_type == TransposeType::Clef)
            m_clefValue = static_cast<ClefKind>(value);
        else if (m_type == TransposeType::Key)
            m_keyValue = -value;
        UpdateControls();
    });
    connect(m_moveNotes, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(m_transposeSymbols, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    SetScrollMode();
    UpdateControls();
}

void CTransposeTypePage::InitFromScore(const TRangeStart& start)
{
    m_start = start;
    m_keyValue = m_keyModeKey = start.key;
    m_clefValue = m_clefModeClef = start.clef;
    m_clefModeStaff = m_rangePage.GetCurrentStaffChoice();
    m_keyModeStaff = 0;
    m_rangePage.SetStaffChoice(m_type == TransposeType::Clef ? m_clefModeStaff : 0);
    SetScrollMode();
    UpdateControls();
}

void CTransposeTypePage::WriteSettings(const TransposeSettings& settings)
{
    m_enharmonic = settings.enharmonic;
    m_halfSteps->setValue(settings.halfSteps);
    m_octaves->setValue(settings.octaves);
    m_adjustStems->setChecked(settings.adjustStems);
    m_transposeSymbols->setChecked(settings.transposeChordSymbols);
    m_askForChord->setChecked(settings.askForChordSymbol);
    m_moveRests->setChecked(settings.moveRests);
    m_strategy->setCurrentIndex(static_cast<int>(settings.strategy));
    SetDirection(settings.direction);
    SetTransposeType(settings.type);
}

void CTransposeTypePage::ReadSettings(TransposeSettings& settings) const
{
    settings.type = m_type;
    settings.direction = GetDirection();
    settings.halfSteps = GetHalfSteps();
    settings.octaves = GetOctaves();
    settings.enharmonic = m_enharmonic;
    settings.adjustStems = m_adjustStems->isChecked();
    settings.transposeChordSymbols = m_transposeSymbols->isChecked();
    settings.askForChordSymbol = m_askForChord->isChecked();
    settings.moveRests = m_moveRests->isChecked();
    settings.strategy = static_cast<SpellingStrategy>(m_strategy->currentIndex());
}

void CTransposeTypePage::SetTransposeType(TransposeType type)
{
    m_type = type;
    m_types->button(static_cast<int>(type))->setChecked(true);
    m_rangePage.SetStaffChoice(type == TransposeType::Clef ? m_clefModeStaff : 0);
    SetScrollMode();
    UpdateControls();
}

TransposeDirection CTransposeTypePage::GetDirection() const
{
    if (!m_moveNotes->isChecked())
        return TransposeDirection::Stay;
    if (!m_directions->checkedButton())
        m_directions->button(DirectionId(TransposeDirection::Closest))->setChecked(true);
    return static_cast<TransposeDirection>(m_directions->checkedId() - 1);
}

void CTransposeTypePage::SetDirection(TransposeDirection direction)
{
    m_moveNotes->setChecked(direction != TransposeDirection::Stay);
    if (direction != TransposeDirection::Stay)
        m_directions->button(DirectionId(direction))->setChecked(true);
    UpdateControls();
}

void CTransposeTypePage::SetKeyValue(int fifths)
{
    m_keyValue = std::clamp(fifths, -kMaxKeyFifths, kMaxKeyFifths);
    SetScrollMode();
    UpdateControls();
}

void CTransposeTypePage::SetClefValue(ClefKind clef)
{
    m_clefValue = static_cast<ClefKind>(std::clamp(static_cast<int>(clef), 1, kMaxClef));
    SetScrollMode();
    UpdateControls();
}

int CTransposeTypePage::GetHalfSteps() const
{
    return std::clamp(m_halfSteps->value(), -12, 12);
}

int CTransposeTypePage::GetOctaves() const
{
    return std::clamp(m_octaves->value(), -2, 2);
}

bool CTransposeTypePage::AsksForChordSymbol() const
{
    return m_askForChord->isChecked() && m_askForChord->isEnabled();
}

QString CTransposeTypePage::MajorKeyName(int fifths)
{
    return QString(kMajorTonics[std::clamp(fifths, -7, 7) + 7]) + " Major";
}

QString CTransposeTypePage::MinorKeyName(int fifths)
{
    return QString(kMinorTonics[std::clamp(fifths, -7, 7) + 7]) + " Minor";
}

// One run changes either the clef or the key, never both: each mode keeps its own choice and staff.
void CTransposeTypePage::ChangeType(TransposeType type)
{
    if (type == m_type)
        return;
    if (m_type == TransposeType::Clef) {
        m_clefModeClef = m_clefValue;
        m_clefModeStaff = m_rangePage.GetStaffChoice();
    } else if (m_type == TransposeType::Key) {
        m_keyModeKey = m_keyValue;
        m_keyModeStaff = m_rangePage.GetStaffChoice();
    }
    m_type = type;
    if (type == TransposeType::Clef) {
        m_keyValue = m_start.key;
        m_clefValue = m_clefModeClef;
        m_rangePage.SetStaffChoice(m_clefModeStaff);
    } else if (type == TransposeType::Key) {
        m_clefValue = m_start.clef;
        m_keyValue = m_keyModeKey;
        m_rangePage.SetStaffChoice(m_keyModeStaff);
    } else {
        m_rangePage.SetStaffChoice(0);
    }
    SetScrollMode();
    UpdateControls();
}

void CTransposeTypePage::SetScrollMode()
{
    const QSignalBlocker blocker(m_scroll);
    if (m_type == TransposeType::Clef) {
        m_scroll->setRange(1, kMaxClef);
        m_scroll->setValue(static_cast<int>(m_clefValue));
    } else if (m_type == TransposeType::Key) {
        m_scroll->setRange(-kMaxKeyFifths, kMaxKeyFifths);
        m_scroll->setValue(-m_keyValue);
    }
}

// A page step goes to the middle of the range, and from there to its end.
void CTransposeTypePage::OnScrollAction(int action)
{
    const int middle = (m_scroll->minimum() + m_scroll->maximum()) / 2;
    const int position = m_scroll->value();
    if (action == QAbstractSlider::SliderPageStepSub)
        m_scroll->setSliderPosition(position <= middle ? m_scroll->minimum() : middle);
    else if (action == QAbstractSlider::SliderPageStepAdd)
        m_scroll->setSliderPosition(position >= middle ? m_scroll->maximum() : middle);
}

void CTransposeTypePage::UpdateControls()
{
    const bool halfSteps = m_type == TransposeType::HalfSteps;
    const bool key = m_type == TransposeType::Key;
    m_majorName->setText(MajorKeyName(m_keyValue));
    m_minorName->setText(MinorKeyName(m_keyValue));
    m_majorName->setEnabled(!halfSteps);
    m_minorName->setEnabled(!halfSteps);
    m_scroll->setEnabled(!halfSteps);
    m_octaves->setEnabled(m_type == TransposeType::Clef);
    m_moveNotes->setEnabled(key);
    for (QAbstractButton* button : m_directions->buttons())
        button->setEnabled(key && m_moveNotes->isChecked());
    m_halfSteps->setEnabled(halfSteps);
    m_askForChord->setEnabled(m_transposeSymbols->isChecked());
    m_picture->update();
    m_rangePage.UpdateControls();
}

CTransposeDlg::CTransposeDlg(const TTransposeLimits& limits, QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_rangePage(new CTransposeRangePage(limits)),
      m_typePage(new CTransposeTypePage(*m_rangePage))
{
    setWindowTitle("Transpose");
    m_tabs->addTab(m_typePage, "Type");
    m_tabs->addTab(m_rangePage, "Limits");
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != m_tabs->indexOf(m_rangePage) && !m_rangePage->Validate())
            m_tabs->setCurrentWidget(m_rangePage);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void CTransposeDlg::accept()
{
    if (!m_rangePage->Validate()) {
        m_tabs->setCurrentWidget(m_rangePage);
        return;
    }
    QDialog::accept();
}

} // namespace notavio
