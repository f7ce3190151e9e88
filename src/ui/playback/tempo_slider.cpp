#include "ui/playback/tempo_slider.h"

#include "playback/midi_playback.h"

#include <QWheelEvent>

namespace notavio {
namespace {

constexpr int kMiddle = 50;
constexpr int kWidth = 120;

// 100 in the middle and on the other side, 300 at the end.
int Percent(int distanceFromMiddle)
{
    return 100 + 200 * std::max(distanceFromMiddle, 0) / kMiddle;
}

} // namespace

CQxTempoToolBoxSlider::CQxTempoToolBoxSlider() : QSlider(Qt::Horizontal)
{
    setRange(0, 2 * kMiddle);
    setValue(kMiddle);
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::NoFocus);
    setToolTip("Spring-loaded tempo slider");
    connect(this, &QSlider::valueChanged, [](int value) {
        GetMidiPlayback()->GetEngine().ScaleTempo(Percent(value - kMiddle), Percent(kMiddle - value));
    });
}

void CQxTempoToolBoxSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    setValue(kMiddle);
}

// A wheel is never let go, so it would leave the tempo changed.
void CQxTempoToolBoxSlider::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace notavio
