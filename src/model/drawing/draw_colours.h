// The user's colours for a score, and the choice among them for a symbol's state.
#pragma once

#include "base/canvas.h"

#include <array>

namespace notavio {

class IPropertiesOwner;

struct TDrawColours {
    Colour defaultColour = kBlack;
    std::array<Colour, 4> voiceColours{};
    Colour hiddenColour = kBlack;
    std::array<Colour, 4> hiddenVoiceColours{};
    Colour selectedColour = kBlack;
    Colour highlightedColour = kBlack;
    Colour highlightedEventColour = kBlack;
    Colour pageColour = kWhite;
    Colour imagePageColour = kWhite;
    Colour errorColour = kWhite;
    Colour selectedMeasureColour = kWhite;
    Colour marginsColour = kBlack;

    static TDrawColours FromSettings(const IPropertiesOwner& settings);

    // The flags are those of draw_flags.h; a voice outside 0 to 3 is none.
    Colour GetSymbolColor(int voice, unsigned flags, Colour ownColour) const;
    // One part of the colour to so many parts of the page's.
    Colour Fade(Colour colour, int pageParts) const;
};

} // namespace notavio
