#include "ui/dialogs/tempo_dlg.h"

#include "editing/property_values.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/dialogs/music_glyphs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace notavio {
namespace {

constexpr int kBpmPerSliderStep = 10;

struct TBaseNote {
    const char* text;
    NoteValue unit;
    int dots;
};
constexpr TBaseNote kBaseNotes[] = {{"eighth", NoteValue::Eighth, 0},
                                    {"quarter", NoteValue::Quarter, 0},
                                    {"dotted quarter", NoteValue::Quarter, 1},
                                    {"half", NoteValue::Half, 0}};
constexpr int kQuarterItem = 1;

char32_t MetronomeNote(NoteValue unit)
{
    switch (unit) {
    case NoteValue::Half: return 0xECA3;
    case NoteValue::Eighth: return 0xECA7;
    default: return 0xECA5;
    }
}

constexpr char32_t kMetronomeDot = 0xECB7;

} // namespace

CTempoCtrl::CTempoCtrl(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 50);
}

void CTempoCtrl::SetTempo(const TTempo& tempo)
{
    m_tempo = tempo;
    update();
}

void CTempoCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor text = palette().color(QPalette::Text);
    const double baseline = height() - 20;
    const double em = 24;
    double x = 10;
    DrawMusicGlyph(painter, MetronomeNote(m_tempo.unit), {x, baseline}, em, text);
    x += em * 0.5;
    for (int dot = 0; dot < m_tempo.dots; ++dot, x += em * 0.25)
        DrawMusicGlyph(painter, kMetronomeDot, {x + em * 0.1, baseline}, em, text);
    painter.setPen(text);
    painter.drawText(QPointF(x + em * 0.2, baseline), QString(" = %1  ").arg(m_tempo.beatsPerMinute));
}

CTempoDlg::CTempoDlg(const TTempo& tempo, QWidget* parent)
    : QDialog(parent),
      m_tempo(tempo),
      m_preview(new CTempoCtrl),
      m_edit(new QSpinBox),
      m_slider(new QSlider(Qt::Horizontal)),
      m_baseNote(new QComboBox)
{
    setWindowTitle("Tempo");
    m_edit->setRange(kMinTempo, kMaxTempo);
    m_slider->setRange(kMinTempo / kBpmPerSliderStep, kMaxTempo / kBpmPerSliderStep);
    m_slider->setTickPosition(QSlider::TicksBelow);
    for (const TBaseNote& note : kBaseNotes)
        m_baseNote->addItem(note.text);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    auto* grid = new QGridLayout;
    auto* valueLabel = new QLabel("&Tempo value");
    valueLabel->setBuddy(m_edit);
    auto* noteLabel = new QLabel("&Base note");
    noteLabel->setBuddy(m_baseNote);
    grid->addWidget(valueLabel, 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(m_slider, 1, 0, 1, 2);
    auto* scale = new QHBoxLayout;
    for (const char* tick : {"30", "50", "100", "150", "200"}) {
        if (scale->count())
            scale->addStretch();
        scale->addWidget(new QLabel(tick));
    }
    grid->addLayout(scale, 2, 0, 1, 2);
    grid->addWidget(noteLabel, 3, 0);
    grid->addWidget(m_baseNote, 3, 1);
    layout->addLayout(grid);
    AddOkCancel(*this, *layout);

    int item = kQuarterItem;
    for (int i = 0; i < static_cast<int>(std::size(kBaseNotes)); ++i)
        if (kBaseNotes[i].unit == tempo.unit && kBaseNotes[i].dots == tempo.dots)
            item = i;
    m_baseNote->setCurrentIndex(item);
    m_tempo.beatsPerMinute = std::clamp(tempo.beatsPerMinute, kMinTempo, kMaxTempo);
    m_edit->setValue(m_tempo.beatsPerMinute);
    m_slider->setValue((m_tempo.beatsPerMinute + kBpmPerSliderStep / 2) / kBpmPerSliderStep);
    m_preview->SetTempo(m_tempo);

    connect(m_slider, &QSlider::sliderMoved, this, &CTempoDlg::OnSliderMoved);
    connect(m_slider, &QSlider::actionTriggered, this, [this] { OnSliderMoved(m_slider->sliderPosition()); });
    connect(m_edit, &QSpinBox::valueChanged, this, &CTempoDlg::OnEditChanged);
    connect(m_baseNote, &QComboBox::currentIndexChanged, this, &CTempoDlg::OnBaseNoteChanged);
}

TTempo CTempoDlg::GetTempo() const
{
    const TBaseNote& note = kBaseNotes[std::clamp(m_baseNote->currentIndex(), 0, 3)];
    return {note.unit, note.dots, std::clamp(m_edit->value(), kMinTempo, kMaxTempo)};
}

void CTempoDlg::OnSliderMoved(int position)
{
    m_edit->setValue(position * kBpmPerSliderStep);
}

void CTempoDlg::OnEditChanged(int beatsPerMinute)
{
    m_tempo.beatsPerMinute = std::clamp(beatsPerMinute, kMinTempo, kMaxTempo);
    const int position = (m_tempo.beatsPerMinute + kBpmPerSliderStep / 2) / kBpmPerSliderStep;
    if (m_slider->value() != position) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(position);
    }
    m_preview->SetTempo(m_tempo);
}

// The speed stays: the beats per minute follow the length of the new beat.
void CTempoDlg::OnBaseNoteChanged()
{
    const TBaseNote& note = kBaseNotes[std::clamp(m_baseNote->currentIndex(), 0, 3)];
    const int rescaled = RescaleTempo(m_tempo.beatsPerMinute, m_tempo.unit, m_tempo.dots, note.unit, note.dots);
    m_tempo.unit = note.unit;
    m_tempo.dots = note.dots;
    m_edit->setValue(std::clamp(rescaled, kMinTempo, kMaxTempo));
    OnEditChanged(m_edit->value());
}

} // namespace notavio
