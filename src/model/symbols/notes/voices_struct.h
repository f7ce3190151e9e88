// The voice matcher. Going through a measure column by column, it remembers what each of the four voices last held
// and until when, and says which voice each symbol of the next column continues. Times are ticks.
#pragma once

#include <array>
#include <optional>

namespace notavio {

// Voice i receives the symbol that was in voice order[i].
using TVoiceOrder = std::array<int, 4>;
constexpr TVoiceOrder kUnchangedVoiceOrder{0, 1, 2, 3};

// Quintuplets and their like do not come to whole ticks.
constexpr int kRoundingTicks = 4;

struct TVoiceMember {
    int length = 0;
    int stemDirection = 0; // +1 up, -1 down, 0 without a stem
    int step = 0;          // staff step of the middle of the chord, or of the rest
    bool isRest = false;

    // Voices that the symbol has reason to be in; -1 for none.
    int permanentVoice = -1;
    int beamVoice = -1;
    int tupletVoice = -1;
    int tieVoice = -1;
};

using TVoiceColumn = std::array<std::optional<TVoiceMember>, 4>;

class CVoicesStruct {
public:
    // Where several voices sound at once, stems tell them apart: up for the first and third, down for the others.
    explicit CVoicesStruct(bool isPolyphonic) : m_isPolyphonic(isPolyphonic) {}

    TVoiceOrder Match(const TVoiceColumn& column, int onset) const;
    // Takes a column as it finally stands.
    void Advance(const TVoiceColumn& column, int onset);

private:
    struct TVoiceState {
        int end = -1;
        int stemDirection = 0;
        std::optional<int> step;
    };

    int PlacementCost(const TVoiceMember& member, int voice, int onset) const;
    int OrderCost(const TVoiceColumn& column, const TVoiceOrder& order, int onset) const;

    bool m_isPolyphonic;
    std::array<TVoiceState, 4> m_voices;
};

} // namespace notavio
