// The articulations and ornaments of one chord, and how strongly they are played. A plain value: a stem takes or
// hands over the whole block. The fermata is not part of it, as rests can have one too.
#pragma once

#include "model/score/notation_kinds.h"
#include "model/score/tools.h"

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

enum class MarkSide : std::int8_t { Above = -1, None = 0, Below = 1 };
enum class Bowing : std::int8_t { UpBowAbove = -2, DownBowAbove = -1, None = 0, DownBowBelow = 1, UpBowBelow = 2 };
enum class SuddenAccent : std::int8_t { None, Sforzato, Sforzando };

// What an articulation tool puts on a stem.
enum class Articulation {
    Staccato = 1,
    Tenuto,
    Accent,
    SoftAccent,
    Tremolo1,
    Tremolo2,
    Tremolo3,
    Tremolo4,
    DownBow,
    UpBow,
    Sforzando,
    Sforzato,
    Turn,
    Mordent,
    InvertedMordent,
};

// A percentage that can be switched off without being forgotten. Files and settings hold it as one byte.
struct TPlaybackAmount {
    static constexpr int kSwitchedOffBit = 0x80;

    int amount = 0;
    bool switchedOff = false;

    static constexpr TPlaybackAmount FromCode(int code) { return {code & 0x7F, (code & kSwitchedOffBit) != 0}; }
    constexpr int GetCode() const { return (amount & 0x7F) | (switchedOff ? kSwitchedOffBit : 0); }
    bool operator==(const TPlaybackAmount&) const = default;
};

// Any negative number is above, any positive one below.
constexpr MarkSide MarkSideOf(int value)
{
    return value < 0 ? MarkSide::Above : value > 0 ? MarkSide::Below : MarkSide::None;
}

class CStemArticulations {
public:
    static constexpr int kMaxTremoloStrokes = 4;

    MarkSide staccato = MarkSide::None;
    MarkSide accent = MarkSide::None;
    MarkSide softAccent = MarkSide::None;
    MarkSide turn = MarkSide::None;
    MarkSide tenuto = MarkSide::None;
    MarkSide mordent = MarkSide::None;
    MarkSide invertedMordent = MarkSide::None;
    int tremoloStrokes = 0;
    Bowing bowing = Bowing::None;
    SuddenAccent suddenAccent = SuddenAccent::None; // Always written above.
    TPlaybackAmount staccatoLength;                 // In percent of the written length.
    TPlaybackAmount tenutoExtraLength;              // In percent above the written length.
    TPlaybackAmount accentExtraVelocity;            // In percent above the note's velocity.
    Accidental upperAccidental = Accidental::None;  // Of the ornament's neighbour notes.
    Accidental lowerAccidental = Accidental::None;

    // No marks, and the amounts of the application's settings.
    CStemArticulations();

    // An ornament takes the place of any other ornament.
    void Set(Articulation which, bool above);

    // Tremolo strokes belong to neither side, and a bowing goes with the marks above.
    bool HasAbove() const;
    bool HasBelow() const;
    void ClearAbove();
    void ClearBelow();
    // The tool of the first mark on that side, among those that can stand on either.
    Tool GetTool(MarkSide side) const;
    bool HasMarkOf(Tool tool) const;

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CStemArticulations&) const = default;

private:
    bool HasSidedMark(MarkSide side) const;
    void ClearSidedMarks(MarkSide side);
};

} // namespace notavio
