#include "model/symbols/notes/arpeggio_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"

namespace notavio {

namespace {

constexpr int kTopHandle = 0;
constexpr int kBottomHandle = 1;
constexpr int kLeastDistance = 2;

} // namespace

CArpeggioChunk::CArpeggioChunk(ObjectId id, ArpeggioDirection direction)
    : CChunk(id, tag::kArpeggio), m_direction(direction), m_spread(AppSettings().Get(setting::kArpeggioSpread))
{
}

CArpeggioChunk* CArpeggioChunk::Insert(CUndoTransaction& transaction, CVerticalEventChunk& event,
                                       ArpeggioDirection direction)
{
    auto arpeggio = std::make_unique<CArpeggioChunk>(transaction.NewObjectId(), direction);
    TArpeggioExtent extent{0, INT_MAX};
    for (const CStemChunk* stem : event.GetStems())
        extent = {std::max(extent.top, stem->GetHighestPosition()), std::min(extent.bottom, stem->GetLowestPosition())};
    if (extent.top >= extent.bottom)
        arpeggio->SetExtent(extent);
    return transaction.Insert<COpArpeggioIns>(event, std::move(arpeggio));
}

CVerticalEventChunk* CArpeggioChunk::GetVerticalEvent() const
{
    return static_cast<CVerticalEventChunk*>(GetOwner());
}

void CArpeggioChunk::SetExtent(const TArpeggioExtent& extent)
{
    const int top = OnStaff(extent.top, StaffOf(extent.top));
    const int bottom = OnStaff(extent.bottom, StaffOf(extent.bottom));
    m_extent = {std::max(top, bottom), std::min(top, bottom)};
}

void CArpeggioChunk::ChangePitches(CUndoTransaction& transaction, int top, int bottom)
{
    transaction.Do<COpArpeggioChangePitches>(*this, TArpeggioExtent{top, bottom});
}

bool CArpeggioChunk::Covers(int position) const
{
    return (m_lower || position >= m_extent.bottom) && (m_upper || position <= m_extent.top);
}

std::vector<CNoteChunk*> CArpeggioChunk::GetCoveredNotes() const
{
    std::vector<CNoteChunk*> notes;
    for (const CStemChunk* stem : GetOwner() ? GetVerticalEvent()->GetStems() : std::vector<CStemChunk*>{})
        for (const auto& note : stem->GetHeads())
            if (Covers(note->GetPitch()))
                notes.push_back(note.get());
    std::ranges::stable_sort(notes, {}, &CNoteChunk::GetPitch);
    return notes;
}

void CArpeggioChunk::SetSpread(int spread)
{
    m_spread = std::clamp(spread, 0, UINT8_MAX);
}

void CArpeggioChunk::ChangeStyle(CUndoTransaction& transaction, int spread)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CArpeggioChunk* member : GetChain())
        transaction.Do<COpArpeggioProperty>(*member, spread);
}

std::vector<CArpeggioChunk*> CArpeggioChunk::GetChain() const
{
    auto* member = const_cast<CArpeggioChunk*>(this);
    while (member->m_upper)
        member = member->m_upper;
    std::vector<CArpeggioChunk*> chain;
    for (; member; member = member->m_lower)
        chain.push_back(member);
    return chain;
}

bool CArpeggioChunk::SetPartner(CArpeggioChunk* lower)
{
    if (lower && lower != m_lower) {
        const CMeasure* own = GetMeasure();
        const CMeasure* other = lower->GetMeasure();
        const bool isBelow = own && other && own->GetSystem() == other->GetSystem() &&
                             own->GetStaff()->GetIndex() < other->GetStaff()->GetIndex();
        if (!isBelow || lower->m_upper)
            return false;
    }
    if (m_lower)
        m_lower->m_upper = nullptr;
    m_lower = lower;
    if (m_lower)
        m_lower->m_upper = this;
    return true;
}

bool CArpeggioChunk::Connect(CUndoTransaction& transaction, CArpeggioChunk& lower)
{
    if (m_lower == &lower)
        return true;
    const CUndoGroup group(transaction, kUntitledEdit);
    if (m_lower)
        Disconnect(transaction, *m_lower);
    if (lower.m_upper)
        lower.Disconnect(transaction, *lower.m_upper);
    return transaction.Do<COpArpeggioConnect>(*this, lower, true);
}

void CArpeggioChunk::Disconnect(CUndoTransaction& transaction, CArpeggioChunk& partner)
{
    if (&partner == m_upper)
        transaction.Do<COpArpeggioConnect>(partner, *this, false);
    else if (&partner == m_lower)
        transaction.Do<COpArpeggioConnect>(*this, partner, false);
}

void CArpeggioChunk::PasteInto(CVerticalEventChunk& target, const TPasteContext& context) const
{
    CArpeggioChunk* pasted = CreateCopy(context.transaction, target);
    if (!pasted)
        return;
    context.associations.Add(GetId(), *pasted);
    const auto copyOf = [&](const CArpeggioChunk* partner) {
        return partner ? dynamic_cast<CArpeggioChunk*>(context.associations.Find(partner->GetId())) : nullptr;
    };
    if (CArpeggioChunk* upper = copyOf(m_upper))
        upper->Connect(context.transaction, *pasted);
    if (CArpeggioChunk* lower = copyOf(m_lower))
        pasted->Connect(context.transaction, *lower);
}

CArpeggioChunk* CArpeggioChunk::CreateCopy(CUndoTransaction& transaction, CVerticalEventChunk& target) const
{
    auto copy = std::make_unique<CArpeggioChunk>(transaction.NewObjectId(), m_direction);
    copy->m_extent = m_extent;
    copy->m_spread = m_spread;
    copy->SetHidden(IsHidden());
    return transaction.Insert<COpArpeggioIns>(target, std::move(copy));
}

bool CArpeggioChunk::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    const CUndoGroup group(transaction, "Delete arpeggio");
    for (CArpeggioChunk* member : GetChain())
        transaction.Remove<COpArpeggioDel>(*member);
    return true;
}

void CArpeggioChunk::DissolveLinks(CUndoTransaction& transaction)
{
    for (CArpeggioChunk* partner : {m_upper, m_lower})
        if (partner)
            Disconnect(transaction, *partner);
}

void CArpeggioChunk::Unlink()
{
    if (m_upper)
        m_upper->SetPartner(nullptr);
    SetPartner(nullptr);
}

void CArpeggioChunk::Select()
{
    for (CArpeggioChunk* member : GetChain())
        member->CChunk::Select();
}

void CArpeggioChunk::Deselect()
{
    for (CArpeggioChunk* member : GetChain())
        member->CChunk::Deselect();
}

void CArpeggioChunk::ListAffectedMeasures(std::vector<CMeasure*>& measures) const
{
    for (const CArpeggioChunk* member : GetChain())
        if (CMeasure* measure = member->GetMeasure())
            measures.push_back(measure);
}

int CArpeggioChunk::GetDistance() const
{
    int accidentals = 0;
    for (const CArpeggioChunk* member : GetChain())
        accidentals = std::max(accidentals, member->GetVerticalEvent()->GetMaxAccidentalWidth());
    return kLeastDistance + accidentals;
}

void CArpeggioChunk::CreateGraphicItem(CGraphicItemPool& pool, const TItemPlacement& at)
{
    const int headWidth = HeadWidth(at.lineSpacing);
    const int right = at.x + GetVerticalEvent()->GetDisplayX() - GetDistance() * headWidth / 4;
    pool.Add(*this, right - headWidth, ToFine(m_extent.bottom - 1), right, ToFine(m_extent.top + 1), right);
}

// The lowest member draws the line of the whole chain.
void CArpeggioChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const
{
    const CGraphicItem* topItem = nullptr;
    const CGraphicItem* bottomItem = nullptr;
    for (const CArpeggioChunk* member : GetChain()) {
        const CGraphicItem* own = member == this ? &item : member->GetFirstGraphicItem();
        topItem = topItem ? topItem : own;
        bottomItem = own ? own : bottomItem;
    }
    if (bottomItem != &item && !all)
        return;
    const CSymbolStyle style(context, topItem != bottomItem ? flags | kDrawActiveStaff : flags);
    context.DrawArpeggio(bottomItem->value, topItem->GetRow(), topItem->top, bottomItem->GetRow(), bottomItem->bottom,
                         m_direction == ArpeggioDirection::Down);
}

void CArpeggioChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    const int x = (item.left + item.right) / 2;
    if (!m_upper)
        pool.Add(item, x, ToFine(m_extent.top), HandleKind::Vertical, kTopHandle);
    if (!m_lower)
        pool.Add(item, x, ToFine(m_extent.bottom), HandleKind::Vertical, kBottomHandle);
}

void CArpeggioChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    const int position = OnStaff(FromFine(y), StaffOf(FromFine(y)));
    if (handle.role == kTopHandle)
        ChangePitches(transaction, position, std::min(m_extent.bottom, position));
    else if (handle.role == kBottomHandle)
        ChangePitches(transaction, std::max(m_extent.top, position), position);
}

bool CArpeggioChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    return filter.forced || filter.Deletes(filter.tool == Tool::Arpeggio) ||
           filter.IsIn(EditMode::Select, EditMode::Properties) || filter.TogglesVisibility();
}

void CArpeggioChunk::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    stream.ReadLink(m_upper);
    stream.ReadLink(m_lower);
    m_direction = stream.ReadBool() ? ArpeggioDirection::Down : ArpeggioDirection::Up;
    const int top = stream.ReadI32();
    const int bottom = stream.ReadI32();
    // An arpeggio whose range was never set has the largest number for its top.
    if (top != INT_MAX)
        SetExtent({top, bottom});
    m_spread = stream.ReadU8();
    if (!stream.AtEnd())
        SetHidden(stream.ReadBool());
}

void CArpeggioChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteLink(m_upper);
    stream.WriteLink(m_lower);
    stream.WriteEnum(m_direction, 1);
    stream.WriteI32(m_extent.top);
    stream.WriteI32(m_extent.bottom);
    stream.WriteU8(m_spread);
    stream.WriteBool(IsHidden());
}

// As long as every link is answered by one back, the only way for a chain not to end is to return to its start.
void CArpeggioChunk::AfterLoad(CENFReadStream& stream)
{
    constexpr std::string_view kFault = "chain of arpeggios";
    stream.Require(!m_upper || m_upper->m_lower == this, kFault);
    for (const CArpeggioChunk* member = this; member->m_lower; member = member->m_lower)
        stream.Require(member->m_lower->m_upper == member && member->m_lower != this, kFault);
}

} // namespace notavio
