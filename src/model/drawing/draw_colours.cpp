#include "model/drawing/draw_colours.h"

#include "base/settings/settings.h"
#include "model/drawing/draw_flags.h"

namespace notavio {

TDrawColours TDrawColours::FromSettings(const IPropertiesOwner& settings)
{
    using namespace setting;
    return {
        .defaultColour = settings.Get(kDefaultColor),
        .voiceColours = {settings.Get(kVoice1Color), settings.Get(kVoice2Color), settings.Get(kVoice3Color),
                         settings.Get(kVoice4Color)},
        .hiddenColour = settings.Get(kHiddenSymbolColor),
        .hiddenVoiceColours = {settings.Get(kHiddenVoice1Color), settings.Get(kHiddenVoice2Color),
                               settings.Get(kHiddenVoice3Color), settings.Get(kHiddenVoice4Color)},
        .selectedColour = settings.Get(kSelectedColor),
        .highlightedColour = settings.Get(kHighlightedColor),
        .highlightedEventColour = settings.Get(kHighlightedEventColor),
        .pageColour = settings.Get(kPageBackgroundColor),
        .imagePageColour = settings.Get(kImageBackgroundColor),
        .errorColour = settings.Get(kErrorColor),
        .selectedMeasureColour = settings.Get(kSelectedMeasureColor),
        .marginsColour = settings.Get(kMarginsColor),
    };
}

Colour TDrawColours::GetSymbolColor(int voice, unsigned flags, Colour ownColour) const
{
    if (flags & kDrawBlack)
        return kBlack;
    if (flags & kDrawErase)
        return pageColour;

    const bool hasVoice = voice >= 0 && voice < static_cast<int>(voiceColours.size());
    Colour colour = hasVoice ? voiceColours[voice] : defaultColour;
    if (flags & kDrawHighlightedEvent)
        colour = highlightedEventColour;
    else if (flags & kDrawHighlighted)
        colour = highlightedColour;
    else if (flags & kDrawSelected)
        colour = selectedColour;
    else if (flags & kDrawHidden)
        colour = hasVoice ? hiddenVoiceColours[voice] : hiddenColour;
    else if (flags & kDrawOwnColour)
        colour = ownColour;

    const bool fullColour = flags & (kDrawActiveStaff | kDrawHighlighted | kDrawSelected);
    return fullColour ? colour : Fade(colour, 2);
}

Colour TDrawColours::Fade(Colour colour, int pageParts) const
{
    Colour mixed = 0;
    for (const int shift : {0, 8, 16})
        mixed |= ((colour >> shift & 0xFF) + pageParts * (pageColour >> shift & 0xFF)) / (pageParts + 1) << shift;
    return mixed;
}

} // namespace notavio
