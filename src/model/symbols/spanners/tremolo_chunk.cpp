#include "model/symbols/spanners/tremolo_chunk.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff.h"
#include "model/symbols/spanners/spanner_piece.h"

namespace notavio {

namespace {

constexpr int kBarCountMask = 0x1F;
constexpr int kBarDistance = 375; // In fine units.

class CLongTremoloChunk final : public CPieceOf<CLongTremoloChunkData> {
public:
    using CPieceOf::CPieceOf;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        if (GetSpanner().HasBothEnds())
            AddItem(pool, at, GetTip(*GetSpanner().GetFirstStem()), GetTip(*GetSpanner().GetSecondStem()));
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        if (!GetSpanner().HasBothEnds())
            return;
        const CDurationChunk& first = *GetSpanner().GetFirstStem();
        const CDurationChunk& second = *GetSpanner().GetSecondStem();
        const std::optional<unsigned> shownFlags =
            first.GetTag() == tag::kTablatureStem ? TablatureRhythmFlags(context, flags) : flags;
        if (!shownFlags)
            return;

        TSpannerSpan span = GetSpan(item);
        if (!HasStems()) {
            span.start += 2 * item.GetRowY();
            span.end -= item.GetRowY();
        }
        const CSymbolStyle style(context, *shownFlags, GetVoice());
        context.DrawTremoloBeam(GetSpanner().GetBarCount(), span.end - span.start, GetTip(second) - GetTip(first),
                                span.start, span.pieceLeft, span.pieceRight, GetTip(first),
                                HasStems() && first.IsStemDown());
    }

    void CreateHandles(CEditHandlePool&, const CGraphicItem&) override {}
    void Move(const CEditHandle&, int, int, CUndoTransaction&) override {}
    Tool GetToolId() const override { return Tool::None; }

private:
    bool HasStems() const { return GetSpanner().GetFirstStem()->GetValue() > NoteValue::Whole; }

    // The outer edge of the first bar. Between chords without stems the bars lie at the height of the heads.
    int GetTip(const CDurationChunk& chord) const
    {
        if (!HasStems())
            return chord.GetTop() + GetSpanner().GetBarCount() * kBarDistance / 2;
        return chord.IsStemDown() ? chord.GetBottom() : chord.GetTop();
    }
};

} // namespace

CLongTremoloChunkData* CLongTremoloChunkData::Create(CUndoTransaction& transaction, CDurationChunk& first,
                                                     CDurationChunk& second, int barCount)
{
    auto tremolo = std::make_unique<CLongTremoloChunkData>(transaction.NewObjectId());
    tremolo->PresetEnd(SpannerEnd::Start, &first);
    tremolo->PresetEnd(SpannerEnd::End, &second);
    tremolo->SetNumericProperty(kBarCountProperty, barCount);
    if (&first == &second || !tremolo->HasBothEnds() || !tremolo->IsFree(first, SpannerEnd::Start) ||
        !tremolo->IsFree(second, SpannerEnd::End))
        return nullptr;
    const CUndoGroup group(transaction, kUntitledEdit);
    return transaction.Insert<COpLongChunkCreate>(*first.GetStaff(), std::move(tremolo));
}

CDurationChunk* CLongTremoloChunkData::GetOtherStem(const CDurationChunk& stem) const
{
    return &stem == GetFirstStem() ? GetSecondStem() : GetFirstStem();
}

void CLongTremoloChunkData::ChangeBarCount(CUndoTransaction& transaction, int count)
{
    ChangeProperty(transaction, kBarCountProperty, count);
}

int CLongTremoloChunkData::GetNumericProperty(int which) const
{
    return which == kBarCountProperty ? m_barCount : CPairSpanner::GetNumericProperty(which);
}

void CLongTremoloChunkData::SetNumericProperty(int which, int value)
{
    if (which == kBarCountProperty)
        m_barCount = std::max(value & kBarCountMask, 1);
}

void CLongTremoloChunkData::Read(CENFReadStream& stream)
{
    CPairSpanner::Read(stream);
    SetNumericProperty(kBarCountProperty, stream.ReadU8());
}

void CLongTremoloChunkData::WriteBody(CENFWriteStream& stream) const
{
    CPairSpanner::WriteBody(stream);
    stream.WriteU8(m_barCount);
}

std::unique_ptr<CLongChunk> CLongTremoloChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CLongTremoloChunk>(id, *this);
}

bool CLongTremoloChunkData::IsFree(const CDurationChunk& stem, SpannerEnd) const
{
    return stem.HoldsNotes() && !stem.HasTremolo();
}

void CLongTremoloChunkData::SetBackLink(CDurationChunk& stem, SpannerEnd, bool linked)
{
    linked ? stem.AddSpanner(*this) : stem.RemoveSpanner(*this);
}

} // namespace notavio
