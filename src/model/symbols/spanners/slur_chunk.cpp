#include "model/symbols/spanners/slur_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/spanner_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/arc_piece.h"

namespace notavio {

namespace {

constexpr TArcPoint kNewControl{600, 375};
constexpr int kUsualHeight = 3 * kFinePerStep;
constexpr int kLeastHeight = kFinePerStep;
constexpr int kGapToChord = 2 * kFinePerStep;

ArcPoint PointOf(SpannerEnd end)
{
    return end == SpannerEnd::Start ? ArcPoint::Start : ArcPoint::End;
}

int HeightBeyond(const CVerticalEventChunk& event, bool below)
{
    int outermost = below ? INT_MAX : 0;
    for (const CStemChunk* stem : event.GetStems())
        outermost = below ? std::min(outermost, stem->GetBottom()) : std::max(outermost, stem->GetTop());
    return outermost + (below ? -kGapToChord : kGapToChord);
}

// Its handles have the number of their point as their role.
class CSlurChunk final : public CArcChunk {
public:
    using CArcChunk::CArcChunk;

    void CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at) override
    {
        const auto [lowest, highest] = std::ranges::minmax(ComputeCurve(0, 0), {}, &TCurvePoint::position);
        AddItem(pool, at, lowest.position, highest.position);
    }

    void Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const override
    {
        const TSpannerSpan span = GetSpan(item);
        DrawArc(context, ComputeCurve(span.start, span.end), item,
                IsSelected() ? flags | kDrawHighlighted | kDrawActiveStaff : flags);
    }

    void CreateHandles(CEditHandlePool& pool, const CGraphicItem& item) override
    {
        const Curve curve = ComputeCurve(item.left, item.right);
        const auto add = [&](ArcPoint which, int xOffset) -> CEditHandle& {
            const TCurvePoint& point = curve[static_cast<std::size_t>(which)];
            CEditHandle& handle = pool.Add(item, point.x, point.position, HandleKind::Free, static_cast<int>(which));
            handle.xOffset = xOffset;
            handle.movesFinely = true;
            return handle;
        };
        if (IsFirstPiece()) {
            CEditHandle& start = add(ArcPoint::Start, -GetStartPieceExtension(item.GetRowY()));
            start.Pair(add(ArcPoint::StartControl, 0));
        }
        if (IsLastPiece()) {
            CEditHandle& control = add(ArcPoint::EndControl, 0);
            control.Pair(add(ArcPoint::End, GetLastPieceExtension(item.GetRowY())));
        }
    }

    void Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction) override
    {
        const CUndoGroup group(transaction, kUntitledEdit);
        const int xInMeasure = x - GetMeasure()->GetOriginX();
        const int lineSpacing = GetMeasure()->GetLineDistance();
        switch (static_cast<ArcPoint>(handle.role)) {
        case ArcPoint::Start: MoveEnd(transaction, SpannerEnd::Start, handle, x, y); break;
        case ArcPoint::End: MoveEnd(transaction, SpannerEnd::End, handle, x, y); break;
        case ArcPoint::StartControl:
            MoveControl(transaction, SpannerEnd::Start, xInMeasure - GetLeft(lineSpacing), y);
            break;
        case ArcPoint::EndControl:
            MoveControl(transaction, SpannerEnd::End, GetRight(lineSpacing) - xInMeasure, y);
            break;
        }
    }

    bool MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const override
    {
        return MatchesWithVoice(filter, filter.UsesTool(Tool::Legato));
    }

    Tool GetToolId() const override { return Tool::Legato; }

private:
    CSlurChunkData& GetSlur() const { return static_cast<CSlurChunkData&>(*GetData()); }

    Curve ComputeCurve(int startX, int endX) const
    {
        const int startY = GetSlur().GetEndY(SpannerEnd::Start);
        const int endY = GetSlur().GetEndY(SpannerEnd::End);
        const TArcPoint first = GetSlur().GetPoint(ArcPoint::StartControl);
        const TArcPoint second = GetSlur().GetPoint(ArcPoint::EndControl);
        return {
            {{startX, startY}, {startX + first.x, startY + first.y}, {endX - second.x, endY + second.y}, {endX, endY}}};
    }

    void MoveEnd(CUndoTransaction& transaction, SpannerEnd end, const CEditHandle& handle, int x, int y)
    {
        CSlurChunkData& slur = GetSlur();
        slur.SetEndY(transaction, end, y);
        if (CLongChunkEnd* marker = end == SpannerEnd::Start ? slur.GetStartMarker() : slur.GetEndMarker())
            marker->DragTo(transaction, handle.GetRow(), x - handle.xOffset);
    }

    void MoveControl(CUndoTransaction& transaction, SpannerEnd end, int inwards, int y)
    {
        int height = WithoutStaffFine(y) - WithoutStaffFine(GetSlur().GetEndY(end));
        if (std::abs(height) < kLeastHeight)
            height = height > 0 ? kLeastHeight : -kLeastHeight;
        GetSlur().ChangePoint(transaction, end == SpannerEnd::Start ? ArcPoint::StartControl : ArcPoint::EndControl,
                              {std::max(inwards, 0), height});
    }
};

} // namespace

CSlurChunkData::CSlurChunkData(ObjectId id)
    : CRangeSpanner(id, tag::kSlur),
      m_extendDuration(TPlaybackAmount::FromCode(AppSettings().Get(setting::kSlurExtension)))
{
    SetPoint(ArcPoint::StartControl, kNewControl);
    SetPoint(ArcPoint::EndControl, kNewControl);
}

CSlurChunkData* CSlurChunkData::Create(CUndoTransaction& transaction, CMeasure& startMeasure, int startX,
                                       CMeasure& endMeasure, int endX, int voice)
{
    return InsertSpanner(transaction, "Insert legato", std::make_unique<CSlurChunkData>(transaction.NewObjectId()),
                         startMeasure, startX, endMeasure, endX, voice);
}

void CSlurChunkData::ChangeExtendDuration(CUndoTransaction& transaction, int percent, bool on)
{
    const CUndoGroup group(transaction, "Slur properties");
    const int amount = std::clamp(percent, 0, TPlaybackAmount::kSwitchedOffBit - 1);
    transaction.Do<COpSlurExtendDurationValue>(*this, TPlaybackAmount{amount, !on});
}

int CSlurChunkData::GetEndY(SpannerEnd end) const
{
    return GetPoint(PointOf(end)).y;
}

void CSlurChunkData::SetEndY(CUndoTransaction& transaction, SpannerEnd end, int y)
{
    ChangePoint(transaction, PointOf(end), {GetPoint(PointOf(end)).x, y});
}

void CSlurChunkData::ChangeControlHeights(CUndoTransaction& transaction, int start, int end)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangePoint(transaction, ArcPoint::StartControl, {GetPoint(ArcPoint::StartControl).x, start});
    ChangePoint(transaction, ArcPoint::EndControl, {GetPoint(ArcPoint::EndControl).x, end});
}

void CSlurChunkData::SetDirection(CUndoTransaction& transaction, bool above)
{
    const int upwards = above ? 1 : -1;
    ChangeControlHeights(transaction, upwards * std::abs(GetPoint(ArcPoint::StartControl).y),
                         upwards * std::abs(GetPoint(ArcPoint::EndControl).y));
}

void CSlurChunkData::BalanceControlPoints(CUndoTransaction& transaction)
{
    const int startY = GetEndY(SpannerEnd::Start);
    const int endY = GetEndY(SpannerEnd::End);
    const int outwards = IsBelow() ? -1 : 1;
    // Heights on different staves cannot be compared.
    const int fall = StaffOf(FromFine(startY)) == StaffOf(FromFine(endY)) ? startY - endY : 0;
    if (std::abs(fall) < kUsualHeight) {
        ChangeControlHeights(transaction, outwards * kUsualHeight,
                             GetPoint(ArcPoint::EndControl).y < 0 ? -kUsualHeight : kUsualHeight);
        return;
    }
    const int atOuterEnd = outwards * kNewControl.y;
    const int atInnerEnd = outwards * (std::abs(fall) * 3 / 4);
    if (fall * outwards > 0)
        ChangeControlHeights(transaction, atOuterEnd, atInnerEnd);
    else
        ChangeControlHeights(transaction, atInnerEnd, atOuterEnd);
}

void CSlurChunkData::PlaceEnds(CUndoTransaction& transaction, bool below)
{
    CollectMembers();
    if (GetMembers().empty())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    SetDirection(transaction, !below);
    SetEndY(transaction, SpannerEnd::Start, HeightBeyond(*GetFirstMember()->GetVerticalEvent(), below));
    SetEndY(transaction, SpannerEnd::End, HeightBeyond(*GetLastMember()->GetVerticalEvent(), below));
    BalanceControlPoints(transaction);
}

bool CSlurChunkData::Delete(CUndoTransaction& transaction)
{
    return DeleteSpanner(transaction, *this, "Delete legato");
}

CLongChunkData* CSlurChunkData::CopyTo(CStaff& target, const TPasteContext& context, int xOffset) const
{
    if (target.HasTablatureClef())
        return nullptr;
    const CUndoGroup group(context.transaction, "Paste");
    auto* copy = static_cast<CSlurChunkData*>(CRangeSpanner::CopyTo(target, context, xOffset));
    const CDurationChunk* first = GetFirstMember();
    const auto* pasted = first ? dynamic_cast<const CStemChunk*>(context.associations.Find(first->GetId())) : nullptr;
    if (copy && pasted && !pasted->IsRemoved()) {
        const int rise = ToFine(LineOf(pasted->GetLowestPosition()) - LineOf(first->GetLowestPosition()));
        for (const SpannerEnd end : {SpannerEnd::Start, SpannerEnd::End})
            copy->SetEndY(context.transaction, end, GetEndY(end) + rise);
    }
    return copy;
}

void CSlurChunkData::Read(CENFReadStream& stream)
{
    CRangeSpanner::Read(stream);
    ReadVoice(stream);
    m_extendDuration = TPlaybackAmount::FromCode(stream.ReadU8());
    m_reservedFlag = stream.ReadBool();
}

void CSlurChunkData::WriteBody(CENFWriteStream& stream) const
{
    CRangeSpanner::WriteBody(stream);
    stream.WriteI8(GetVoice());
    stream.WriteU8(m_extendDuration.GetCode());
    stream.WriteBool(m_reservedFlag);
}

std::unique_ptr<CLongChunk> CSlurChunkData::CreatePiece(ObjectId id)
{
    return std::make_unique<CSlurChunk>(id, *this);
}

} // namespace notavio
