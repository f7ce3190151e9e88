// The location managers for the signs that need no more than a few values each.
#pragma once

#include "recognition/locator/loc_mgr.h"

#include <span>

namespace notavio {

// Ink that is to be erased without becoming a symbol, such as the naturals of a key change.
class CLocMgrTrash : public CLocMgr {
public:
    void AddRect(int staff, const TRect& rect) { Add(staff, rect); }
};

// The frames of guitar chord diagrams.
class CLocMgrGuitar : public CLocMgr {
public:
    // A frame that is already there, give or take a few pixels, is not added again.
    void AddFrame(int staff, const TRect& rect);
};

// The value is the clef kind, plus kChange for a clef inside a staff.
class CLocMgrClef : public CLocMgr {
public:
    static constexpr int kChange = 128;

    // The box of a G clef that opens a staff is taller than it was located.
    std::vector<TRect> EraseAreas() const;
};

struct TKeySignItem {
    int staff = 0;
    TRect rect;
    bool flats = false;
    int count = 0;
    std::vector<TRect> pieces; // The accidentals.
};

class CLocMgrKeySign : public CLocMgrOf<TKeySignItem> {
public:
    // A key of naturals alone has no accidentals; it stands where the naturals do.
    void AddSign(int staff, bool flats, int count, std::span<const TRect> accidentals, const TRect& naturals = {});
    std::vector<TRect> EraseAreas() const;
};

// One time signature of a whole system.
struct TTimeSignItem {
    int staff = 0;
    TRect rect;
    int numerator = 0;
    int denominator = 0;
    std::vector<TRect> pieces; // The sign on each staff.
};

class CLocMgrTimeSign : public CLocMgrOf<TTimeSignItem> {
public:
    // A piece that is not new joins the last item, and is dropped if it reads differently.
    void AddPiece(bool isNew, int staff, const TRect& rect, int numerator, int denominator);
    std::vector<TRect> EraseAreas() const;
};

struct TRestItem {
    int staff = 0;
    TRect rect;
    int value = 0; // The rest code.
    TRect fermata; // Empty when there is none.
};

class CLocMgrRest : public CLocMgrOf<TRestItem> {
public:
    // A rest that overlaps one of the same code is not added.
    void AddRest(int staff, const TRect& rect, int code);
    // True when the rectangle lies within the surroundings of a rest's fermata.
    bool HasFermataAround(const TRect& rect) const;
};

// Barlines are only erased; the score gets its bars from the barline lists.
class CLocMgrBarline : public CLocMgr {
public:
    // Keeps the items ordered by staff and from left to right.
    void AddBarline(int staff, const TRect& rect);
};

// The value is one of the two letters.
class CLocMgrJumps : public CLocMgr {
public:
    static constexpr int kSegno = 'S';
    static constexpr int kCoda = 'C';
};

// The value is the note's step.
class CLocMgrGraceNotes : public CLocMgr {
public:
    void AddUnique(int staff, const TRect& rect, int step);
};

using CLocMgrMultiMeasureRests = CLocMgr; // The value is the number of bars.
using CLocMgrMeasureRepeat = CLocMgr;     // The value is the kind of sign.

struct TLongPedalItem {
    int staff = 0;
    TRect rect;
    std::vector<int> stepColumns; // Where the pedal is changed.
};

class CLocMgrLongPedal : public CLocMgrOf<TLongPedalItem> {
public:
    void AddPedal(int staff, const TRect& rect, std::vector<int> stepColumns);
};

// A dashed line that moves the notes beneath it an octave, with the "8" that opens it.
struct TOctaveLineItem {
    int staff = 0;
    TRect rect;                    // From the label to the last dash but a space.
    std::vector<TRect> components; // The dashes or dots.
    int hook = 0; // 1 when ink hangs down from the end, as above a staff; -1 when it rises, as below; 0 for none.
};

using CLocMgrOctaveLines = CLocMgrOf<TOctaveLineItem>;

// One fret number on a line of a tablature staff.
struct TTabDigit {
    int staff = 0;
    TRect rect;
    int line = 0;   // 0 for the top line.
    int value = -1; // The fret; -1 while unread.
};

// The fret numbers that stand above one another, played together.
struct TTabChordItem {
    int staff = 0;
    TRect rect;
    std::vector<TTabDigit> digits; // In the order in which they joined.
};

using CLocMgrTabChords = CLocMgrOf<TTabChordItem>;

} // namespace notavio
