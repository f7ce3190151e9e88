// The symbols that a measure owns, and the signs that are in force in it.

#include "model/operations/chunk_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/system_manager.h"

#include <tuple>
#include <utility>

namespace notavio {

namespace {

bool StandsBefore(const std::unique_ptr<CMeasureChunk>& a, const std::unique_ptr<CMeasureChunk>& b)
{
    if (a->GetPosition() != b->GetPosition())
        return a->GetPosition() < b->GetPosition();
    return std::tuple(a->GetRank(), a->GetId()) < std::tuple(b->GetRank(), b->GetId());
}

bool IsOfKind(const CMeasureChunk& chunk, KindTag kind)
{
    return kind == tag::kAny || chunk.GetTag() == kind;
}

template <class Iterator>
CMeasureChunk* FindAfter(Iterator begin, Iterator end, const CMeasureChunk* from, KindTag kind)
{
    if (from) {
        begin = std::find_if(begin, end, [from](const auto& chunk) { return chunk.get() == from; });
        if (begin != end)
            ++begin;
    }
    const auto found = std::find_if(begin, end, [kind](const auto& chunk) { return IsOfKind(*chunk, kind); });
    return found == end ? nullptr : found->get();
}

} // namespace

CMeasure::CMeasure(ObjectId id) : CScoreObject(id, tag::kMeasure), m_params(DefaultParams()) {}

CMeasure::~CMeasure() = default;

std::vector<CMeasureChunk*> CMeasure::FindChunks(KindTag kind) const
{
    std::vector<CMeasureChunk*> found;
    for (const auto& chunk : m_chunks) {
        if (IsOfKind(*chunk, kind))
            found.push_back(chunk.get());
    }
    return found;
}

CMeasureChunk* CMeasure::FindNextChunk(const CMeasureChunk* from, KindTag kind) const
{
    return FindAfter(m_chunks.begin(), m_chunks.end(), from, kind);
}

CMeasureChunk* CMeasure::FindPrevChunk(const CMeasureChunk* from, KindTag kind) const
{
    return FindAfter(m_chunks.rbegin(), m_chunks.rend(), from, kind);
}

CMeasureChunk* CMeasure::FindLastUpTo(KindTag kind, int x) const
{
    CMeasureChunk* last = nullptr;
    for (const auto& chunk : m_chunks) {
        if (chunk->GetPosition() > x)
            break;
        if (chunk->GetTag() == kind)
            last = chunk.get();
    }
    return last;
}

CChunk* CMeasure::FindChunkById(ObjectId id) const
{
    return static_cast<CChunk*>(FindChildById(id));
}

void CMeasure::SortChunks()
{
    if (!std::ranges::is_sorted(m_chunks, StandsBefore))
        std::ranges::sort(m_chunks, StandsBefore);
}

bool CMeasure::IsEmpty() const
{
    return std::ranges::all_of(m_chunks, [](const auto& chunk) {
        return chunk->GetTag() == tag::kClef || chunk->GetTag() == tag::kMetaEvent || chunk->IsLongChunkEnd() ||
               !chunk->IsStored();
    });
}

bool CMeasure::IsGovernedBy(const CScoreObject& sign) const
{
    if (&sign == m_inForce.clefBefore)
        return !FindLastUpTo(tag::kClef, 0);
    return &sign == m_inForce.key || &sign == m_inForce.dynamicsBefore ||
           (m_system && &sign == m_system->m_timeInForce);
}

bool CMeasure::TakeOverFrom(const CMeasure* previous)
{
    const TInForce before = previous ? previous->m_inForce : TInForce();
    CMeasureChunk* lastClef = FindPrevChunk(nullptr, tag::kClef);
    CMeasureChunk* lastDynamics = FindPrevChunk(nullptr, tag::kDynamics);

    TInForce now;
    now.clefBefore = before.endClef;
    now.endClef = lastClef ? lastClef : before.endClef;
    now.dynamicsBefore = before.endDynamics;
    now.endDynamics = lastDynamics ? lastDynamics : before.endDynamics;
    now.key = m_ownKey ? m_ownKey.get() : before.key;
    return std::exchange(m_inForce, now) != now;
}

void CMeasure::DeleteRange(CUndoTransaction& transaction, int fromX, int toX, bool keepClefs)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CMeasureChunk* chunk : ListChunks()) {
        const bool stays =
            chunk->IsLongChunkEnd() || !chunk->IsStored() || (keepClefs && chunk->GetTag() == tag::kClef);
        if (!chunk->IsRemoved() && !stays && chunk->GetPosition() >= fromX && chunk->GetPosition() <= toX)
            chunk->Delete(transaction);
    }
}

void CMeasure::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    CMeasure* measure = &target;
    for (; measure && xOffset >= kMeasureSpan; xOffset -= kMeasureSpan)
        measure = measure->GetNext();
    if (!measure)
        return;

    const CUndoGroup group(context.transaction, "Paste");
    context.associations.Add(GetStaff()->GetId(), *measure->GetStaff());
    context.associations.Add(GetId(), *measure);
    measure->Show(context.transaction, m_visible);
    if (xOffset == 0)
        measure->MakeRepeatLast(context.transaction, m_repeatsLast);
    for (const CMeasureChunk* chunk : ListChunks()) {
        if (chunk->IsStored())
            chunk->PasteTo(*measure, context, xOffset);
    }
    if (context.CopiesBarAttributes()) {
        PasteSignsTo(*measure, context);
        CopyLayoutTo(context.transaction, *measure);
    }
}

// Measures that are pasted in front of a staff's first key or clef take that sign over.
void CMeasure::PasteSignsTo(CMeasure& target, const TPasteContext& context) const
{
    CUndoTransaction& transaction = context.transaction;
    if (m_ownKey) {
        if (target.m_ownKey)
            transaction.Remove(*target.m_ownKey);
        transaction.Insert(target, Clone(*m_ownKey, context));
    }
    for (const CMeasure* later = &target; later && !target.m_inForce.key; later = later->GetNext()) {
        if (later->m_ownKey)
            transaction.Do<COpChangeOwner>(*later->m_ownKey, target);
    }
    for (const CMeasure* later = &target; later && !target.GetPrev() && !target.m_inForce.endClef;
         later = later->GetNext()) {
        if (CMeasureChunk* clef = later->FindChunk(tag::kClef)) {
            transaction.Do<COpMeasureChunkMove>(*clef, 0);
            transaction.Do<COpMeasureChunkChangeMeasure>(*clef, target);
        }
    }
}

void CMeasure::ListChildren(ObjectList& children) const
{
    if (m_ownKey)
        children.push_back(m_ownKey.get());
    for (const auto& chunk : m_chunks)
        children.push_back(chunk.get());
}

bool CMeasure::CanAdopt(const CScoreObject& child) const
{
    if (child.GetTag() == tag::kKeySignature)
        return !m_ownKey;
    return dynamic_cast<const CMeasureChunk*>(&child) != nullptr;
}

void CMeasure::Adopt(std::unique_ptr<CScoreObject> child)
{
    if (child->GetTag() == tag::kKeySignature) {
        m_ownKey = Downcast<CChunk>(std::move(child));
        return;
    }
    std::unique_ptr<CMeasureChunk> chunk = Downcast<CMeasureChunk>(std::move(child));
    const auto place = std::ranges::upper_bound(m_chunks, chunk, StandsBefore);
    m_chunks.insert(place, std::move(chunk));
}

std::unique_ptr<CScoreObject> CMeasure::Release(CScoreObject& child)
{
    if (&child == m_ownKey.get())
        return std::move(m_ownKey);
    return TakeFrom(m_chunks, child);
}

void CMeasure::OnChildrenChanged(CScoreObject& child)
{
    const KindTag kind = child.GetTag();
    if (kind == tag::kClef || kind == tag::kKeySignature || kind == tag::kDynamics)
        GetStaff()->CarrySignsForward(GetBarIndex());
}

void CMeasure::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    stream.ReadLink(m_system);
    stream.ReadChild(*this, m_ownKey);
    ReadValues(stream);
    stream.ReadChildren(*this, m_chunks);
}

void CMeasure::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetStaff());
    stream.WriteLink(m_system);
    stream.WriteLink(m_ownKey.get());
    WriteValues(stream);
    stream.WriteLinks(m_chunks);
}

void CMeasure::AfterLoad(CENFReadStream& stream)
{
    stream.Require(!m_ownKey || m_ownKey->GetTag() == tag::kKeySignature, "key signature of a measure");
    SortChunks();
}

} // namespace notavio
