// Between written pitches and MIDI keys. A pitch step is 7 times the octave plus the letter (C = 0 to B = 6), with
// middle C, key 60, in octave 5. An alteration is in semitones.
#pragma once

#include <array>
#include <cstdint>

namespace notavio {

struct TKeySignature;

struct TWrittenPitch {
    int pitchStep = 0;
    int alteration = 0;

    int GetLetter() const;
    int GetOctave() const;
    int GetKey() const;

    bool operator==(const TWrittenPitch&) const = default;
};

// How a key is usually written in the key signature with that many sharps (or, below zero, flats).
TWrittenPitch SpellMidiKey(int key, int fifths);

// The alteration that each line and space of a staff carries at some moment of a measure.
class CAccidentalState {
public:
    CAccidentalState() = default;
    explicit CAccidentalState(const TKeySignature& key);

    int Get(int pitchStep) const { return m_alterations[IndexOf(pitchStep)]; }
    void Set(int pitchStep, int alteration) { m_alterations[IndexOf(pitchStep)] = std::int8_t(alteration); }

private:
    static constexpr int kStepCount = 11 * 7;

    static std::size_t IndexOf(int pitchStep)
    {
        return std::size_t((pitchStep % kStepCount + kStepCount) % kStepCount);
    }

    std::array<std::int8_t, kStepCount> m_alterations{};
};

} // namespace notavio
