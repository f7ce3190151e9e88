// A tremolo between two chords, which are played in turn. Both are written with the value that the two take together.
#pragma once

#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

class CLongTremoloChunkData final : public CPairSpanner<CDurationChunk, CLongChunkData> {
public:
    static constexpr int kBarCountProperty = 2;

    explicit CLongTremoloChunkData(ObjectId id) : CPairSpanner(id, tag::kTremolo) {}
    // Null when either is a rest or already part of a tremolo.
    static CLongTremoloChunkData* Create(CUndoTransaction& transaction, CDurationChunk& first, CDurationChunk& second,
                                         int barCount = 1);

    CDurationChunk* GetFirstStem() const { return GetEnd(SpannerEnd::Start); }
    CDurationChunk* GetSecondStem() const { return GetEnd(SpannerEnd::End); }
    CDurationChunk* GetOtherStem(const CDurationChunk& stem) const;
    int GetBarCount() const { return m_barCount; }
    void ChangeBarCount(CUndoTransaction& transaction, int count);

    int GetNumericProperty(int which) const override;
    void SetNumericProperty(int which, int value) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    bool IsFree(const CDurationChunk& stem, SpannerEnd end) const override;
    void SetBackLink(CDurationChunk& stem, SpannerEnd end, bool linked) override;

    int m_barCount = 1;
};

} // namespace notavio
