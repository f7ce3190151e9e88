#include "editing/transpose_settings.h"

#include "base/settings/settings.h"

#include <algorithm>

namespace notavio {
namespace {

enum OptionBit : int {
    kEnharmonic = 1 << 0,
    kAdjustStems = 1 << 1,
    kTransposeChordSymbols = 1 << 2,
    kAskForChordSymbol = 1 << 3,
    kMoveRests = 1 << 4,
};

TransposeDirection DirectionOf(int stored)
{
    switch (stored) {
    case -1: return TransposeDirection::Down;
    case 0: return TransposeDirection::Stay;
    case 1: return TransposeDirection::Up;
    default: return TransposeDirection::Closest;
    }
}

} // namespace

void TransposeSettings::Load(const IPropertiesOwner& settings)
{
    const int options = settings.Get(setting::kTransposeOptions);
    enharmonic = (options & kEnharmonic) != 0;
    adjustStems = (options & kAdjustStems) != 0;
    transposeChordSymbols = (options & kTransposeChordSymbols) != 0;
    askForChordSymbol = (options & kAskForChordSymbol) != 0;
    moveRests = (options & kMoveRests) != 0;
    type = static_cast<TransposeType>(std::clamp(settings.Get(setting::kTransposeType), 0, 2));
    direction = DirectionOf(settings.Get(setting::kTransposeDirection));
    halfSteps = std::clamp(settings.Get(setting::kTransposeHalfSteps), -12, 12);
    octaves = std::clamp(settings.Get(setting::kTransposeOctaves), -2, 2);
    strategy = settings.Get(setting::kTransposeStrategy) < 1 ? SpellingStrategy::KeepLineSpace
                                                             : SpellingStrategy::LinkAccidentalsToKey;
}

void TransposeSettings::Save(IPropertiesOwner& settings) const
{
    int options = 0;
    const std::pair<bool, int> flags[] = {{enharmonic, kEnharmonic},
                                          {adjustStems, kAdjustStems},
                                          {transposeChordSymbols, kTransposeChordSymbols},
                                          {askForChordSymbol, kAskForChordSymbol},
                                          {moveRests, kMoveRests}};
    for (const auto& [on, bit] : flags)
        options |= on ? bit : 0;
    settings.Set(setting::kTransposeOptions, options);
    settings.Set(setting::kTransposeType, static_cast<int>(type));
    settings.Set(setting::kTransposeDirection, static_cast<int>(direction));
    settings.Set(setting::kTransposeHalfSteps, halfSteps);
    settings.Set(setting::kTransposeOctaves, octaves);
    settings.Set(setting::kTransposeStrategy, static_cast<int>(strategy));
}

} // namespace notavio
