// Entering notes, chords and rests with the mouse: what one click with a note or rest tool turns into. Each operation
// is one undo group. The caller says where (a measure and an x in it, or the symbol that was clicked), which value and
// how, and carries out the palette changes that an operation asks for afterwards.
//
// x is in page units from the measure's left edge; steps are position words of the clicked staff (staff_position.h).

#pragma once

#include "model/score/durations.h"
#include "model/score/tools.h"

#include <array>
#include <cstdint>
#include <functional>

namespace notavio {

class CMeasure;
class CNoteChunk;
class CRestChunk;
class CStemChunk;
class CTabulatureNoteChunk;
class CTabulatureStemChunk;
class CUndoTransaction;
class CVerticalEventChunk;

// The 1/32768 of the note area that an x in the measure stands for.
int MeasureXToPosition(const CMeasure& measure, int x);

struct TEntryChoice {
    int durationCode = 4; // 1 double whole ... 9 128th
    int step = 0;         // a position word of the clicked staff
    int dots = 0;
    bool flip = false; // inverts the usual stem direction
    bool grace = false;
    bool hidden = false;
};

// What of the palette and the edit modes an entry looks at.
struct TEntryTools {
    std::uint32_t modes = 0;
    bool rightBeam = false;
    bool middleBeam = false;
    bool leftBeam = false;
    // The head-shape tools that are current, by the shape they give.
    std::array<bool, 6> headShapes{};

    bool Has(EditMode mode) const { return (modes & static_cast<std::uint32_t>(mode)) != 0; }
};

class CNoteEntry {
public:
    CNoteEntry(CUndoTransaction& transaction, const TEntryTools& tools) : m_transaction(transaction), m_tools(tools) {}

    // Set when a beam tool asks for its partner to become the current tool.
    Tool GetNextBeamTool() const { return m_nextBeamTool; }
    // Sounds the note that was just added.
    void SetPreview(std::function<void(CNoteChunk&)> preview) { m_preview = std::move(preview); }

    // On an empty place of a staff. The x is that of the click; notes are centred on it.
    void InsertNoteAt(CMeasure& measure, int x, const TEntryChoice& choice);
    void AddNoteToEvent(CVerticalEventChunk& event, const TEntryChoice& choice);
    void AddNotehead(CStemChunk& stem, int step);
    void ApplyNoteToolToStem(CStemChunk& stem, const TEntryChoice& choice);
    void InsertRestAt(CMeasure& measure, int x, const TEntryChoice& choice);
    void AddRestToEvent(CVerticalEventChunk& event, const TEntryChoice& choice);
    void ChangeRest(CRestChunk& rest, const TEntryChoice& choice);

    // On tablature staves the step is the string. Each returns the note that waits for its fret, if one was made.
    CTabulatureNoteChunk* InsertTabNoteAt(CMeasure& measure, int x, const TEntryChoice& choice);
    CTabulatureNoteChunk* AddTabNoteToEvent(CVerticalEventChunk& event, const TEntryChoice& choice);
    CTabulatureNoteChunk* AddTabNotehead(CTabulatureStemChunk& stem, int step);
    void ChangeTabStem(CTabulatureStemChunk& stem, int durationCode, int dots);

    // The measure and x at which a note's head is to stand, for a click at x; also for grace notes.
    static int NoteClickOffset(int lineDistance, bool grace);

private:
    CVerticalEventChunk* CreateEvent(CMeasure& measure, int x);
    void ApplyBeamTools(CStemChunk& stem);
    void FinishMeasure(CMeasure& measure, bool updateEvents);
    void LeaveBeam(CStemChunk& stem);

    CUndoTransaction& m_transaction;
    TEntryTools m_tools;
    Tool m_nextBeamTool = Tool::None;
    std::function<void(CNoteChunk&)> m_preview;
};

} // namespace notavio
