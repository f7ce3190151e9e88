#include "model/symbols/spanners/gliss_chunk.h"

#include "model/score/staff.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

NoteLink LinkOf(SpannerEnd end)
{
    return end == SpannerEnd::Start ? NoteLink::GlissandoOut : NoteLink::GlissandoIn;
}

// From a stem to the end of the line, which has to clear a head that lies between the two.
int GapToStem(int lineSpacing, bool clearsHead)
{
    return lineSpacing * 3 / 10 + (clearsHead ? lineSpacing : 0);
}

class CGlissChunk final : public CPieceOf<CGlissChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        if (GetSpanner().HasBothEnds()) {
            AddItem(pool, at, ToFine(GetSpanner().GetStartNote()->GetPitch()),
                    ToFine(GetSpanner().GetEndNote()->GetPitch()));
        }
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        if (!GetSpanner().HasBothEnds())
            return;
        const CNoteChunk& from = *GetSpanner().GetStartNote();
        const CNoteChunk& to = *GetSpanner().GetEndNote();
        const int lineSpacing = item.GetRowY();
        TSpannerSpan span = GetSpan(item);
        span.start += GapToStem(lineSpacing, !from.IsLeftOfStem());
        span.end -= GapToStem(lineSpacing, to.IsLeftOfStem());
        span.end = std::max(span.end - to.GetAccidentalExtent().width * HeadWidth(lineSpacing) / 4, span.start);
        const CSymbolStyle style(context, flags, GetVoice());
        context.DrawGlissando(span, ToFine(from.GetPitch()), ToFine(to.GetPitch()));
    }

    void CreateHandles(CEditHandlePool&, const CGraphicItem&) override {}
    Tool GetToolId() const override { return Tool::None; }
};

} // namespace

CGlissChunkData* CGlissChunkData::Create(CUndoTransaction& transaction, CNoteChunk& start, CNoteChunk& end)
{
    auto glissando = std::make_unique<CGlissChunkData>(transaction.NewObjectId());
    glissando->PresetEnd(SpannerEnd::Start, &start);
    glissando->PresetEnd(SpannerEnd::End, &end);
    if (&start == &end || !glissando->HasBothEnds() || !glissando->IsFree(start, SpannerEnd::Start) ||
        !glissando->IsFree(end, SpannerEnd::End))
        return nullptr;
    const CUndoGroup group(transaction, "Insert glissando");
    return transaction.Insert<COpLongChunkCreate>(*start.GetMeasure()->GetStaff(), std::move(glissando));
}

bool CGlissChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete glissando");
}

std::unique_ptr<CLongChunk> CGlissChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CGlissChunk>(id, *this);
}

bool CGlissChunkData::IsFree(const CNoteChunk& note, SpannerEnd end) const
{
    return !note.GetLinkedObject(LinkOf(end));
}

void CGlissChunkData::SetBackLink(CNoteChunk& note, SpannerEnd end, bool linked)
{
    note.SetLinkedObject(LinkOf(end), linked ? this : nullptr);
}

} // namespace notavio
