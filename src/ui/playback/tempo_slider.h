// The mini console's spring-loaded slider: the music runs up to three times faster or slower while it is held aside,
// and as written again when it is let go.

#pragma once

#include <QSlider>

namespace notavio {

class CQxTempoToolBoxSlider : public QSlider {
public:
    CQxTempoToolBoxSlider();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace notavio
