// A time signature. It belongs to the bar in which it comes into force and holds on all staves of the part up to the
// next one. Lengths are in ticks.

#pragma once

#include "model/symbols/chunk.h"

namespace notavio {

class CSystem;
struct TPasteContext;

struct TTimeSignature {
    static constexpr int kMaxNumerator = 255;
    static constexpr int kMaxDenominator = 256;
    // As a denominator: written as the sign for common time (numerator 4) or cut time (numerator 2).
    static constexpr int kAsSymbol = 0;

    int numerator = 4;
    int denominator = kAsSymbol;
    bool showChangeAtLineEnd = true; // Announces the signature at the end of the line before.

    bool operator==(const TTimeSignature&) const = default;
};

class CTimeSignatureChunk final : public CChunk {
public:
    explicit CTimeSignatureChunk(ObjectId id, const TTimeSignature& time = {});
    // Gives the bar this time, in the signature that starts there or else in a new one.
    static CTimeSignatureChunk* Create(CUndoTransaction& transaction, CSystem& bar, const TTimeSignature& time = {});

    // As it is written.
    const TTimeSignature& GetValue() const { return m_time; }
    void SetTime(const TTimeSignature& time);
    void ChangeValue(CUndoTransaction& transaction, const TTimeSignature& time);
    bool ShowsChangeAtLineEnd() const { return m_time.showChangeAtLineEnd; }

    // As it is counted: common time is 4/4, cut time 2/2.
    int GetNumerator() const { return m_time.numerator; }
    int GetDenominator() const { return IsSymbol() ? m_time.numerator : m_time.denominator; }
    bool IsSymbol() const { return m_time.denominator == TTimeSignature::kAsSymbol; }
    int GetMeasureLength() const { return GetNumerator() * kWholeTicks / GetDenominator(); }
    int GetBeatLength() const { return kWholeTicks / GetDenominator(); }

    CSystem* GetFirstBar() const;
    bool IsStartMeasure(const CSystem& bar) const { return GetFirstBar() == &bar; }
    int GetWidth(int lineSpacing) const;

    bool Delete(CUndoTransaction& transaction, const CGraphicItem* item = nullptr) override;
    bool IsAlwaysCopied() const override { return true; }
    void ListAffectedMeasures(std::vector<CMeasure*>& measures) const override;
    CTimeSignatureChunk* PasteTo(CSystem& target, const TPasteContext& context) const;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at);
    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const override;
    bool MatchesFilter(const CGraphicItem& item, const TEditFilter& filter) const override;
    Tool GetToolId() const override;

    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    TTimeSignature m_time;
};

} // namespace notavio
