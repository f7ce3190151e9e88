// A chord symbol above the staff: the chord's name, its fret diagram, or both.

#pragma once

#include "base/settings/setting_choices.h"
#include "model/libraries/guitar_chord_def.h"
#include "model/symbols/measure_chunk.h"

namespace notavio {

class CGuchLibrary;

// The numbers are stored.
enum class ChordDisplay { AsDocument, NameAndFretboard, FretboardOnly, NameOnly };

struct TGuitarChord {
    CGuitarChordDef definition;
    ChordDisplay display = ChordDisplay::AsDocument;

    bool operator==(const TGuitarChord&) const = default;
};

class CGuitarChordChunk final : public CMeasureSimplePosChunk {
public:
    explicit CGuitarChordChunk(ObjectId id, TGuitarChord chord = {});
    static CGuitarChordChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x, TGuitarChord chord = {});

    const TGuitarChord& GetChord() const { return m_chord; }
    const CGuitarChordDef& GetDefinition() const { return m_chord.definition; }
    void SetChord(const TGuitarChord& chord) { m_chord = chord; }
    void ChangeChord(CUndoTransaction& transaction, const TGuitarChord& chord);

    // Both follow the document's properties.
    std::string FormatName() const;
    setting::ChordAppearance GetAppearance() const;

    // Names a diagram, unrecorded, in the spelling that suits the key.
    bool NameFromLibrary(const CGuchLibrary& library, bool preferSharps, bool preferFlats);
    // Gives a name the library's fingering. Where there is none, the diagram is emptied and the answer is false.
    bool MatchLibraryChord(CUndoTransaction& transaction, const CGuchLibrary& library);

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override { return Tool::GuitarChord; }

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    TGuitarChord m_chord;
};

} // namespace notavio
