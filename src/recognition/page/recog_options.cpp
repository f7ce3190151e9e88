#include "recognition/page/recog_options.h"

#include "base/settings/settings.h"

namespace notavio {

TRecogOptions ReadRecogOptions(const IPropertiesOwner& settings)
{
    return {
        .readText = settings.Get(setting::kRecognizeText),
        .lyricsOutsideSystems = settings.Get(setting::kRecognizeLyricsOutsideSystems),
        .chordsAsNames = settings.Get(setting::kRecognizedChordsAsNames),
        .dictionary = settings.Get(setting::kDictionary),
        .findTuplets = settings.Get(setting::kRecognizeTuplets),
        .limitToTriplets = settings.Get(setting::kLimitToTriplets),
        .findPedals = settings.Get(setting::kRecognizePedals),
        .findBowings = settings.Get(setting::kRecognizeBowings),
        .heavyBeams = settings.Get(setting::kHeavyBeams),
        .hymnalFonts = settings.Get(setting::kHymnalFonts),
        .findOssias = settings.Get(setting::kRecognizeOssias),
        .anyLineCount = settings.Get(setting::kRecognizeTablatureAndPercussion),
        .joinOffsetVoices = settings.Get(setting::kJoinOffsetVoices),
        .partLinking = settings.Get(setting::kPartLinking),
        .fretboardStrings = settings.Get(setting::kFretboardStrings),
    };
}

} // namespace notavio
