// The choices of the Transpose dialog that are not taken from the score, kept from one use to the next.

#pragma once

#include "editing/transpose_state.h"

namespace notavio {

class IPropertiesOwner;

struct TransposeSettings {
    TransposeType type = TransposeType::Key;
    TransposeDirection direction = TransposeDirection::Closest;
    int halfSteps = 0;
    int octaves = 0;
    bool enharmonic = false; // Kept for the files; it changes nothing.
    bool adjustStems = false;
    bool transposeChordSymbols = true;
    bool askForChordSymbol = false;
    bool moveRests = false;
    SpellingStrategy strategy = SpellingStrategy::LinkAccidentalsToKey;

    void SetDefaults() { *this = {}; }
    // Values out of their range are brought into it.
    void Load(const IPropertiesOwner& settings);
    void Save(IPropertiesOwner& settings) const;
};

} // namespace notavio
