// Transposing a range of measures: to another clef with the sound kept, to another key, or by a number of half steps.
// Every note is written anew with the accidentals that the measure needs; rests, slur ends and chord symbols move
// with the notes, chord names can follow, stems can turn, and key signatures or clefs are rewritten over the range
// and put back after it.

#pragma once

#include "editing/transpose_state.h"
#include "model/score/kind_tags.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace notavio {

class CGuchLibrary;
class CGuitarChordChunk;
class CGuitarChordDef;
class CMeasure;
class CMeasureChunk;
class CUndoTransaction;
class CVerticalEventChunk;

struct TTransposeRequest {
    TransposeType type = TransposeType::Key;
    ClefKind newClef = ClefKind::Treble; // Clef type
    int octaves = 0;                     // Clef type, -2 to 2
    int keyShift = 0;                    // Key type: the new key less the key at the start of the range
    int halfSteps = 0;                   // Half-step type, -12 to 12
    TransposeDirection direction = TransposeDirection::Closest;
    SpellingStrategy strategy = SpellingStrategy::LinkAccidentalsToKey;
    int voice = -1; // 0 to 3, or -1 for every voice
    bool adjustStems = true;
    bool transposeChordSymbols = true;
    bool moveRests = false;
};

// Offers the user chords for a chord symbol whose new name the library lacks. Nothing leaves it without a diagram.
using TChordChooser = std::function<std::optional<CGuitarChordDef>(const CGuitarChordDef& renamed)>;

class CTransposition {
public:
    // The library names the fingerings of transposed chord symbols; without one they keep their diagrams.
    explicit CTransposition(const TTransposeRequest& request, const CGuchLibrary* library = nullptr,
                            TChordChooser chooser = {});

    // Records every change inside the transaction's open group. False when some position fell outside the range
    // that can be written; what could be transposed is then transposed all the same.
    bool Run(CUndoTransaction& transaction, const std::vector<CMeasure*>& measures);
    bool HasFailed() const { return m_failed; }

private:
    void TransposeMeasure(CUndoTransaction& transaction, CMeasure& measure);
    void StartMeasure(const CMeasure& measure);
    void SetSourceClef(ClefKind clef);
    void TransposeChunk(CUndoTransaction& transaction, CMeasureChunk& chunk);
    void TransposeEvent(CUndoTransaction& transaction, CVerticalEventChunk& event);
    void TransposeChordName(CUndoTransaction& transaction, CGuitarChordChunk& chord);
    // A fine vertical position moved with the notes, or nothing when it cannot be.
    std::optional<int> MapFine(int fine);
    std::optional<int> MapPosition(int position);
    void RewriteKeys(CUndoTransaction& transaction, const std::vector<std::vector<CMeasure*>>& blocks);
    void RewriteClefs(CUndoTransaction& transaction, const std::vector<std::vector<CMeasure*>>& blocks);
    void DeleteBrokenTies(CUndoTransaction& transaction);

    TTransposeRequest m_request;
    const CGuchLibrary* m_library;
    TChordChooser m_chooser;
    TransposeState m_source;
    TransposeState m_target;
    bool m_pitched = true; // Drum and tablature staves have no pitches to move.
    int m_usedVoices = 0;
    std::set<ObjectId> m_ties;
    bool m_failed = false;
};

// The measures of a range, in runs of consecutive bars on one staff, each run in bar order.
std::vector<std::vector<CMeasure*>> SplitIntoStaffRuns(const std::vector<CMeasure*>& measures);

} // namespace notavio
