// The symbols located on one page so far, with one manager for each kind. Finders file their results here and ask
// whether some ink already belongs to another sign. A locator lives exactly as long as its page.
#pragma once

#include "recognition/arcs/arche_recognizer.h"
#include "recognition/locator/sign_managers.h"
#include "recognition/marks/arpeggio_list.h"
#include "recognition/marks/shape_symbol.h"
#include "recognition/notes/beam_manager.h"

namespace notavio {

class CSymbolLocator {
public:
    CLocMgrTrash trash;
    CLocMgrGuitar guitarFrames;
    CLocMgrClef clefs;
    CLocMgrKeySign keySigns;
    CLocMgrTimeSign timeSigns;
    CLocMgrRest rests;
    CLocMgrBarline barlines;
    CLocMgrJumps jumps;
    CLocMgrMultiMeasureRests multiMeasureRests;
    CLocMgrGraceNotes graceNotes;
    CLocMgrMeasureRepeat measureRepeats;
    CLocMgrLongPedal longPedals;
    TMarkCandidates marks; // Dynamics and pedal marks.
    TArpeggioList arpeggios;
    CLocMgrOctaveLines octaveLines;
    CLocMgrTabChords tabChords;
    TStemTables stemTables; // One for each staff from the moment the first is loaded.
    CLocMgrBeam beams{stemTables};
    CArcheRecognizer arcs; // Slurs, ties, wedges, tuplets and endings.

    // Throws CLocExc_BadNumStave for a staff without a table.
    CStaffStemTable& GetStaffStems(int staff);
    const CStaffStemTable& GetStaffStems(int staff) const;
    // These keep the beams' references valid.
    void InsertStem(int staff, const CLocStem& stem);
    void RemoveStem(int staff, int index);

    // Where the rectangle can be changed, a hit replaces it by the rectangle of the sign that was hit.
    bool HitsGuitarFrame(TRect& rect) const;
    // On a chord diagram, or in the band of its own height above it where its name is printed.
    bool HitsGuitarChord(const TRect& rect) const;
    bool HitsTimeSignature(TRect& rect) const;
    bool HitsClef(TRect& rect) const;
    bool HitsBeam(TRect& rect) const;
    bool HitsFermata(const TRect& rect) const;
    bool HitsLongPedal(const TRect& rect) const;
    // fp too: a text reader that reads it as a word would make the mark a second time.
    bool HitsDynamicOrPedal(const TRect& rect) const { return marks.HitsAny(rect); }
    bool HitsOctaveLine(const TRect& rect) const;
};

} // namespace notavio
