// The passes that find the stems of a page, their beams and their chords, in the order in which they run. They leave
// their results in the locator's stem tables and beam manager.
#pragma once

#include "base/geometry.h"

#include <vector>

namespace notavio {

struct TPageState;
class CStaffStemTable;

// Sets up the stem table of one staff and fills it with the upright strokes of the staff's measures. Clefs, signatures,
// guitar frames and dynamics must be located, and the staves must not change any more.
void LoadStaffStems(TPageState& page, int staff);

// Copies each stem that reaches far towards another staff into that staff too, since its heads may be there.
void ShareCrossStaffStems(TPageState& page);
// Measures the ends of every stem and joins the pieces into beams.
void FindBeams(TPageState& page);
// Finds the heads on every stem, with their accidentals and dots, and the flags.
void FindNotes(TPageState& page);
// Drops what is no stem, splits stems that carry two voices and settles which of two stems a head belongs to.
void CleanUpStems(TPageState& page);
// A dot that one chord takes for its augmentation dot and the next for its staccato goes to one of them only, and one
// that lies in the next chord's accidental is none.
void SettleClaimedDots(CStaffStemTable& table);
void FindGraceNotes(TPageState& page);

// The box of a small note that the grace-note test cuts out left of a stem, for each stem where it finds one.
struct TGraceCandidate {
    int staff = 0;
    TRect box;
};
std::vector<TGraceCandidate> ListGraceCandidates(const TPageState& page);

// On the page from which the located symbols were erased: looks for accidentals once more and returns their number.
int RecountAccidentals(TPageState& page);
// An accidental that two chords claim stays with the left one.
void ShareOverlappingAccidentals(TPageState& page);

// Adds the stems, beams and notes as they are now to the page's findings.
void AddNoteFindings(TPageState& page);

} // namespace notavio
