#pragma once

// Note values and their lengths. Score time is counted in ticks; a whole note has 172032, which divides by 3 and 7.

#include <algorithm>

namespace notavio {

enum class NoteValue {
    DoubleWhole = 1,
    Whole,
    Half,
    Quarter,
    Eighth,
    Sixteenth,
    ThirtySecond,
    SixtyFourth,
    HundredTwentyEighth,
};

constexpr int kWholeTicks = 172032;
constexpr int kQuarterTicks = kWholeTicks / 4;
constexpr int kMaxDots = 6;
constexpr int kVoiceCount = 4;
constexpr int kNoVoice = -1;

// The stored number of a note value, 1 to 9.
constexpr int DurationCode(NoteValue value)
{
    return static_cast<int>(value);
}

constexpr NoteValue NoteValueOfCode(int code)
{
    return static_cast<NoteValue>(std::clamp(code, 1, DurationCode(NoteValue::HundredTwentyEighth)));
}

// The number of flags or beams.
constexpr int FlagCount(NoteValue value)
{
    return std::max(DurationCode(value) - DurationCode(NoteValue::Quarter), 0);
}

constexpr int TicksOf(NoteValue value, int dots = 0)
{
    int addition = 2 * kWholeTicks >> (DurationCode(value) - 1);
    int ticks = addition;
    for (int dot = 0; dot < dots; ++dot) {
        addition /= 2;
        ticks += addition;
    }
    return ticks;
}

// A metronome marking such as "dotted quarter = 60".
struct TTempo {
    NoteValue unit = NoteValue::Quarter;
    int dots = 0;
    int beatsPerMinute = 120;

    constexpr int GetQuartersPerMinute() const
    {
        return static_cast<int>(static_cast<long long>(TicksOf(unit, dots)) * beatsPerMinute / kQuarterTicks);
    }
    bool operator==(const TTempo&) const = default;
};

} // namespace notavio
