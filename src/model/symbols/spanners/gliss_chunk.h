// A glissando: a straight line from one note to another, played as a slide. CNoteChunk::InsertGlissando makes one to
// the next chord.
#pragma once

#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/spanners/spanner_bases.h"

namespace notavio {

class CGlissChunkData final : public CPairSpanner<CNoteChunk, CLongChunkData> {
public:
    explicit CGlissChunkData(ObjectId id) : CPairSpanner(id, tag::kGlissando) {}
    // Null when a note already has a glissando on that side.
    static CGlissChunkData* Create(CUndoTransaction& transaction, CNoteChunk& start, CNoteChunk& end);

    CNoteChunk* GetStartNote() const { return GetEnd(SpannerEnd::Start); }
    CNoteChunk* GetEndNote() const { return GetEnd(SpannerEnd::End); }

    bool Delete(CUndoTransaction& transaction) override;

private:
    std::unique_ptr<CLongChunk> CreatePiece(ObjectId id) override;
    bool IsFree(const CNoteChunk& note, SpannerEnd end) const override;
    void SetBackLink(CNoteChunk& note, SpannerEnd end, bool linked) override;
};

} // namespace notavio
