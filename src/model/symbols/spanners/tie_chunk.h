// A tie between two notes of the same pitch, which then sound as one. Notes make their ties (CNoteChunk::CreateTie).
// Its curve follows from the two notes, and on each printed line it is a whole curve of its own.
#pragma once

#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/spanners/arc_chunk.h"

namespace notavio {

class CTieChunkData final : public CPairSpanner<CNoteChunk, CArcChunkData> {
public:
    explicit CTieChunkData(ObjectId id) : CPairSpanner(id, tag::kTie) {}
    // One of the notes may be null, as at the end of a scanned line; CStemChunk::ReconnectTies finds it later.
    // Null when a note already has a tie on that side.
    static CTieChunkData* Create(CUndoTransaction& transaction, CNoteChunk* first, CNoteChunk* second, bool below);

    CNoteChunk* GetFirstNote() const { return GetEnd(SpannerEnd::Start); }
    CNoteChunk* GetSecondNote() const { return GetEnd(SpannerEnd::End); }
    bool SameStep() const;
    // Whether the note is one of its own, or is reached along further ties in that direction: -1, 1, or 0 for both.
    bool IsChained(const CNoteChunk& note, int direction = 0) const;

    bool IsBelow() const { return m_below; }
    void ChangeSide(CUndoTransaction& transaction, bool below);
    // The height of the control points in fine units, negative below, for a length in page units.
    int HeightForLength(int lineSpacing, int length) const;

    int GetNumericProperty(int which) const override;
    void SetNumericProperty(int which, int value) override;
    bool Delete(CUndoTransaction& transaction) override;
    void Read(CENFReadStream& stream) override;
    void WriteBody(CENFWriteStream& stream) const override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    bool IsFree(const CNoteChunk& note, SpannerEnd end) const override;
    void SetBackLink(CNoteChunk& note, SpannerEnd end, bool linked) override;

    bool m_below = true;
};

} // namespace notavio
