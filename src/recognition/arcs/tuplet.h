// A tuplet found on a page: a bracket, a beamed group or an arc with its number. Page pixels, rows downwards.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CArcheRecognizer;
class CScoreBuilder;
struct TStaveParams;

enum class TupletKind {
    Round,   // An arc with its number.
    Square,  // A bracket with hooks at its ends.
    Beamed,  // A number at a beam.
    HalfOnly // Half a bracket that has not met its other half; never made.
};

constexpr int kUnreadTupletNumber = 3;

class CTuplet {
public:
    explicit CTuplet(CArcheRecognizer* recognizer = nullptr) : m_recognizer(recognizer) {}

    int placement = -1; // -1 above the notes that it groups, +1 below.
    int staff = 0;
    TRect bounds;
    TRect leftPart;
    TRect rightPart;
    int number = kUnreadTupletNumber;
    TRect numberRect;
    TupletKind kind = TupletKind::HalfOnly;

    void SetLeftPart(const TRect& part);
    void SetRightPart(const TRect& part);
    bool HasBothParts() const { return !leftPart.IsEmpty() && !rightPart.IsEmpty(); }
    // Closed ranges on both axes.
    bool Intersects(const TRect& rect) const;
    // The rectangle lies within 10 pixels of a whole bracket.
    bool IsNear(const TRect& rect) const;
    void SetNumber(int read, const TRect& rect);
    // Where the number stands: between the parts, or `width` columns beside the one part there is.
    TRect GetNumberRect(int width) const;
    // Joins the other half of the bracket, when it is one and the number between them can be read.
    bool MergeHalf(const CTuplet& other, const TStaveParams& params, int& read, TRect& readRect);
    // Takes the missing half from a line beyond the number.
    void Complete(CArcheRecognizer& recognizer, const TStaveParams& params);
    void MakeSymbol(CScoreBuilder& builder, int halfStaffHeight) const;

private:
    CArcheRecognizer* m_recognizer;
};

} // namespace notavio
