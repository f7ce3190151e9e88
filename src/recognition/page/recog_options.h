// The user's choices for one recognition run. The run takes a copy, so that workers never read the settings.
#pragma once

#include "base/settings/setting_choices.h"

namespace notavio {

class IPropertiesOwner;

struct TRecogOptions {
    bool readText = true;
    bool lyricsOutsideSystems = true;
    bool chordsAsNames = true; // Chord names read from the page are shown without a fretboard.
    setting::Dictionary dictionary = setting::Dictionary::English;
    bool findTuplets = true;
    bool limitToTriplets = false;
    bool findPedals = true;
    bool findBowings = false;
    bool heavyBeams = false;
    bool hymnalFonts = false;
    bool findOssias = false;
    bool anyLineCount = false; // Also find tablature and percussion staves.
    setting::JoinOffsetVoices joinOffsetVoices = setting::JoinOffsetVoices::HalfOfHead;
    setting::PartLinking partLinking = setting::PartLinking::AddToTop;
    int fretboardStrings = 6;
};

TRecogOptions ReadRecogOptions(const IPropertiesOwner& settings);

} // namespace notavio
