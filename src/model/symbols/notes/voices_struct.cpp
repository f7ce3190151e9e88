#include "model/symbols/notes/voices_struct.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace notavio {

namespace {

// Each kind of reason outweighs all those below it.
constexpr int kPermanentVoiceCost = 20000;
constexpr int kBeamCost = 4000;
constexpr int kTupletCost = 2000;
constexpr int kBusyVoiceCost = 800;
constexpr int kTieCost = 300;
constexpr int kNewStartCost = 100;
constexpr int kStemChangeCost = 24;
constexpr int kStemSideCost = 14;
constexpr int kLargestLeap = 12;
constexpr int kCrossingCost = 6;
constexpr int kHigherVoiceCost = 3;
constexpr int kMoveCost = 1;

int Disagreement(int wantedVoice, int voice, int cost)
{
    return wantedVoice >= 0 && wantedVoice != voice ? cost : 0;
}

} // namespace

TVoiceOrder CVoicesStruct::Match(const TVoiceColumn& column, int onset) const
{
    TVoiceOrder order = kUnchangedVoiceOrder;
    TVoiceOrder best = order;
    int bestCost = INT_MAX;
    do {
        const int cost = OrderCost(column, order, onset);
        if (cost < bestCost) {
            bestCost = cost;
            best = order;
        }
    } while (std::ranges::next_permutation(order).found);
    return best;
}

void CVoicesStruct::Advance(const TVoiceColumn& column, int onset)
{
    for (size_t voice = 0; voice < column.size(); ++voice) {
        if (!column[voice])
            continue;
        const TVoiceMember& member = *column[voice];
        TVoiceState& state = m_voices[voice];
        state.end = onset + member.length;
        if (member.stemDirection != 0)
            state.stemDirection = member.stemDirection;
        if (!member.isRest || !state.step)
            state.step = member.step;
    }
}

int CVoicesStruct::OrderCost(const TVoiceColumn& column, const TVoiceOrder& order, int onset) const
{
    int cost = 0;
    const TVoiceMember* above = nullptr;
    for (int voice = 0; voice < int(order.size()); ++voice) {
        if (!column[order[voice]])
            continue;
        const TVoiceMember& member = *column[order[voice]];
        cost += PlacementCost(member, voice, onset);
        cost += order[voice] != voice ? kMoveCost : 0;
        cost += above && above->step < member.step ? kCrossingCost : 0;
        above = &member;
    }
    return cost;
}

int CVoicesStruct::PlacementCost(const TVoiceMember& member, int voice, int onset) const
{
    const TVoiceState& state = m_voices[voice];
    int cost = voice * kHigherVoiceCost + Disagreement(member.permanentVoice, voice, kPermanentVoiceCost) +
               Disagreement(member.beamVoice, voice, kBeamCost) + Disagreement(member.tupletVoice, voice, kTupletCost) +
               Disagreement(member.tieVoice, voice, kTieCost);

    if (state.end > onset + kRoundingTicks)
        cost += kBusyVoiceCost;
    else if (state.end < 0 || state.end < onset - kRoundingTicks)
        cost += kNewStartCost;

    if (!m_isPolyphonic)
        return cost;
    if (state.step)
        cost += std::min(std::abs(member.step - *state.step), kLargestLeap);
    else
        cost += kLargestLeap;
    if (member.stemDirection != 0) {
        const int usualDirection = voice % 2 == 0 ? 1 : -1;
        cost += member.stemDirection != usualDirection ? kStemSideCost : 0;
        cost += member.stemDirection == -state.stemDirection ? kStemChangeCost : 0;
    }
    return cost;
}

} // namespace notavio
