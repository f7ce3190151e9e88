// A note's ties and glissandi: following them, finding the note that one would lead to, and making them.
#include "model/symbols/notes/note_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/measure.h"
#include "model/score/record_factory.h"
#include "model/score/staff.h"

namespace notavio {

namespace {

constexpr int kLongestTieInBars = 2;

CNoteChunk* NoteAt(const CDurationChunk* chunk, int position)
{
    const auto* stem = dynamic_cast<const CStemChunk*>(chunk);
    return stem ? stem->FindNote(position) : nullptr;
}

bool IsOutgoing(NoteLink link)
{
    return link == NoteLink::TieOut || link == NoteLink::GlissandoOut;
}

bool IsWithinTieReach(const CVerticalEventChunk& from, const CVerticalEventChunk& to)
{
    const int bars = to.GetMeasure()->GetBarIndex() - from.GetMeasure()->GetBarIndex();
    return bars < kLongestTieInBars || (bars == kLongestTieInBars && to.GetPosition() <= from.GetPosition());
}

} // namespace

bool CNoteChunk::SetLinkedObject(NoteLink link, CLongChunkData* spanner)
{
    CLongChunkData*& place = m_links[static_cast<size_t>(link)];
    if (spanner && place && place != spanner)
        return false;
    place = spanner;
    return true;
}

CLongChunkData* CNoteChunk::GetLinkedObject(NoteLink link) const
{
    return m_links[static_cast<size_t>(link)];
}

CNoteChunk* CNoteChunk::GetLinkedNote(NoteLink link) const
{
    const CLongChunkData* spanner = GetLinkedObject(link);
    if (!spanner)
        return nullptr;
    return dynamic_cast<CNoteChunk*>(IsOutgoing(link) ? spanner->GetLastMember() : spanner->GetFirstMember());
}

bool CNoteChunk::Precedes(const CNoteChunk& other) const
{
    return GetMeasure() && other.GetMeasure() &&
           GetVerticalEvent()->GetOrderKey() < other.GetVerticalEvent()->GetOrderKey();
}

// A chain only follows ties that run forwards, so that even a damaged score has no endless one.
const CNoteChunk& CNoteChunk::GetFirstOfTieChain() const
{
    const CNoteChunk* first = this;
    for (const CNoteChunk* earlier = GetPrevTiedNote(); earlier && earlier->Precedes(*first);) {
        first = earlier;
        earlier = first->GetPrevTiedNote();
    }
    return *first;
}

CNoteChunk* CNoteChunk::GetNextInTieChain() const
{
    CNoteChunk* next = GetNextTiedNote();
    return next && Precedes(*next) ? next : nullptr;
}

std::vector<CNoteChunk*> CNoteChunk::GetTieChain()
{
    std::vector<CNoteChunk*> chain;
    for (auto* note = const_cast<CNoteChunk*>(&GetFirstOfTieChain()); note; note = note->GetNextInTieChain())
        chain.push_back(note);
    return chain;
}

// Each voice offers its next chord. The earliest with this position wins, and among equals the note's own voice.
CNoteChunk* CNoteChunk::FindTieTarget() const
{
    if (!GetMeasure())
        return nullptr;
    const CVerticalEventChunk& own = *GetVerticalEvent();
    std::array<bool, kVoiceCount> offered{};
    for (const CVerticalEventChunk* event = own.GetNext(); event && IsWithinTieReach(own, *event);
         event = event->GetNext()) {
        for (const int voice : {GetVoice(), 0, 1, 2, 3}) {
            if (offered[voice] || !event->GetMember(voice))
                continue;
            offered[voice] = true;
            if (CNoteChunk* target = NoteAt(event->GetMember(voice), m_position))
                return target->GetPrevTiedNote() ? nullptr : target;
        }
    }
    return nullptr;
}

CNoteChunk* CNoteChunk::FindTieSource() const
{
    if (!GetMeasure())
        return nullptr;
    CNoteChunk* source = NoteAt(GetStem()->GetPreviousInVoice(), m_position);
    const CVerticalEventChunk* previous = GetVerticalEvent()->GetPrevious();
    for (int voice = 0; voice < kVoiceCount && previous && !source; ++voice)
        source = NoteAt(previous->GetMember(voice), m_position);
    return source && !source->GetNextTiedNote() ? source : nullptr;
}

CNoteChunk* CNoteChunk::FindGlissTarget() const
{
    const auto* next = GetOwner() ? dynamic_cast<const CStemChunk*>(GetStem()->GetNextInVoice()) : nullptr;
    if (!next)
        return nullptr;
    const auto& own = GetStem()->GetHeads();
    const auto index = size_t(std::ranges::find(own, this, &std::unique_ptr<CNoteChunk>::get) - own.begin());
    return index < next->GetHeads().size() ? next->GetHeads()[index].get() : nullptr;
}

bool CNoteChunk::CanAddTie() const
{
    return !GetLinkedObject(NoteLink::TieOut) && FindTieTarget();
}

bool CNoteChunk::CanAddGliss() const
{
    return !GetLinkedObject(NoteLink::GlissandoOut) && FindGlissTarget();
}

CLongChunkData* CNoteChunk::CreateLink(CUndoTransaction& transaction, KindTag kind, CNoteChunk& target)
{
    auto spanner = Downcast<CLongChunkData>(CreateScoreObject(kind, transaction.NewObjectId()));
    CLongChunkData* link =
        spanner ? transaction.Insert<COpLongChunkCreate>(*GetStem()->GetStaff(), std::move(spanner)) : nullptr;
    if (link) {
        link->Associate(transaction, *this);
        link->Associate(transaction, target);
    }
    return link;
}

CLongChunkData* CNoteChunk::CreateTie(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden, bool below)
{
    auto* end = dynamic_cast<CNoteChunk*>(&target);
    if (!end || !Precedes(*end) || GetNextTiedNote() || end->GetPrevTiedNote())
        return nullptr;
    const CUndoGroup group(transaction, "Insert tie");
    // Half a tie, as the recogniser leaves at the end of a line, makes way for the whole one.
    DeleteOutgoingTie(transaction);
    if (CLongChunkData* half = end->GetLinkedObject(NoteLink::TieIn))
        half->Delete(transaction);

    CLongChunkData* tie = CreateLink(transaction, tag::kTie, *end);
    if (tie) {
        tie->ChangeProperty(transaction, kTieBelowProperty, below);
        if (hidden)
            tie->Hide(transaction, true);
    }
    return tie;
}

CLongChunkData* CNoteChunk::CreateTieAuto(CUndoTransaction& transaction, CNoteBaseChunk& target, bool hidden)
{
    return CreateTie(transaction, target, hidden, LineOf(m_position) <= kMiddleLine);
}

CLongChunkData* CNoteChunk::TieToNext(CUndoTransaction& transaction, bool hidden, bool below)
{
    CNoteChunk* target = FindTieTarget();
    return target ? CreateTie(transaction, *target, hidden, below) : nullptr;
}

CLongChunkData* CNoteChunk::TieToNextAuto(CUndoTransaction& transaction, bool hidden)
{
    CNoteChunk* target = FindTieTarget();
    return target ? CreateTieAuto(transaction, *target, hidden) : nullptr;
}

CLongChunkData* CNoteChunk::InsertGlissando(CUndoTransaction& transaction)
{
    CNoteChunk* target = CanAddGliss() ? FindGlissTarget() : nullptr;
    if (!target || target->GetLinkedObject(NoteLink::GlissandoIn))
        return nullptr;
    const CUndoGroup group(transaction, "Insert glissando");
    return CreateLink(transaction, tag::kGlissando, *target);
}

void CNoteChunk::DeleteOutgoingTie(CUndoTransaction& transaction)
{
    if (CLongChunkData* tie = GetLinkedObject(NoteLink::TieOut))
        tie->Delete(transaction);
}

void CNoteChunk::DeleteOutgoingGlissando(CUndoTransaction& transaction)
{
    if (CLongChunkData* glissando = GetLinkedObject(NoteLink::GlissandoOut))
        glissando->Delete(transaction);
}

void CNoteChunk::DissolveLinks(CUndoTransaction& transaction)
{
    for (CLongChunkData* spanner : std::array(m_links))
        if (spanner && !spanner->IsRemoved())
            spanner->Delete(transaction);
}

void CNoteChunk::Unlink()
{
    for (CLongChunkData* spanner : std::array(m_links))
        if (spanner)
            spanner->RemoveMember(*this);
    m_links = {};
}

} // namespace notavio
