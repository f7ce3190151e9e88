// The user's choices for one recognition run. The run takes a copy, so that workers never read the settings.
#pragma once

namespace notavio {

enum class PartLinking { AddToTop = 0, AddToBottom = 1 };

// How far apart, in note heads, the notes of two voices may stand and still sound together.
enum class JoinOffsetVoices { Never = 0, EighthHead = 1, QuarterHead = 2, HalfHead = 3, ThreeQuartersHead = 4 };

enum class TextLanguage { English = 0, German = 1, None = 3 };

struct TRecogOptions {
    bool readText = true;
    bool lyricsOutsideSystems = true;
    TextLanguage dictionary = TextLanguage::English;
    bool findTuplets = true;
    bool limitToTriplets = false;
    bool findPedals = true;
    bool findBowings = false;
    bool heavyBeams = false;
    bool hymnalFonts = false;
    bool findOssias = false;
    bool anyLineCount = false; // Also find tablature and percussion staves.
    JoinOffsetVoices joinOffsetVoices = JoinOffsetVoices::EighthHead;
    PartLinking partLinking = PartLinking::AddToTop;
    int fretboardStrings = 6;
};

} // namespace notavio
