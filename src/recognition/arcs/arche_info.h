// One slur, tie or hairpin found on a page, as it was traced. Page pixels, rows downwards.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CRunLengthImage;
class CSymbolLocator;
struct TStaveParams;

enum class ArcheKind { Tie, Slur, Crescendo, Decrescendo };

// A straight leg of a hairpin, left end first.
struct TArcheLeg {
    TPoint first;
    TPoint second;
    double length = 0;

    void Set(TPoint left, TPoint right);
    // The leg's line at a column, which may lie beyond the leg.
    int RowAt(int x) const;
};

// The closed ranges of columns and rows share a point; a flat rectangle counts.
bool BoxesMeet(const TRect& a, const TRect& b);
// The shared part of two such boxes, whose area may be 0.
double SharedArea(const TRect& a, const TRect& b);

class CArcheInfo {
public:
    CArcheInfo(const CRunLengthImage* image, const CSymbolLocator* locator) : m_image(image), m_locator(locator) {}

    TRect apex; // An arc's flattest run, or a hairpin's whole wedge.
    int staff = 0;
    ArcheKind kind = ArcheKind::Slur;
    TArcheLeg leg1; // Hairpins: the upper leg of a crescendo, the lower of a decrescendo.
    TArcheLeg leg2;
    bool made = false;
    TPoint leftEnd;
    TPoint rightEnd;
    TRect bounds;
    bool below = false; // The apex is the lowest part: the arc hangs under its notes.

    bool IsArc() const { return kind == ArcheKind::Tie || kind == ArcheKind::Slur; }
    bool IsHairpin() const { return !IsArc(); }
    int LeftExtension() const { return apex.left - leftEnd.x; }
    int RightExtension() const { return rightEnd.x - apex.right; }

    void UpdateBounds();
    int GetLeg1Y(int x) const { return leg1.RowAt(x); }
    int GetLeg2Y(int x) const { return leg2.RowAt(x); }
    bool IsSame(const CArcheInfo& other) const;

    // True when this candidate is another view or piece of the listed arc, which may take over its ends.
    bool MergeInto(CArcheInfo& listed) const;
    // Shapes that an outer arc cannot have.
    bool IsImplausible(const TStaveParams& params) const;
    // Assigns a wedge to the staff it belongs to; true when it lies where no wedge can.
    bool AssignStaff(const TStaveParams& params, int current, int count);
    bool CheckCrescendoInside(const TStaveParams& params) const;
    bool CheckDecrescendoInside(const TStaveParams& params) const;

    const CRunLengthImage& Image() const { return *m_image; }

private:
    bool CheckInside(const TStaveParams& params, bool isCrescendo) const;

    const CRunLengthImage* m_image;
    const CSymbolLocator* m_locator;
};

// The ink of the two end boxes of an arc, from its apex run out to its ends, is more than a stroke would give.
bool HasFilledEnds(const CRunLengthImage& image, const CArcheInfo& arc);

} // namespace notavio
