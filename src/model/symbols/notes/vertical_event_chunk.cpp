#include "model/symbols/notes/vertical_event_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/bar_timing.h"
#include "model/symbols/notes/tabulature_chunks.h"

namespace notavio {

namespace {

bool IsVoice(int voice)
{
    return voice >= 0 && voice < kVoiceCount;
}

} // namespace

CVerticalEventChunk::CVerticalEventChunk(ObjectId id, bool grace)
    : CMeasureChunk(id, tag::kVerticalEvent), m_grace(grace)
{
}

CVerticalEventChunk::~CVerticalEventChunk() = default;

CVerticalEventChunk* CVerticalEventChunk::Create(CUndoTransaction& transaction, CMeasure& measure, int x, bool grace)
{
    auto event = std::make_unique<CVerticalEventChunk>(transaction.NewObjectId(), grace);
    event->SetPosition(x);
    return transaction.Insert<COpMeasureChunkIns>(measure, std::move(event));
}

CVerticalEventChunk* CVerticalEventChunk::GetNext(bool sameMeasureOnly, bool skipEmpty) const
{
    if (!GetStaff())
        return nullptr;
    auto* next = static_cast<CVerticalEventChunk*>(sameMeasureOnly ? GetMeasure()->FindNextChunk(this, GetTag())
                                                                   : GetStaff()->FindNextChunk(*this, GetTag()));
    while (skipEmpty && next && !next->HasVoices())
        next = next->GetNext(sameMeasureOnly);
    return next;
}

CVerticalEventChunk* CVerticalEventChunk::GetPrevious(bool sameMeasureOnly, bool skipEmpty) const
{
    if (!GetStaff())
        return nullptr;
    auto* previous = static_cast<CVerticalEventChunk*>(sameMeasureOnly ? GetMeasure()->FindPrevChunk(this, GetTag())
                                                                       : GetStaff()->FindPrevChunk(*this, GetTag()));
    while (skipEmpty && previous && !previous->HasVoices())
        previous = previous->GetPrevious(sameMeasureOnly);
    return previous;
}

CDurationChunk* CVerticalEventChunk::GetMember(int voice) const
{
    return IsVoice(voice) ? m_voices[voice].get() : nullptr;
}

CStemChunk* CVerticalEventChunk::GetStem(int voice) const
{
    CDurationChunk* member = GetMember(voice);
    return member && member->GetTag() == tag::kStem ? static_cast<CStemChunk*>(member) : nullptr;
}

std::vector<CDurationChunk*> CVerticalEventChunk::GetMembers() const
{
    std::vector<CDurationChunk*> members;
    for (const auto& member : m_voices)
        if (member)
            members.push_back(member.get());
    return members;
}

std::vector<CDurationChunk*> CVerticalEventChunk::GetMembersByOrderKey() const
{
    std::vector<CDurationChunk*> members = GetMembers();
    std::ranges::stable_sort(members, {}, &CDurationChunk::GetOrderKey);
    return members;
}

std::vector<CStemChunk*> CVerticalEventChunk::GetStems() const
{
    std::vector<CStemChunk*> stems;
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (CStemChunk* stem = GetStem(voice))
            stems.push_back(stem);
    return stems;
}

std::vector<CNoteBaseChunk*> CVerticalEventChunk::GetNotes() const
{
    std::vector<CNoteBaseChunk*> notes;
    for (const CDurationChunk* member : GetMembers())
        std::ranges::copy(member->GetNotes(), std::back_inserter(notes));
    return notes;
}

int CVerticalEventChunk::CountVoices(bool stemsOnly) const
{
    const auto counts = [stemsOnly](const auto& member) { return member && (!stemsOnly || member->HoldsNotes()); };
    return static_cast<int>(std::ranges::count_if(m_voices, counts));
}

int CVerticalEventChunk::GetFreeVoice() const
{
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (!m_voices[voice])
            return voice;
    return kNoVoice;
}

bool CVerticalEventChunk::IsVoiceFree(int voice) const
{
    return IsVoice(voice) && !m_voices[voice];
}

void CVerticalEventChunk::MoveVoice(CDurationChunk& member, int voice)
{
    if (member.GetOwner() != this || !IsVoice(voice))
        return;
    TVoiceOrder order = kUnchangedVoiceOrder;
    std::swap(order[member.GetVoice()], order[voice]);
    ReorderVoices(order);
}

void CVerticalEventChunk::ReorderVoices(const TVoiceOrder& order)
{
    std::array<std::unique_ptr<CDurationChunk>, kVoiceCount> old = std::move(m_voices);
    for (int voice = 0; voice < kVoiceCount; ++voice)
        m_voices[voice] = std::move(old[order[voice]]);
    NumberVoices();
    CBarTiming::Invalidate(GetMeasure());
}

void CVerticalEventChunk::NumberVoices()
{
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (m_voices[voice])
            m_voices[voice]->m_voice = voice;
}

void CVerticalEventChunk::ChangePermanentVoices(CUndoTransaction& transaction, int voice)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* member : GetMembers()) {
        if (member->GetVoice() == voice)
            member->ChangePermanentVoice(transaction, voice);
        else if (member->GetPermanentVoice() != member->GetVoice())
            member->ChangePermanentVoice(transaction, kNoVoice);
    }
}

void CVerticalEventChunk::ChangeGrace(CUndoTransaction& transaction, bool grace)
{
    transaction.Do<COpVeGrace>(*this, grace);
}

int CVerticalEventChunk::GetTime() const
{
    CBarTiming::Update(GetMeasure());
    return m_time;
}

int CVerticalEventChunk::GetTimeCorrection() const
{
    CBarTiming::Update(GetMeasure());
    return m_timeCorrection;
}

int CVerticalEventChunk::GetMaxLength(bool nominal) const
{
    int longest = 0;
    for (int voice = 0; voice < kVoiceCount; ++voice)
        longest = std::max(longest, GetVoiceLength(voice, nominal));
    return longest;
}

int CVerticalEventChunk::GetMinLength(bool nominal) const
{
    int shortest = 0;
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (const int length = GetVoiceLength(voice, nominal); length > 0 && (shortest == 0 || length < shortest))
            shortest = length;
    return shortest;
}

int CVerticalEventChunk::GetVoiceLength(int voice, bool nominal) const
{
    return GetMember(voice) ? GetMember(voice)->GetLength(nominal) : 0;
}

CMeasure* CVerticalEventChunk::GetMeasureFor(StaffSelector staff) const
{
    CMeasure* own = GetMeasure();
    if (!own || staff == StaffSelector::Own)
        return own;
    CMeasure* other = own;
    do
        other = staff == StaffSelector::Above ? other->GetAbove() : other->GetBelow();
    while (other && other->IsOnOssiaStaff());
    return other ? other : own;
}

bool CVerticalEventChunk::HasNotesOn(StaffSelector staff) const
{
    const auto isThere = [staff](const auto& note) { return StaffOf(note->GetPitch()) == staff; };
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (const CStemChunk* stem = GetStem(voice); stem && std::ranges::any_of(stem->GetHeads(), isThere))
            return true;
    return false;
}

ClefKind CVerticalEventChunk::GetClefKind(StaffSelector staff) const
{
    const CMeasure* measure = GetMeasureFor(staff);
    const CClefChunk* clef = measure ? measure->GetClefAt(GetPosition()) : nullptr;
    return clef ? clef->GetKind() : ClefKind::Treble;
}

CAccidentalState CVerticalEventChunk::GetAccidentalStateFor(StaffSelector staff, bool withOwn) const
{
    const CMeasure* measure = GetMeasureFor(staff);
    if (!measure)
        return {};
    const CKeySignatureChunk* key = measure->GetKeySignature();
    CAccidentalState state = key ? CAccidentalState(key->GetKey()) : CAccidentalState();

    const std::vector<CVisitingVe> visitors = measure->GetVisitingEvents();
    auto visitor = visitors.begin();
    // True once this event has been reached.
    const auto apply = [&](const CVerticalEventChunk& event, StaffSelector as) {
        if (&event != this || withOwn)
            event.UpdateAccidentalState(state, &event == this ? staff : as);
        return &event == this;
    };
    const auto applyVisitorsBefore = [&](int x) {
        for (; visitor != visitors.end() && visitor->host->GetPosition() < x; ++visitor)
            if (apply(*visitor->host, visitor->staff))
                return true;
        return false;
    };
    for (const auto& chunk : measure->GetChunks()) {
        if (chunk->GetTag() != tag::kVerticalEvent)
            continue;
        if (chunk->GetPosition() > GetPosition())
            break;
        if (applyVisitorsBefore(chunk->GetPosition()) ||
            apply(static_cast<const CVerticalEventChunk&>(*chunk), StaffSelector::Own))
            return state;
    }
    applyVisitorsBefore(GetPosition() + 1);
    return state;
}

void CVerticalEventChunk::UpdateAccidentalState(CAccidentalState& state, StaffSelector staff) const
{
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (const CStemChunk* stem = GetStem(voice))
            stem->UpdateAccidentalState(state, staff);
}

CDynaSymbolChunk* CVerticalEventChunk::GetDynamic() const
{
    return GetMeasure() ? GetMeasure()->GetDynamicsAt(GetPosition()) : nullptr;
}

int CVerticalEventChunk::GetMeanVelocity() const
{
    const std::vector<CNoteBaseChunk*> notes = GetNotes();
    int sum = 0;
    for (const CNoteBaseChunk* note : notes)
        sum += note->GetEffectiveVelocity();
    return notes.empty() ? 0 : sum / static_cast<int>(notes.size());
}

void CVerticalEventChunk::SetNotesVelocity(CUndoTransaction& transaction, int effectiveVelocity)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CNoteBaseChunk* note : GetNotes())
        note->SetEffectiveVelocity(transaction, effectiveVelocity);
}

void CVerticalEventChunk::AddTempoSpanner(CLongChunkData& spanner)
{
    if (std::ranges::find(m_tempoSpanners, &spanner) == m_tempoSpanners.end())
        m_tempoSpanners.push_back(&spanner);
}

void CVerticalEventChunk::RemoveTempoSpanner(CLongChunkData& spanner)
{
    std::erase(m_tempoSpanners, &spanner);
}

CImageRect CVerticalEventChunk::GetImageBox() const
{
    CImageRect box;
    for (const CDurationChunk* member : GetMembers())
        if (const CImageRect own = member->GetImageBox(); own.IsPlaced())
            box.Set(own.GetPage(), box.GetRect().United(own.GetRect()));
    return box;
}

int CVerticalEventChunk::GetMaxAccidentalWidth() const
{
    int width = 0;
    for (const CDurationChunk* member : GetMembers())
        width = std::max(width, member->GetAccidentalWidth());
    return width;
}

int CVerticalEventChunk::GetMaxRightExtent() const
{
    int extent = 0;
    for (const CDurationChunk* member : GetMembers())
        extent = std::max(extent, member->GetRightExtent());
    return extent;
}

int CVerticalEventChunk::GetTop() const
{
    int top = HasVoices() ? INT_MIN : ToFine(OnStaff(kMiddleLine));
    for (const CDurationChunk* member : GetMembers())
        top = std::max(top, member->GetTop());
    return top;
}

int CVerticalEventChunk::GetBottom() const
{
    int bottom = HasVoices() ? INT_MAX : ToFine(OnStaff(kMiddleLine));
    for (const CDurationChunk* member : GetMembers())
        bottom = std::min(bottom, member->GetBottom());
    return bottom;
}

bool CVerticalEventChunk::HasTablatureStem() const
{
    return std::ranges::any_of(m_voices,
                               [](const auto& each) { return each && each->GetTag() == tag::kTablatureStem; });
}

bool CVerticalEventChunk::IsOnTablatureStaff() const
{
    return GetMeasure() && GetMeasure()->IsTablature();
}

std::optional<int> CVerticalEventChunk::GetLowestFret() const
{
    std::optional<int> lowest;
    for (const CDurationChunk* member : GetMembers())
        if (const auto* stem = dynamic_cast<const CTabulatureStemChunk*>(member); stem && stem->GetLowestFret())
            lowest = std::min(*stem->GetLowestFret(), lowest.value_or(INT_MAX));
    return lowest;
}

unsigned CVerticalEventChunk::CollectPitchClasses() const
{
    unsigned classes = 0;
    for (const CNoteBaseChunk* note : GetNotes())
        classes |= 1u << std::max(note->GetKey(), 0) % 12;
    return classes;
}

bool CVerticalEventChunk::RemoveIfEmpty()
{
    for (CDurationChunk* member : GetMembers())
        member->RemoveIfEmpty();
    if (HasVoices() || !GetOwner())
        return false;
    GetOwner()->RemoveChild(*this);
    return true;
}

void CVerticalEventChunk::Deselect()
{
    for (CScoreObject* child : GetChildren())
        child->Deselect();
    CMeasureChunk::Deselect();
}

bool CVerticalEventChunk::HasSelected() const
{
    return IsSelected() || std::ranges::any_of(GetChildren(), &CScoreObject::IsSelected);
}

void CVerticalEventChunk::ListChildren(ObjectList& children) const
{
    for (const auto& member : m_voices)
        if (member)
            children.push_back(member.get());
    if (m_arpeggio)
        children.push_back(m_arpeggio.get());
}

bool CVerticalEventChunk::CanAdopt(const CScoreObject& child) const
{
    if (const auto* member = dynamic_cast<const CDurationChunk*>(&child))
        return IsVoiceFree(member->GetVoice() == kNoVoice ? GetFreeVoice() : member->GetVoice());
    return child.GetTag() == tag::kArpeggio && !m_arpeggio;
}

void CVerticalEventChunk::Adopt(std::unique_ptr<CScoreObject> child)
{
    if (child->GetTag() == tag::kArpeggio) {
        m_arpeggio = Downcast<CArpeggioChunk>(std::move(child));
        return;
    }
    auto member = Downcast<CDurationChunk>(std::move(child));
    if (member->GetVoice() == kNoVoice)
        member->SetVoiceRaw(GetFreeVoice());
    const int voice = member->GetVoice();
    m_voices[voice] = std::move(member);
}

std::unique_ptr<CScoreObject> CVerticalEventChunk::Release(CScoreObject& child)
{
    for (auto& member : m_voices)
        if (member.get() == &child)
            return std::move(member);
    return m_arpeggio.get() == &child ? std::move(m_arpeggio) : nullptr;
}

void CVerticalEventChunk::Unlink()
{
    for (CLongChunkData* spanner : std::vector(m_tempoSpanners))
        spanner->RemoveMember(*this);
    m_tempoSpanners.clear();
}

void CVerticalEventChunk::Read(CENFReadStream& stream)
{
    CMeasureChunk::Read(stream);
    m_grace = stream.ReadBool();
    for (auto& member : m_voices)
        stream.ReadChild(*this, member);
    stream.ReadChild(*this, m_arpeggio);
    for (int verse = 0, count = stream.ReadU8(); verse < count; ++verse) {
        CLyricSyllable syllable;
        syllable.Read(stream);
        SetLyric(verse, syllable);
    }
}

void CVerticalEventChunk::WriteBody(CENFWriteStream& stream) const
{
    CMeasureChunk::WriteBody(stream);
    stream.WriteBool(m_grace);
    for (const auto& member : m_voices)
        stream.WriteLink(member.get());
    stream.WriteLink(m_arpeggio.get());
    stream.WriteU8(CountLyrics());
    for (const CLyricSyllable& syllable : m_lyrics)
        syllable.Write(stream);
}

// Where a member names another voice than the one it is listed in, the list holds.
void CVerticalEventChunk::AfterLoad(CENFReadStream&)
{
    NumberVoices();
}

} // namespace notavio
