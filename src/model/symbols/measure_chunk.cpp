#include "model/symbols/measure_chunk.h"

#include "model/operations/chunk_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"

namespace notavio {

CStaff* CMeasureChunk::GetStaff() const
{
    return GetMeasure() ? GetMeasure()->GetStaff() : nullptr;
}

void CMeasureChunk::SetPosition(int x)
{
    m_x = std::clamp(x, 0, kMeasureSpan);
}

void CMeasureChunk::Reposition(int x)
{
    SetPosition(x);
    CMeasure* measure = GetMeasure();
    if (!measure)
        return;
    measure->SortChunks();
    if (!GetScore())
        return;
    if (GetTag() == tag::kClef || GetTag() == tag::kDynamics)
        GetStaff()->CarrySignsForward(measure->GetBarIndex());
    measure->SoundChanged();
    measure->UpdateAccidentals();
}

int CMeasureChunk::GetDisplayX() const
{
    return GetMeasure() ? GetMeasure()->PositionToX(m_x) : 0;
}

int CMeasureChunk::GetTimePosition() const
{
    const CMeasure* measure = GetMeasure();
    if (!measure)
        return 0;
    // Vertical events know their own time.
    const CMeasureChunk* before = measure->FindPrevChunk(this, tag::kVerticalEvent);
    const CMeasureChunk* after = measure->FindNextChunk(this, tag::kVerticalEvent);
    const int startX = before ? before->m_x : 0;
    const int startTime = before ? before->GetTimePosition() : 0;
    const int endX = after ? after->m_x : kMeasureSpan;
    const int endTime = after ? after->GetTimePosition() : measure->GetLength();
    return startTime + Scale(endTime - startTime, m_x - startX, endX - startX);
}

std::int64_t CMeasureChunk::GetOrderKey() const
{
    return std::int64_t{GetMeasure() ? GetMeasure()->GetBarIndex() : 0} << 32 | m_x;
}

ChunkRank CMeasureChunk::GetRank() const
{
    if (GetTag() == tag::kClef)
        return ChunkRank::Clef;
    return GetTag() == tag::kVerticalEvent ? ChunkRank::Event : ChunkRank::Mark;
}

bool CMeasureChunk::CanMoveTo(int, int*) const
{
    return true;
}

bool CMeasureChunk::SetPositionUndoable(CUndoTransaction& transaction, int x)
{
    return transaction.Do<COpMeasureChunkMove>(*this, std::clamp(x, 0, kMeasureSpan));
}

void CMeasureChunk::ChangeMeasure(CUndoTransaction& transaction, CMeasure& measure)
{
    transaction.Do<COpMeasureChunkChangeMeasure>(*this, measure);
}

void CMeasureChunk::MoveToMeasure(CUndoTransaction& transaction, CMeasure& measure, int x)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangeMeasure(transaction, measure);
    SetPositionUndoable(transaction, x);
}

bool CMeasureChunk::AlignWith(CUndoTransaction& transaction, CMeasureChunk& other)
{
    int ownLimit = m_x;
    if (CanMoveTo(other.m_x, &ownLimit))
        return SetPositionUndoable(transaction, other.m_x);

    int meetingPoint = ownLimit;
    int otherLimit = other.m_x;
    if (!other.CanMoveTo(ownLimit, &otherLimit)) {
        if (!CanMoveTo(otherLimit, nullptr))
            return false;
        meetingPoint = otherLimit;
    }
    const CUndoGroup group(transaction, kUntitledEdit);
    SetPositionUndoable(transaction, meetingPoint);
    other.SetPositionUndoable(transaction, meetingPoint);
    return true;
}

void CMeasureChunk::Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction)
{
    CMeasure* measure = GetMeasure();
    if (!measure)
        return;
    if (handle.role == handle_role::kHorizontal) {
        const int wanted = std::clamp(measure->XToPosition(x - measure->GetOriginX()), 0, kMeasureSpan);
        int allowed = m_x;
        SetPositionUndoable(transaction, CanMoveTo(wanted, &allowed) ? wanted : allowed);
    } else if (handle.role == handle_role::kVerticalReference) {
        while (handle.GetRow() && measure->GetPrev() && measure->GetPrev()->GetRow() == handle.GetRow())
            measure = measure->GetPrev();
        measure->ChangeParam(transaction, MeasureParam::VerticalReference, y);
    }
}

int CMeasureChunk::DragAlongRow(CUndoTransaction& transaction, const CLineStaff* row, int rowX)
{
    CMeasure* measure = GetMeasure();
    const int offset = rowX - measure->GetOriginX();
    CMeasure* neighbour = offset < 0                            ? measure->GetPrev()
                          : offset > measure->GetDisplayWidth() ? measure->GetNext()
                                                                : nullptr;
    if (neighbour && neighbour->GetRow() == row) {
        ChangeMeasure(transaction, *neighbour);
        measure = neighbour;
    }
    return std::clamp(measure->XToPosition(rowX - measure->GetOriginX()), 0, kMeasureSpan);
}

void CMeasureChunk::SetText(const std::string&) {}

bool CMeasureChunk::IsFreeSpanner() const
{
    static constexpr KindTag kFree[] = {tag::kAccelerando, tag::kCrescendo, tag::kHairpin, tag::kGlissando, tag::kOssia,
                                        tag::kPedalLine,   tag::kSlur,      tag::kTremolo, tag::kTrill};
    return IsLongChunk() && std::ranges::count(kFree, SpannerTag(GetTag(), SpannerRole::Data)) > 0;
}

CMeasureChunk* CMeasureChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    const TMeasurePlace place = FindPastePlace(target, m_x + xOffset);
    if (!place.measure || !IsStored())
        return nullptr;
    std::unique_ptr<CMeasureChunk> copy = Clone(*this, context);
    copy->SetPosition(place.x);
    return context.transaction.Insert<COpMeasureChunkIns>(*place.measure, std::move(copy));
}

void CMeasureChunk::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    m_x = std::clamp(stream.ReadI32(), 0, kMeasureSpan);
}

void CMeasureChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteI32(m_x);
}

CMeasureSimplePosChunk::CMeasureSimplePosChunk(ObjectId id, KindTag kind, int y) : CMeasureChunk(id, kind)
{
    SetY(y);
}

void CMeasureSimplePosChunk::SetY(int y)
{
    m_y = std::max(y, 0);
    if ((m_y & kFineSelectorMask) == 0)
        m_y |= ToFine(static_cast<int>(StaffSelector::Own));
}

void CMeasureSimplePosChunk::ChangePitch(CUndoTransaction& transaction, int y)
{
    transaction.Do<COpMeasureChunkSimplePosPitch>(*this, y);
}

void CMeasureSimplePosChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    pool.Add(item, item.value, m_y, HandleKind::Free, handle_role::kSimplePosition);
}

void CMeasureSimplePosChunk::Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction)
{
    if (handle.role != handle_role::kSimplePosition || !GetMeasure())
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangePitch(transaction, y);
    const int position = DragAlongRow(transaction, handle.GetRow(), x);
    transaction.Do<COpMeasureChunkMove>(*this, position);
}

void CMeasureSimplePosChunk::Read(CENFReadStream& stream)
{
    CMeasureChunk::Read(stream);
    SetY(stream.ReadFinePosition());
}

void CMeasureSimplePosChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureChunk::WriteBody(stream);
    stream.WriteI32(m_y);
}

} // namespace notavio
