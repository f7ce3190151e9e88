// A key signature. It belongs to the measure in which it comes into force and holds on that staff up to the next one.
// It has no x of its own: the layout asks for it in the header of that measure and of every following line.

#pragma once

#include "model/score/notation_kinds.h"
#include "model/symbols/chunk.h"

#include <array>

namespace notavio {

struct TPasteContext;

struct TKeySignature {
    static constexpr int kMaxCount = 7;

    int count = 0;
    Accidental sign = Accidental::None; // Sharp or Flat where there are any.
    bool showChangeAtLineEnd = false;   // Announces the key at the end of the line before.

    // Sharps count up, flats down.
    static TKeySignature FromFifths(int fifths, bool showChangeAtLineEnd = true);
    int GetFifths() const { return sign == Accidental::Sharp ? count : -count; }
    // In semitones, for a letter from C = 0 to B = 6.
    int GetAlteration(int letter) const;

    bool operator==(const TKeySignature&) const = default;
};

class CKeySignatureChunk final : public CChunk {
public:
    using TPositions = std::array<int, TKeySignature::kMaxCount>;

    explicit CKeySignatureChunk(ObjectId id, const TKeySignature& key = {});
    // Gives the measure this key, in the signature that starts there or else in a new one.
    static CKeySignatureChunk* Create(CUndoTransaction& transaction, CMeasure& measure, const TKeySignature& key = {});

    const TKeySignature& GetKey() const { return m_key; }
    void SetKey(const TKeySignature& key);
    void ChangeKey(CUndoTransaction& transaction, const TKeySignature& key);
    int GetCount() const { return m_key.count; }
    Accidental GetSign() const { return m_key.sign; }
    int GetFifths() const { return m_key.GetFifths(); }
    int GetAlteration(int letter) const { return m_key.GetAlteration(letter); }
    bool ShowsChangeAtLineEnd() const { return m_key.showChangeAtLineEnd; }

    CMeasure* GetFirstMeasure() const { return GetMeasure(); }
    // The signature in force before this one.
    const CKeySignatureChunk* GetPrevious() const;

    // Position words without a staff, in the order in which the accidentals are written.
    static TPositions GetAccidentalPositions(ClefKind clef, bool flats);
    // The number of naturals that take back accidentals of the key before.
    int GetCancelCount() const;
    // Where it stands as a change, it is wider by its naturals, and has no width when it changes nothing.
    int GetWidth(int lineSpacing, bool withCancellation) const;

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsAlwaysCopied() const override { return true; }
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    CKeySignatureChunk* PasteTo(CMeasure& target, const TPasteContext& context) const;

    // With item_flag::kLineStartSign it is repeated at the start of a line, without naturals.
    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at, ClefKind clef);
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    TKeySignature m_key;
};

} // namespace notavio
