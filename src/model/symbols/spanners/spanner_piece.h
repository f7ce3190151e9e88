// Steps that the kinds of spanners share in their implementations: being made and deleted, and being drawn in pieces.
#pragma once

#include "model/drawing/score_draw_context.h"
#include "model/operations/chunk_operations.h"
#include "model/score/measure.h"

namespace notavio {

// A height that names no staff is one on the spanner's own.
int NormalizeHeight(int fine);

// Gives a new spanner its markers, the earlier place being the start, and its members.
void AnchorSpanner(CUndoTransaction& transaction, CLongChunkData& spanner, CMeasure& startMeasure, int startX,
                   CMeasure& endMeasure, int endX);

// Inserts a spanner with its two markers as an undo step of that title.
template <class T>
T* InsertSpanner(CUndoTransaction& transaction, std::string_view title, std::unique_ptr<T> spanner,
                 CMeasure& startMeasure, int startX, CMeasure& endMeasure, int endX, int voice = kNoVoice)
{
    const CUndoGroup group(transaction, title);
    spanner->SetVoice(voice);
    T* inserted = transaction.Insert<COpLongChunkCreate>(*startMeasure.GetOwner(), std::move(spanner));
    if (inserted)
        AnchorSpanner(transaction, *inserted, startMeasure, startX, endMeasure, endX);
    return inserted;
}

bool DeleteSpanner(CUndoTransaction& transaction, CLongChunkData& spanner, std::string_view title);

// From the start marker to the end marker, including those at the markers' own x.
std::vector<CVerticalEventChunk*> ListEventsBetweenMarkers(const CLongChunkData& spanner);

class CSpannerPiece : public CLongChunk {
public:
    using CLongChunk::CLongChunk;

protected:
    // Where the piece begins and ends with the spanner's extensions, from the left edge of its measure.
    int GetLeft(int lineSpacing) const;
    int GetRight(int lineSpacing) const;
    // A spanner that is continued on a new line sets in after the clef and the key.
    CGraphicItem& AddItem(CGraphicItemPool& pool, const TItemPlacement& at, int bottom, int top);
    TSpannerSpan GetSpan(const CGraphicItem& item) const;

    // The usual rule of the spanners that can be picked. Those with a voice are picked for changing it too.
    static bool MatchesUsually(const TEditFilter& filter, bool isOwnTool);
    static bool MatchesWithVoice(const TEditFilter& filter, bool isOwnTool);
};

template <class Data>
class CPieceOf : public CSpannerPiece {
public:
    CPieceOf(ObjectId id, Data& data) : CSpannerPiece(id, data) {}

protected:
    Data& GetSpanner() const { return static_cast<Data&>(*GetData()); }
};

} // namespace notavio
