// A slur over the chords between two markers. It is shaped by hand or put clear of its first and last chord, and its
// notes are played legato: each is held longer by a percentage.
#pragma once

#include "model/symbols/spanners/arc_chunk.h"

namespace notavio {

class CSlurChunkData final : public CRangeSpanner<CArcChunkData> {
public:
    explicit CSlurChunkData(ObjectId id);
    static CSlurChunkData* Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                  CMeasure& endMeasure, int endX, int voice = kNoVoice);

    // In percent of a note's length.
    TPlaybackAmount GetExtendDuration() const { return m_extendDuration; }
    void SetExtendDuration(TPlaybackAmount amount) { m_extendDuration = TPlaybackAmount::FromCode(amount.GetCode()); }
    void ChangeExtendDuration(CUndoTransaction& transaction, int percent, bool on);
    int GetExtendValue() const { return m_extendDuration.amount; }
    bool IsExtendOff() const { return m_extendDuration.switchedOff; }

    int GetEndY(SpannerEnd end) const;
    void SetEndY(CUndoTransaction& transaction, SpannerEnd end, int y);
    bool IsBelow() const { return GetPoint(ArcPoint::StartControl).y < 0; }
    void SetDirection(CUndoTransaction& transaction, bool above);
    // Gives it the usual height, or leans it towards its lower end when the ends lie far apart.
    void BalanceControlPoints(CUndoTransaction& transaction);
    // Puts its ends a space beyond the chords at which it starts and ends.
    void PlaceEnds(CUndoTransaction& transaction, bool below);

    int GetStartExtension(int lineSpacing) const override { return -(HeadWidth(lineSpacing) / 2); }
    int GetEndExtension(int lineSpacing) const override { return HeadWidth(lineSpacing) / 4; }
    bool Delete(CUndoTransaction& transaction) override;
    // Not onto a tablature. Under another clef it moves with its first note.
    CLongChunkData* CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    void ChangeControlHeights(CUndoTransaction& transaction, int start, int end);

    TPlaybackAmount m_extendDuration;
    bool m_reservedFlag = false; // Files have it; it means nothing.
};

} // namespace notavio
