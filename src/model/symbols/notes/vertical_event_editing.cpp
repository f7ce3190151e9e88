// What the editor, pasting and the score builder do to a vertical event.
#include "model/symbols/notes/vertical_event_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/selection.h"
#include "model/symbols/notes/tabulature_chunks.h"

namespace notavio {

namespace {

constexpr int kFirstPageRank = 10; // Above the order keys that editing gives.

const CVerticalEventChunk* EventOf(const CScoreObject* member)
{
    const auto* chunk = dynamic_cast<const CDurationChunk*>(member);
    return chunk ? chunk->GetVerticalEvent() : dynamic_cast<const CVerticalEventChunk*>(member);
}

CVerticalEventChunk* FindEventToPasteOnto(const CMeasure& measure, int x, bool grace)
{
    CVerticalEventChunk* nearest = measure.FindNearestVerticalEvent(x);
    const bool fits = nearest && nearest->IsGrace() == grace &&
                      std::abs(nearest->GetPosition() - x) < measure.GetEndPaddingFraction();
    return fits ? nearest : nullptr;
}

} // namespace

std::vector<CDurationChunk*> CVerticalEventChunk::GetSelectedMembers() const
{
    std::vector<CDurationChunk*> members = GetMembers();
    std::erase_if(members, [](const CDurationChunk* member) { return !member->IsSelected(); });
    return members;
}

std::vector<CStemChunk*> CVerticalEventChunk::GetSelectedStems() const
{
    std::vector<CStemChunk*> stems = GetStems();
    std::erase_if(stems, [](const CStemChunk* stem) { return !stem->IsSelected(); });
    return stems;
}

void CVerticalEventChunk::RankMembersByPage(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    std::vector<CDurationChunk*> members = GetMembers();
    std::ranges::stable_sort(members, {},
                             [](const CDurationChunk* each) { return each->GetImageBox().GetRect().left; });
    int rank = kFirstPageRank;
    for (CDurationChunk* member : members)
        member->ChangeOrderKey(transaction, rank++);
}

bool CVerticalEventChunk::SharesBeamWith(const CDurationChunk& outsider) const
{
    const auto sharesBeam = [&](const auto& member) { return member && member->GetBeam() == outsider.GetBeam(); };
    return outsider.IsBeamed() && std::ranges::any_of(m_voices, sharesBeam);
}

bool CVerticalEventChunk::CanMergeWith(const CVerticalEventChunk& other) const
{
    const auto sharesBeam = [this](const CDurationChunk* member) { return SharesBeamWith(*member); };
    return &other != this && CountVoices() + other.CountVoices() <= kVoiceCount &&
           std::ranges::none_of(other.GetMembers(), sharesBeam);
}

void CVerticalEventChunk::MergeInto(CUndoTransaction& transaction, CVerticalEventChunk& target)
{
    if (&target == this)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetMembers())
        if (!target.SharesBeamWith(*member))
            MergeMemberInto(transaction, *member, target);
    if (HasVoices())
        return;

    for (int verse = 0; verse < CountLyrics(); ++verse) {
        CLyricSyllable syllable = target.GetLyric(verse);
        if (syllable != m_lyrics[verse] && syllable.Append(m_lyrics[verse]))
            target.ChangeLyric(transaction, verse, syllable);
    }
    HandOverArpeggio(transaction, target);
    CarryMarkersTo(transaction, target.GetPosition());
    transaction.Remove<COpMeasureChunkDel>(*this);
}

void CVerticalEventChunk::MergeMemberInto(CUndoTransaction& transaction, CDurationChunk& member,
                                          CVerticalEventChunk& target)
{
    auto* frets = dynamic_cast<CTabulatureStemChunk*>(&member);
    auto* targetFrets = dynamic_cast<CTabulatureStemChunk*>(target.GetMember(member.GetVoice()));
    if (frets && targetFrets) {
        targetFrets->MergeFrom(transaction, *frets);
        frets->Delete(transaction);
        return;
    }
    if (target.GetFreeVoice() == kNoVoice)
        return;

    // Of two that would stand in the same place, the one with its stem up goes to the right.
    for (CDurationChunk* other : target.GetMembers()) {
        if (other->GetOrderKey() == member.GetOrderKey()) {
            CDurationChunk& raised = !other->IsStemDown() && member.IsStemDown() ? *other : member;
            raised.ChangeOrderKey(transaction, member.GetOrderKey() + CDurationChunk::kOrderKeyStep);
            break;
        }
    }
    for (CLongChunkData* spanner : member.GetSpanners())
        CarryMarkers(transaction, *spanner, target.GetPosition());
    if (target.IsVoiceFree(member.GetVoice()))
        transaction.Do<COpDurationChunkChangeVe>(member, target, member.GetVoice());
    else
        member.MoveToVerticalEvent(transaction, target);
}

void CVerticalEventChunk::HandOverArpeggio(CUndoTransaction& transaction, CVerticalEventChunk& target)
{
    if (m_arpeggio && !target.m_arpeggio)
        transaction.Do<COpChangeOwner>(*m_arpeggio, target);
}

void CVerticalEventChunk::MoveSelectedTo(CUndoTransaction& transaction, CVerticalEventChunk& target)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetSelectedMembers()) {
        if (&target == this || target.GetFreeVoice() == kNoVoice)
            break;
        member->Deselect();
        member->ChangeOrderKey(transaction, member->GetOrderKey() + CDurationChunk::kOrderKeyStep);
        if (!target.SharesBeamWith(*member))
            member->MoveToVerticalEvent(transaction, target);
    }
}

// They spread over the nearer third of the way to each neighbour, in the order in which they stood.
void CVerticalEventChunk::SplitSelected(CUndoTransaction& transaction)
{
    const std::vector<CDurationChunk*> members = GetMembersByOrderKey();
    const int count = static_cast<int>(members.size());
    if (count < 2)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const CVerticalEventChunk* previous = GetPrevious(true);
    const CVerticalEventChunk* next = GetNext(true);
    const int from = ((previous ? previous->GetPosition() : 0) + 2 * GetPosition()) / 3;
    const int to = (2 * GetPosition() + (next ? next->GetPosition() : kMeasureSpan)) / 3;
    for (int index = 0; index < count; ++index) {
        CDurationChunk& member = *members[index];
        if (!member.IsSelected())
            continue;
        const int x = from + (to - from) * index / count;
        if (CountVoices() == 1) {
            SetPositionUndoable(transaction, x);
        } else if (CVerticalEventChunk* own = Create(transaction, *GetMeasure(), x, m_grace)) {
            for (CLongChunkData* spanner : member.GetSpanners())
                CarryMarkers(transaction, *spanner, x);
            transaction.Do<COpDurationChunkChangeVe>(member, *own, member.GetVoice());
        }
    }
}

void CVerticalEventChunk::SwapSelectedVoices(CUndoTransaction& transaction)
{
    std::vector<CDurationChunk*> pair = GetSelectedMembers();
    if (pair.size() != 2)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    std::ranges::stable_sort(pair, {}, &CDurationChunk::GetColumnOffset);
    const int leftKey = pair[0]->GetOrderKey();
    const int rightKey = pair[1]->GetOrderKey();
    pair[0]->ChangeOrderKey(transaction, rightKey + (leftKey == rightKey ? CDurationChunk::kOrderKeyStep : 0));
    pair[1]->ChangeOrderKey(transaction, leftKey);
}

void CVerticalEventChunk::MoveSelectedVertically(CUndoTransaction& transaction, int steps, int staves)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetMembers()) {
        if (member->IsSelected()) {
            member->MoveVertically(transaction, steps, staves);
        } else if (const CStemChunk* stem = GetStem(member->GetVoice())) {
            for (CNoteChunk* note : PointersTo(stem->GetHeads()))
                if (note->IsSelected())
                    note->MoveVertically(transaction, steps, staves);
        }
    }
}

void CVerticalEventChunk::FlipSelectedHooks(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CStemChunk* stem : GetSelectedStems())
        stem->ToggleHook(transaction);
}

void CVerticalEventChunk::ChangeSelectedArticulation(CUndoTransaction& transaction, Articulation which, bool above)
{
    const CUndoGroup group(transaction, "Change articulation");
    for (CStemChunk* stem : GetSelectedStems())
        stem->ChangeArticulation(transaction, which, above);
}

void CVerticalEventChunk::ClearSelectedArticulations(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Delete articulation");
    for (CStemChunk* stem : GetSelectedStems()) {
        stem->ReplaceArticulations(transaction, {});
        for (CLongChunkData* trill : stem->GetSpanners(tag::kTrill))
            trill->Delete(transaction);
    }
}

void CVerticalEventChunk::ChangeSelectedHeadShapes(CUndoTransaction& transaction, HeadShape shape)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CStemChunk* stem : GetSelectedStems())
        stem->ChangeHeadShapes(transaction, nullptr, shape);
}

void CVerticalEventChunk::ChangeHeadShapes(CUndoTransaction& transaction, const CNoteChunk* reference, HeadShape shape)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CStemChunk* stem : GetStems())
        stem->ChangeHeadShapes(transaction, reference, shape);
}

void CVerticalEventChunk::RelinkTies(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CStemChunk* stem : GetStems())
        stem->ReconnectTies(transaction);
}

void CVerticalEventChunk::DeleteEmptyMembers(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetMembers())
        if (!member->IsNotEmpty())
            member->Delete(transaction);
}

void CVerticalEventChunk::DeleteSelectedMembers(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetSelectedMembers())
        member->Delete(transaction);
    if (m_arpeggio && m_arpeggio->IsSelected())
        m_arpeggio->Delete(transaction);
    if (!HasVoices())
        Delete(transaction);
}

void CVerticalEventChunk::AddSelectedToSelection(CSelection& selection) const
{
    for (const CDurationChunk* member : GetSelectedMembers())
        selection.AddChunk(*member);
}

void CVerticalEventChunk::AddMembersToSelection(CSelection& selection) const
{
    for (const CDurationChunk* member : GetMembers())
        selection.AddChunk(*member);
}

void CVerticalEventChunk::MarkVoices(std::span<const int> voices, bool unmarkOthers)
{
    for (CDurationChunk* member : GetMembers()) {
        if (std::ranges::find(voices, member->GetVoice()) != voices.end())
            member->SetMarked(true);
        else if (unmarkOthers)
            member->SetMarked(false);
    }
    SetOwnMark(std::ranges::any_of(GetMembers(), &CDurationChunk::IsMarked));
    if (m_arpeggio)
        m_arpeggio->SetMarked(IsMarked());
}

void CVerticalEventChunk::ConvertTablature(CUndoTransaction& transaction, bool toTablature)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetMembers()) {
        if (toTablature && member->GetVoice() >= CTabulatureStemChunk::kVoices)
            member->Delete(transaction);
        else if (member->GetTag() == (toTablature ? tag::kStem : tag::kTablatureStem))
            ConvertMember(transaction, *member, toTablature);
    }
}

void CVerticalEventChunk::ConvertMember(CUndoTransaction& transaction, CDurationChunk& member, bool toTablature)
{
    const std::vector<int> keys = member.CollectKeys();
    const int voice = member.GetVoice();
    CBeamChunkData* beam = member.GetBeam();
    if (beam)
        beam->Deassociate(transaction, member);
    // It stays in memory until the edit is over, and can still serve as the model.
    member.Delete(transaction);

    CDurationChunk* converted = nullptr;
    if (toTablature) {
        CTabulatureStemChunk* stem = CTabulatureStemChunk::CreateLike(transaction, *this, voice, member);
        for (const int key : keys) {
            // What lies below the instrument is played in the nearest octave that it has.
            const int lowest = GetMeasure()->GetStringPitch(0, 0);
            const int octavesUp = key < lowest ? (lowest - key + 11) / 12 : 0;
            CTabulatureNoteChunk::CreateForKey(transaction, *stem, key + 12 * octavesUp);
        }
        converted = stem;
    } else {
        CStemChunk* stem = CStemChunk::CreateLike(transaction, *this, voice, member);
        for (const int key : keys)
            CNoteChunk::Create(transaction, *stem, OnStaff(kBottomLine))->SetKey(transaction, key);
        converted = stem;
    }
    if (beam) {
        beam->Associate(transaction, *converted);
        beam->AutoPlace(transaction);
    }
}

// It keeps a little more than the least distance from the events and clef changes on either side.
int CVerticalEventChunk::GetNearestFreePosition(int x) const
{
    const CMeasure& measure = *GetMeasure();
    const int gap = std::max(measure.GetEndPaddingFraction() * 5 / 4, 1);
    const int own = GetPosition();
    x = std::clamp(x, 1, kMeasureSpan);
    for (const KindTag kind : {tag::kVerticalEvent, tag::kClef}) {
        const CMeasureChunk* neighbour =
            x > own ? measure.FindNextChunk(this, kind) : measure.FindPrevChunk(this, kind);
        if (!neighbour || (kind == tag::kClef && neighbour->GetPosition() == 0))
            continue;
        x = x > own ? std::min(x, std::max(own, neighbour->GetPosition() - gap))
                    : std::max(x, std::min(own, neighbour->GetPosition() + gap));
    }
    return x;
}

bool CVerticalEventChunk::CanMoveTo(int x, int* allowed) const
{
    int nearest = GetNearestFreePosition(x);
    for (const CArpeggioChunk* member : m_arpeggio ? m_arpeggio->GetChain() : std::vector<CArpeggioChunk*>{})
        if (member != m_arpeggio.get() && member->GetVerticalEvent()->GetNearestFreePosition(nearest) != nearest)
            nearest = GetPosition();
    if (nearest != x && allowed)
        *allowed = nearest;
    return nearest == x;
}

bool CVerticalEventChunk::SetPositionUndoable(CUndoTransaction& transaction, int x)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const CArpeggioChunk* member : m_arpeggio ? m_arpeggio->GetChain() : std::vector<CArpeggioChunk*>{})
        if (member != m_arpeggio.get())
            member->GetVerticalEvent()->MoveAlone(transaction, x);
    return MoveAlone(transaction, x);
}

bool CVerticalEventChunk::MoveAlone(CUndoTransaction& transaction, int x)
{
    CarryMarkersTo(transaction, x);
    return CMeasureChunk::SetPositionUndoable(transaction, x);
}

void CVerticalEventChunk::CarryMarkersTo(CUndoTransaction& transaction, int x)
{
    std::vector<CLongChunkData*> spanners = m_tempoSpanners;
    for (const CDurationChunk* member : GetMembers())
        std::ranges::copy(member->GetSpanners(), std::back_inserter(spanners));
    for (CLongChunkData* spanner : spanners)
        CarryMarkers(transaction, *spanner, x);
}

// A marker that stands right beside the event follows it. One that the user has put further away stays until the event
// would pass it and so leave the spanner.
void CVerticalEventChunk::CarryMarkers(CUndoTransaction& transaction, const CLongChunkData& spanner, int x)
{
    const int own = GetPosition();
    CLongChunkEnd* start = EventOf(spanner.GetFirstMember()) == this ? spanner.GetStartMarker() : nullptr;
    if (start && start->GetMeasure() == GetMeasure() && (start->GetPosition() >= std::min(own - 1, x)))
        start->SetPositionUndoable(transaction, std::max(x - 1, 0));
    CLongChunkEnd* end = EventOf(spanner.GetLastMember()) == this ? spanner.GetEndMarker() : nullptr;
    if (end && end->GetMeasure() == GetMeasure() && (end->GetPosition() <= std::max(own + 1, x)))
        end->SetPositionUndoable(transaction, std::min(x + 1, kMeasureSpan));
}

CMeasureChunk* CVerticalEventChunk::PasteTo(CMeasure& target, const TPasteContext& context, int xOffset) const
{
    CMeasure* measure = &target;
    int x = GetPosition() + xOffset;
    for (; measure && x > kMeasureSpan; x -= kMeasureSpan)
        measure = measure->GetNext();
    if (!measure)
        return nullptr;

    CUndoTransaction& transaction = context.transaction;
    const CUndoGroup group(transaction, kUntitledEdit);
    CVerticalEventChunk* occupied = FindEventToPasteOnto(*measure, x, m_grace);
    // The events of this same paste are never joined, however close they stand.
    const CVerticalEventChunk* previous = GetPrevious();
    if (previous && occupied == context.associations.Find(previous->GetId()))
        occupied = nullptr;

    CVerticalEventChunk* pasted = Create(transaction, *measure, x, m_grace);
    for (const CDurationChunk* member : GetMembers())
        member->CopyTo(*pasted, member->GetVoice(), context);
    if (!pasted->HasVoices()) {
        pasted->Delete(transaction);
        return nullptr;
    }
    if (m_arpeggio)
        m_arpeggio->PasteInto(*pasted, context);
    for (int verse = 0; verse < CountLyrics(); ++verse)
        pasted->ChangeLyric(transaction, verse, m_lyrics[verse]);

    if (occupied)
        pasted->MergeInto(transaction, *occupied);
    pasted = pasted->IsRemoved() ? occupied : pasted;
    context.associations.Add(GetId(), *pasted);
    return pasted;
}

bool CVerticalEventChunk::Delete(CUndoTransaction& transaction, const CGraphicItem*)
{
    const CUndoGroup group(transaction, "Delete vertical event");
    if (m_arpeggio)
        m_arpeggio->Delete(transaction);
    return transaction.Remove<COpMeasureChunkDel>(*this);
}

} // namespace notavio
