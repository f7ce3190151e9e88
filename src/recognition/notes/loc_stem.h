// One located stem with all that recognition learns about it: the beams at its ends, its chord with accidentals and
// dots, its flags and its marks. A chord of whole notes is a stem too, one that is `stemless`. Page pixels.
#pragma once

#include "recognition/notes/beam_segment.h"
#include "recognition/notes/loc_note.h"

#include <array>
#include <optional>
#include <vector>

namespace notavio {

struct TStaveParams;

enum class StemEnd { Top, Bottom };

// The beam lines that leave one end of a stem to one side.
struct TBeamSide {
    int count = 0;
    int innerEdge = 0; // The row at which they end towards the heads.
};

// One end of a stem.
struct TStemEnd {
    std::optional<TBeamSegment> piece; // As measured beside this stem alone.

    // Set once the end is tied to a whole beam.
    TBeamSide left;
    TBeamSide right;
    int tipEdge = 0;   // The row of the beam's outer edge.
    int thickness = 0; // Of one line; negative at the bottom end, so that it always leads towards the heads.
    double slope = 0;

    int BeamCount() const { return std::max(left.count, right.count); }
    bool HasBeam() const { return BeamCount() > 0; }
    void ClearBeam() { left.count = right.count = 0; }
};

enum class StemMark {
    UpBow,
    DownBow,
    FermataAbove,
    FermataBelow,
    AccentAbove,
    AccentBelow,
    SoftAccentAbove,
    SoftAccentBelow,
    TenutoAbove,
    TenutoBelow,
    StaccatoAbove,
    StaccatoBelow,
    MordentAbove,
    MordentBelow,
    InvertedMordentAbove,
    InvertedMordentBelow,
};

// The box of each mark that was found around a chord.
struct TStemMarks {
    std::array<std::optional<TRect>, 16> boxes;

    std::optional<TRect>& operator[](StemMark mark) { return boxes[static_cast<size_t>(mark)]; }
    const std::optional<TRect>& operator[](StemMark mark) const { return boxes[static_cast<size_t>(mark)]; }
};

class CLocStem {
public:
    static constexpr int kMaxDots = 3;

    CLocStem() = default;
    explicit CLocStem(const TRect& stroke) : rect(stroke), bounds(stroke) {}

    TRect rect;   // The stroke itself.
    TRect bounds; // With everything that belongs to it.
    TRect group;  // The rows of the heads, over the columns of heads and stem.
    TRect groupWithAccidentals;
    bool isUp = true; // The heads are at the bottom, a beam or flag at the top.
    bool stemless = false;
    bool isShared = false; // The neighbouring staff holds a copy, until it is settled whose the stem is.
    bool made = false;     // The score has its symbol.

    TStemEnd top;
    TStemEnd bottom;

    std::vector<TLocNote> notes; // From the highest down.
    bool hasBlackHeads = true;
    int ledgerCount = 0;
    TRect ledgerRect;
    int dots = 0;
    int dotsRight = 0;
    int flagCount = 0;
    TRect flagRect;
    TStemMarks marks;

    TStemEnd& End(StemEnd end) { return end == StemEnd::Top ? top : bottom; }
    const TStemEnd& End(StemEnd end) const { return end == StemEnd::Top ? top : bottom; }
    StemEnd Tip() const { return isUp ? StemEnd::Top : StemEnd::Bottom; }
    int Length() const { return rect.Height(); }
    bool HasBeam() const { return top.HasBeam() || bottom.HasBeam(); }
    int NoteCount() const { return static_cast<int>(notes.size()); }
    int CountLeftHeads() const;
    int CountRightHeads() const { return NoteCount() - CountLeftHeads(); }
    int CountBlackHeads() const;

    // 2 for a whole note, 3 for a half, 4 for a quarter and so on, at most 9. The end is the one at the stem's beam.
    int DurationCode(StemEnd beamEnd) const;

    // Beams.
    bool MeasureEnds(TStaveParams& params);
    // Ties an end to the beam that spans the two columns and whose upper edge passes the stem at the given row.
    bool SetBeamEnd(StemEnd end, int row, int beamLeft, int beamRight, int thickness, double slope);
    void CountBeamLines(StemEnd end, const TStaveParams& params);
    // For a stem that meets its beam from the other side than most, where further lines lie beyond its tip.
    void CountExtraBeams(StemEnd end, const TStaveParams& params);

    // The chord.
    bool FindNoteHeads(TStaveParams& params);
    void AddStemlessNote(int position, const TRect& head);
    void OrderNotes();
    void SetDirection();
    void UpdateNoteRects();
    void UpdateBounds();
    // Returns how many were found. `isLate` tells that the other symbols have been erased from the page.
    int FindAccidentals(const TStaveParams& params, bool isLate);
    void FindDots(const TStaveParams& params);
    void UpdateChordDots();
    void FindFlags(const TStaveParams& params);
    // The last check, which also settles direction, dots and marks. False for what is no stem after all.
    bool Validate(const TStaveParams& params);

    // Giving up what belongs to another symbol. True when something changed.
    bool ShareAccidentals(const CLocStem& other, const TStaveParams& params);
    bool RemoveDotsIn(const TRect& area);
    bool RemoveArticulationsHitBy(const TRect& ledgerLines, const TStaveParams& params);
    // Clears the accidentals in the area, unless one stands close to its head: then it is kept and the result is true.
    bool ReleaseAccidentalsIn(const TRect& area);

    // True when the area lies within the surroundings of one of the stem's fermatas.
    bool FermataContains(const TRect& area) const;

    // What the page eraser blanks: stem, flags, heads and accidentals, or only the accidentals that were found late.
    std::vector<TRect> EraseAreas(const TStaveParams& params, bool lateAccidentalsOnly) const;
};

} // namespace notavio
