// The styles that change how whole tracks are played: swung eighths and small random changes of start and velocity.
// The document's settings switch them on and off.

#pragma once

#include "model/midi/midi_styles.h"

#include <random>

namespace notavio {

class CMidi;
class CProperties;

// Pairs of beamed eighths are played long and short, two thirds to one third.
class CStyleSwing final : public CMidiStyle {
public:
    CStyleSwing() : CMidiStyle(MidiGroupKind::Swing) {}
    void PreApply(CMidiMeasure& measure) override;
};

class CMidiRandomStyle final : public CMidiStyle {
public:
    // The largest change of a start in ticks, and of a velocity in percent of 127.
    CMidiRandomStyle(int timeAmount, int velocityAmount);

    int GetTimeAmount() const { return m_timeAmount; }
    int GetVelocityAmount() const { return m_velocityAmount; }
    void SetAmounts(int timeAmount, int velocityAmount);
    void PreApply(CMidiMeasure& measure) override;

private:
    // From -1 to 1, small values more often than large ones.
    double Draw();

    int m_timeAmount;
    int m_velocityAmount;
    std::minstd_rand m_random;
};

// Adds, changes or removes the styles as the document's settings ask. True when anything changed.
bool UpdatePlayingStyles(CMidi& midi, const CProperties& settings);

} // namespace notavio
