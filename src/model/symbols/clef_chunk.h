// A clef. At x = 0 it is its measure's own starting clef, anywhere else a change of clef. It decides which pitch a
// staff position stands for, and whether a staff is for drums or tablature.
//
// A pitch step is 7 times the octave plus the letter (C = 0 to B = 6); middle C is step 35, in octave 5.

#pragma once

#include "model/score/notation_kinds.h"
#include "model/symbols/measure_chunk.h"

namespace notavio {

constexpr int kLettersPerOctave = 7;
constexpr int kMiddleCOctave = 5;
constexpr int kMiddleCPitchStep = kMiddleCOctave * kLettersPerOctave;

class CClefChunk final : public CMeasureChunk {
public:
    explicit CClefChunk(ObjectId id, ClefKind kind = ClefKind::Treble);
    static CClefChunk* Create(CUndoTransaction& transaction, CMeasure& measure, int x,
                              ClefKind kind = ClefKind::Treble);

    ClefKind GetKind() const { return m_kind; }
    void SetKind(ClefKind kind);
    void ChangeKind(CUndoTransaction& transaction, ClefKind kind);
    // False for drums and tablature.
    static bool IsPitched(ClefKind kind) { return kind < ClefKind::Percussion; }

    // Positions are position words; GetStaffPosition gives one without a staff.
    static int GetPitchStep(ClefKind kind, int position);
    static int GetStaffPosition(ClefKind kind, int letter, int octave);
    int GetPitchStep(int position) const { return GetPitchStep(m_kind, position); }
    int GetStaffPosition(int letter, int octave) const { return GetStaffPosition(m_kind, letter, octave); }

    static int GetClefWidth(int lineSpacing, bool small) { return lineSpacing * 7 / (small ? 4 : 2); }

    ChunkRank GetRank() const override { return ChunkRank::Clef; }
    bool CanMoveTo(int x, int* allowed) const override;
    bool SetPositionUndoable(CUndoTransaction& transaction, int x) override;
    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsAlwaysCopied() const override { return true; }
    CMeasureChunk* PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const override;

    // With item_flag::kLineStartSign it is the full-size clef of a line's header, at the given x.
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override;
    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override;
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    ClefKind m_kind = ClefKind::Treble;
};

} // namespace notavio
