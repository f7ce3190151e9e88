// The room that a bar keeps before and after its notes, for repeat signs, clefs and signatures. It is the same on
// all staves, so that the signs and the notes line up. Lengths are in page units.
#pragma once

#include <span>

namespace notavio {

class CClefChunk;
class CKeySignatureChunk;
class CMeasure;
class CSystem;
class CTimeSignatureChunk;

struct TBarInsets {
    bool atLineStart = false;
    bool atLineEnd = false;

    // From the bar's left edge.
    int clefX = 0;
    int keyX = 0;
    int timeX = 0;
    int repeatX = 0; // Of the left repeat that follows the signs at the start of a line; 0 for none.
    int start = 0;

    // From the bar's right edge, leftwards. Changes that are announced at the end of a line follow the barline.
    int barlineX = 0;
    int courtesyKeyX = 0;
    int courtesyTimeX = 0;
    int end = 0;
};

// Only the given measures count, so that hidden staves take no room.
TBarInsets MeasureBarInsets(const CSystem& bar, std::span<CMeasure* const> measures, bool atLineStart, bool atLineEnd);

// The part of a bar's own width that is not note area: its insets in the middle of a line, or for the first bar of
// a part at the start of one. What a later line repeats at its start comes on top of the widths of its bars.
int GetOwnSignsWidth(const CSystem& bar);

// The signs that stand in a measure's insets, hidden or not; null where there is none.
CClefChunk* FindLeadingClef(const CMeasure& measure, bool atLineStart);
CKeySignatureChunk* FindLeadingKey(const CMeasure& measure, bool atLineStart);
CKeySignatureChunk* FindCourtesyKey(const CMeasure& measure);
CTimeSignatureChunk* FindCourtesyTime(const CSystem& bar);

} // namespace notavio
