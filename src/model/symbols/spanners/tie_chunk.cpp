#include "model/symbols/spanners/tie_chunk.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/spanners/arc_piece.h"

namespace notavio {

namespace {

// From the middle of a head to the end of its tie, in fine units.
constexpr int kDistanceFromHead = 288;

NoteLink LinkOf(SpannerEnd end)
{
    return end == SpannerEnd::Start ? NoteLink::TieOut : NoteLink::TieIn;
}

// From a stem to the end of the tie, which has to clear a head that lies between the two.
int GapToStem(int lineSpacing, bool clearsHead)
{
    return lineSpacing / 5 + (clearsHead ? lineSpacing : 0);
}

class CTieChunk final : public CArcChunk {
public:
    using CArcChunk::CArcChunk;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        const auto [lowest, highest] = std::ranges::minmax(ComputeCurve(at.lineSpacing), {}, &TCurvePoint::position);
        pool.Add(*this, at.x + GetExtent().startX, lowest.position, at.x + GetExtent().endX, highest.position,
                 at.x + GetExtent().startX);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        DrawArc(context, ComputeCurve(item.GetRowY()), item, flags);
    }

    void CreateHandles(CEditHandlePool&, const CGraphicItem&) override {}
    Tool GetToolId() const override { return Tool::None; }

private:
    // The curve on this piece's line, with x from the start of the row.
    Curve ComputeCurve(int lineSpacing) const
    {
        const auto& tie = static_cast<const CTieChunkData&>(*GetData());
        const CNoteChunk* firstNote = tie.GetFirstNote();
        const CNoteChunk* secondNote = tie.GetSecondNote();
        if (!firstNote || !secondNote)
            return {};

        std::vector<CLongChunk*> onLine = tie.GetPieces();
        std::erase_if(
            onLine, [this](const CLongChunk* each) { return each->GetMeasure()->GetRow() != GetMeasure()->GetRow(); });
        const CLongChunk& first = *onLine.front();
        const CLongChunk& last = *onLine.back();
        int left = first.GetExtent().startX + GapToStem(lineSpacing, !firstNote->IsLeftOfStem());
        int right = last.GetExtent().endX;
        if (last.IsLastPiece())
            right -= GapToStem(lineSpacing, secondNote->IsLeftOfStem());
        if (!first.IsFirstPiece())
            left = first.GetMeasure()->GetStartInset() - lineSpacing / 2;
        left += first.GetMeasure()->GetOriginX();
        right += last.GetMeasure()->GetOriginX();

        const int outwards = tie.IsBelow() ? -kDistanceFromHead : kDistanceFromHead;
        const int startY = ToFine(firstNote->GetPitch()) + outwards;
        const int endY = ToFine(secondNote->GetPitch()) + outwards;
        const int height = tie.HeightForLength(lineSpacing, right - left + 2 * lineSpacing);
        const int third = (right - left) / 3;
        return {{{left, startY}, {left + third, startY + height}, {right - third, endY + height}, {right, endY}}};
    }
};

} // namespace

CTieChunkData* CTieChunkData::Create(CUndoTransaction& transaction, CNoteChunk* first, CNoteChunk* second, bool below)
{
    auto tie = std::make_unique<CTieChunkData>(transaction.NewObjectId());
    const CNoteChunk* anchor = first ? first : second;
    if (first == second || !anchor->GetMeasure() || (first && !tie->IsFree(*first, SpannerEnd::Start)) ||
        (second && !tie->IsFree(*second, SpannerEnd::End)))
        return nullptr;
    tie->PresetEnd(SpannerEnd::Start, first);
    tie->PresetEnd(SpannerEnd::End, second);
    tie->m_below = below;
    const CUndoGroup group(transaction, "Insert tie");
    return transaction.Insert<COpLongChunkCreate>(*anchor->GetMeasure()->GetStaff(), std::move(tie));
}

bool CTieChunkData::SameStep() const
{
    return GetFirstNote() && GetSecondNote() && GetFirstNote()->GetPitch() == GetSecondNote()->GetPitch();
}

bool CTieChunkData::IsChained(const CNoteChunk& note, int direction) const
{
    // A note has one tie on each side, so a chain that is closed comes back to where it began.
    const auto reaches = [&note](const CNoteChunk* from, NoteLink link) {
        const CNoteChunk* next = from;
        while (next && next != &note) {
            next = next->GetLinkedNote(link);
            if (next == from)
                return false;
        }
        return next != nullptr;
    };
    return &note == GetFirstNote() || &note == GetSecondNote() ||
           (direction <= 0 && reaches(GetFirstNote(), NoteLink::TieIn)) ||
           (direction >= 0 && reaches(GetSecondNote(), NoteLink::TieOut));
}

void CTieChunkData::ChangeSide(CUndoTransaction& transaction, bool below)
{
    ChangeProperty(transaction, CNoteChunk::kTieBelowProperty, below);
}

int CTieChunkData::HeightForLength(int lineSpacing, int length) const
{
    const int height = length < lineSpacing         ? 48
                       : length < 4 * lineSpacing   ? 128
                       : length <= 8 * lineSpacing  ? 256
                       : length <= 16 * lineSpacing ? 512
                                                    : 768;
    return m_below ? -height : height;
}

int CTieChunkData::GetNumericProperty(int which) const
{
    return which == CNoteChunk::kTieBelowProperty ? m_below : CPairSpanner::GetNumericProperty(which);
}

void CTieChunkData::SetNumericProperty(int which, int value)
{
    if (which == CNoteChunk::kTieBelowProperty)
        m_below = value != 0;
}

bool CTieChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete tie");
}

void CTieChunkData::Read(CENFReadStream& stream)
{
    CPairSpanner::Read(stream);
    m_below = stream.ReadBool();
}

void CTieChunkData::WriteBody(CENFWriteStream& stream) const
{
    CPairSpanner::WriteBody(stream);
    stream.WriteBool(m_below);
}

std::unique_ptr<CLongChunk> CTieChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CTieChunk>(id, *this);
}

bool CTieChunkData::IsFree(const CNoteChunk& note, SpannerEnd end) const
{
    return !note.GetLinkedObject(LinkOf(end));
}

void CTieChunkData::SetBackLink(CNoteChunk& note, SpannerEnd end, bool linked)
{
    note.SetLinkedObject(LinkOf(end), linked ? this : nullptr);
}

} // namespace notavio
