#include "model/symbols/long_chunk.h"

#include "model/operations/chunk_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"

#include <utility>

namespace notavio {

bool CLongChunkEnd::IsStartMarker() const
{
    return m_data && m_data->GetStartMarker() == this;
}

bool CLongChunkEnd::IsEndMarker() const
{
    return m_data && m_data->GetEndMarker() == this;
}

void CLongChunkEnd::DragTo(CUndoTransaction& transaction, const CLineStaff* row, int x)
{
    const CMeasure* home = GetMeasure();
    if (!m_data || !home || home->GetRow() != row)
        return;

    const CLongChunkEnd* end = IsStartMarker() ? m_data->GetEndMarker() : nullptr;
    const CLongChunkEnd* start = IsEndMarker() ? m_data->GetStartMarker() : nullptr;
    if (end && end->GetMeasure() == home)
        x = std::min(x, home->GetOriginX() + home->GetDisplayWidth());
    if (start && start->GetMeasure() == home)
        x = std::max(x, home->GetOriginX());

    const CUndoGroup group(transaction, kUntitledEdit);
    int position = DragAlongRow(transaction, row, x);
    if (GetMeasure() != home)
        GetMeasure()->Show(transaction, true);
    if (end && end->GetMeasure() == GetMeasure())
        position = std::min(position, end->GetPosition() - 1);
    if (start && start->GetMeasure() == GetMeasure())
        position = std::max(position, start->GetPosition() + 1);
    CMeasureChunk::SetPositionUndoable(transaction, position);

    m_data->OnMarkerMoved(transaction);
    if (m_data)
        m_data->Rebuild();
}

void CLongChunkEnd::MarkIfVoice(std::span<const int> voices)
{
    if (std::ranges::count(voices, GetVoice()) > 0)
        SetMarked(true);
}

ChunkRank CLongChunkEnd::GetRank() const
{
    if (HasRole(GetTag(), SpannerRole::Start))
        return ChunkRank::StartMarker;
    return HasRole(GetTag(), SpannerRole::End) ? ChunkRank::EndMarker : ChunkRank::Mark;
}

int CLongChunkEnd::GetVoice() const
{
    return m_data ? m_data->GetVoice() : kNoVoice;
}

void CLongChunkEnd::SetMarked(bool marked)
{
    SetOwnMark(marked);
    if (m_data && m_data->IsMarked() != marked)
        m_data->SetMarked(marked);
}

bool CLongChunkEnd::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    return m_data && m_data->Delete(transaction);
}

void CLongChunkEnd::DissolveLinks(CUndoTransaction& transaction)
{
    if (m_data)
        m_data->Delete(transaction);
}

bool CLongChunkEnd::RemoveIfEmpty()
{
    return !m_data && COpLongChunkEndDel::ApplyDirect(*this);
}

void CLongChunkEnd::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    CMeasureChunk::ListAffectedMeasures(measures);
    if (m_data)
        m_data->ListAffectedMeasures(measures);
}

void CLongChunkEnd::CreateGraphicItems(CGraphicItemPool&, const TItemPlacement&) {}

void CLongChunkEnd::Draw(CScoreDrawContext&, const CGraphicItem&, unsigned, bool) const {}

CMeasureChunk* CLongChunkEnd::PasteTo(CMeasure&, const TPasteContext&, int) const
{
    return nullptr;
}

void CLongChunkEnd::Read(CENFReadStream& stream)
{
    CMeasureChunk::Read(stream);
    stream.ReadLink(m_data);
}

void CLongChunkEnd::WriteBody(CENFWriteStream& stream) const
{
    CMeasureChunk::WriteBody(stream);
    stream.WriteLink(m_data);
}

void CLongChunkEnd::AfterLoad(CENFReadStream& stream)
{
    stream.Require(!m_data || m_data->GetTag() == SpannerTag(GetTag(), SpannerRole::Data), "spanner of a marker");
}

void CLongChunkEnd::Link()
{
    if (m_data)
        m_data->AttachMarker(*this);
}

void CLongChunkEnd::Unlink()
{
    if (CLongChunkData* data = std::exchange(m_data, nullptr)) {
        data->DetachMarker(*this);
        data->SoundChanged();
    }
}

CLongChunk::CLongChunk(ObjectId id, CLongChunkData& data)
    : CMeasureChunk(id, SpannerTag(data.GetTag(), SpannerRole::Piece)), m_data(&data)
{
    CMeasureChunk::SetPosition(kMeasureSpan - 1);
}

bool CLongChunk::IsFirstPiece() const
{
    return m_data->GetFirstPiece() == this;
}

bool CLongChunk::IsLastPiece() const
{
    return m_data->GetLastPiece() == this;
}

int CLongChunk::GetDefaultY() const
{
    return m_data->GetPlacement();
}

int CLongChunk::GetStartPieceExtension(int lineSpacing) const
{
    return IsFirstPiece() ? m_data->GetStartExtension(lineSpacing) : 0;
}

int CLongChunk::GetLastPieceExtension(int lineSpacing) const
{
    return IsLastPiece() ? m_data->GetEndExtension(lineSpacing) : 0;
}

int CLongChunk::GetVirtualStart(int lineSpacing) const
{
    return m_extent.lengthBefore + (IsFirstPiece() ? 0 : m_data->GetStartExtension(lineSpacing));
}

int CLongChunk::GetVirtualEnd(int lineSpacing) const
{
    return m_extent.lengthAfter + (IsLastPiece() ? 0 : m_data->GetEndExtension(lineSpacing));
}

ObjectId CLongChunk::GetSymbolId() const
{
    return m_data->GetId();
}

bool CLongChunk::IsHidden() const
{
    return m_data->IsHidden();
}

void CLongChunk::SetHidden(bool hidden)
{
    m_data->SetHidden(hidden);
}

void CLongChunk::Hide(CUndoTransaction& transaction, bool hidden)
{
    m_data->Hide(transaction, hidden);
}

bool CLongChunk::IsSelected() const
{
    return m_data->IsSelected();
}

void CLongChunk::Select()
{
    m_data->Select();
}

void CLongChunk::Deselect()
{
    m_data->Deselect();
}

int CLongChunk::GetVoice() const
{
    return m_data->GetVoice();
}

void CLongChunk::SetVoice(CUndoTransaction& transaction, int voice)
{
    m_data->ChangeVoice(transaction, voice);
}

bool CLongChunk::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    return m_data->Delete(transaction);
}

void CLongChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    const auto add = [&](int x, int end, int xOffset) {
        CEditHandle& handle = pool.Add(item, x, GetDefaultY(), HandleKind::Free, end | handle_role::kSpannerPlacement);
        handle.xOffset = xOffset;
        handle.movesFinely = true;
    };
    if (IsFirstPiece())
        add(item.left, handle_role::kSpannerStart, -m_data->GetStartExtension(item.GetRowY()));
    if (IsLastPiece())
        add(item.right, handle_role::kSpannerEnd, m_data->GetEndExtension(item.GetRowY()));
}

void CLongChunk::Move(const CEditHandle& handle, int x, int y, CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (handle.role & handle_role::kSpannerPlacement)
        m_data->ChangeBasePitch(transaction, y);

    CLongChunkEnd* marker = nullptr;
    if (handle.role & handle_role::kSpannerEnd)
        marker = m_data->GetEndMarker();
    else if (handle.role & handle_role::kSpannerStart)
        marker = m_data->GetStartMarker();
    if (marker)
        marker->DragTo(transaction, handle.GetRow(), x - handle.xOffset);
}

void CLongChunk::Unlink()
{
    if (std::erase(m_data->m_pieces, this) > 0)
        m_data->SoundChanged();
}

} // namespace notavio
