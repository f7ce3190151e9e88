#include "model/symbols/notes/duration_chunk.h"

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/symbols/notes/bar_timing.h"

#include <unordered_set>

namespace notavio {

namespace {

constexpr int kGraceDivisor = 3;

// Keeps the products of absurdly nested tuplets from overflowing.
constexpr std::int64_t kLargestProduct = 1 << 24;

int Product(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::min(a * b, kLargestProduct));
}

int ToSignedByte(int value)
{
    return static_cast<std::int8_t>(value);
}

} // namespace

CDurationChunk::CDurationChunk(ObjectId id, KindTag kind, NoteValue value, int dots)
    : CChunk(id, kind),
      m_value(NoteValueOfCode(DurationCode(value))),
      m_dots(std::clamp(dots, 0, kMaxDots)),
      m_fermataPercent(ToSignedByte(AppSettings().Get(setting::kFermataPercent)))
{
}

CVerticalEventChunk* CDurationChunk::GetVerticalEvent() const
{
    return static_cast<CVerticalEventChunk*>(GetOwner());
}

int CDurationChunk::GetEventPosition() const
{
    return GetOwner() ? GetVerticalEvent()->GetPosition() : 0;
}

CStaff* CDurationChunk::GetStaff() const
{
    return GetOwner() ? GetVerticalEvent()->GetStaff() : nullptr;
}

CDurationChunk* CDurationChunk::GetNextInVoice() const
{
    for (const CVerticalEventChunk* event = GetVerticalEvent(); event && (event = event->GetNext());)
        if (CDurationChunk* member = event->GetMember(m_voice))
            return member;
    return nullptr;
}

CDurationChunk* CDurationChunk::GetPreviousInVoice() const
{
    for (const CVerticalEventChunk* event = GetVerticalEvent(); event && (event = event->GetPrevious());)
        if (CDurationChunk* member = event->GetMember(m_voice))
            return member;
    return nullptr;
}

void CDurationChunk::ChangeDurationCode(CUndoTransaction& transaction, NoteValue value)
{
    ChangeAttribute(transaction, DurationAttribute::DurationCode, DurationCode(value));
}

void CDurationChunk::ChangeDots(CUndoTransaction& transaction, int count, bool relative)
{
    const CUndoGroup group(transaction, "Change number of dots");
    ChangeAttribute(transaction, DurationAttribute::Dots, std::clamp(count + (relative ? m_dots : 0), 0, kMaxDots));
}

int CDurationChunk::GetTime() const
{
    return GetOwner() && !IsMeasureRest() ? GetVerticalEvent()->GetTime() : 0;
}

int CDurationChunk::GetTimeBeforeCorrection() const
{
    return GetOwner() && !IsMeasureRest() ? GetVerticalEvent()->GetTimeBeforeCorrection() : 0;
}

int CDurationChunk::GetLength(bool nominal) const
{
    std::int64_t scaled = TicksOf(m_value, m_dots);
    for (const CLongChunkData* spanner : m_spanners) {
        const TTupletRatio ratio = spanner->GetTupletRatio();
        scaled = std::min(scaled * ratio.normal / std::max(ratio.actual, 1), kLargestProduct);
    }
    const int length = static_cast<int>(scaled) / (HasTremolo() ? 2 : 1);
    if (IsGrace())
        return length / kGraceDivisor;
    if (nominal || !GetOwner())
        return length;
    const int graceDelay = IsMeasureRest() ? 0 : GetVerticalEvent()->GetTimeCorrection();
    return std::max(length - graceDelay - m_timeCorrection, 1);
}

double CDurationChunk::GetExactLength() const
{
    const TTupletRatio ratio = GetTupletRatio();
    const int divisor = (HasTremolo() ? 2 : 1) * (IsGrace() ? kGraceDivisor : 1);
    return std::min(double(TicksOf(m_value, m_dots)) * ratio.normal / ratio.actual, double(kLargestProduct)) / divisor;
}

int CDurationChunk::GetTimeCorrection() const
{
    CBarTiming::Update(GetMeasure());
    return m_timeCorrection;
}

bool CDurationChunk::IsMeasureRest() const
{
    CBarTiming::Update(GetMeasure());
    return m_isMeasureRest;
}

int CDurationChunk::GetDivisions() const
{
    return Product(1 << (FlagCount(m_value) + m_dots), GetTupletRatio().actual);
}

int CDurationChunk::GetDurationInDivisions(int divisionsPerQuarter) const
{
    const int halvings = GetDurationCode() - DurationCode(NoteValue::Quarter);
    std::int64_t addition = divisionsPerQuarter;
    addition = halvings > 0 ? addition >> halvings : addition << -halvings;
    std::int64_t duration = addition;
    for (int dot = 0; dot < m_dots; ++dot)
        duration += addition /= 2;
    const TTupletRatio ratio = GetTupletRatio();
    return static_cast<int>(std::min<std::int64_t>(duration * ratio.normal / ratio.actual, INT_MAX));
}

void CDurationChunk::SetVoice(CUndoTransaction& transaction, int voice)
{
    if (voice < 0 || voice >= kVoiceCount || !GetOwner() || (m_voice == voice && m_permanentVoice == voice))
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    std::vector<CDurationChunk*> pending{this};
    std::unordered_set<CDurationChunk*> seen{this};
    const auto follow = [&](CDurationChunk* linked) {
        if (linked && seen.insert(linked).second)
            pending.push_back(linked);
    };
    while (!pending.empty()) {
        CDurationChunk& chunk = *pending.back();
        pending.pop_back();
        transaction.Do<COpDurationChunkVoice>(chunk, voice);
        chunk.GetVerticalEvent()->ChangePermanentVoices(transaction, voice);

        for (CLongChunkData* tuplet : chunk.GetSpanners(tag::kTuplet))
            if (tuplet->GetFirstMember() == &chunk && tuplet->GetVoice() != kNoVoice)
                tuplet->ChangeVoice(transaction, voice);
        if (chunk.m_beam) {
            follow(chunk.m_beam->GetPreviousMember(chunk));
            follow(chunk.m_beam->GetNextMember(chunk));
        }
        follow(chunk.GetTiedChunk(NoteLink::TieIn));
        follow(chunk.GetTiedChunk(NoteLink::TieOut));
    }
}

void CDurationChunk::SetVoiceRaw(int voice)
{
    if (m_voice == kNoVoice && m_orderKey == 0)
        m_orderKey = voice + 1;
    m_voice = voice;
}

void CDurationChunk::MoveToVoice(int voice)
{
    if (GetOwner())
        GetVerticalEvent()->MoveVoice(*this, voice);
}

void CDurationChunk::ChangePermanentVoice(CUndoTransaction& transaction, int voice)
{
    if (voice == m_permanentVoice || voice < kNoVoice || voice >= kVoiceCount)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CDurationChunk* chunk : m_beam ? m_beam->GetMembers() : std::vector{this})
        transaction.Do<COpDurationChunkPermanentVoice>(*chunk, voice);
}

void CDurationChunk::ClearPermanentVoice(CUndoTransaction& transaction)
{
    transaction.Do<COpDurationChunkPermanentVoice>(*this, kNoVoice);
}

bool CDurationChunk::MoveToVerticalEvent(CUndoTransaction& transaction, CVerticalEventChunk& target)
{
    return GetOwner() && transaction.Do<COpDurationChunkChangeVe>(*this, target, target.GetFreeVoice());
}

void CDurationChunk::ChangeFermata(CUndoTransaction& transaction, MarkSide side)
{
    ChangeAttribute(transaction, DurationAttribute::Fermata, static_cast<int>(side));
}

void CDurationChunk::ChangeOrderKey(CUndoTransaction& transaction, int key)
{
    ChangeAttribute(transaction, DurationAttribute::OrderKey, key);
}

int CDurationChunk::GetAttribute(DurationAttribute which) const
{
    switch (which) {
    case DurationAttribute::Dots: return m_dots;
    case DurationAttribute::OrderKey: return m_orderKey;
    case DurationAttribute::DurationCode: return GetDurationCode();
    case DurationAttribute::Fermata: return static_cast<int>(m_fermata);
    case DurationAttribute::FermataPercent: return m_fermataPercent;
    default: return 0;
    }
}

void CDurationChunk::SetAttribute(DurationAttribute which, int value)
{
    switch (which) {
    case DurationAttribute::Dots: SetDots(value); break;
    case DurationAttribute::OrderKey: m_orderKey = std::clamp(value, 0, UINT8_MAX); break;
    case DurationAttribute::DurationCode: SetDurationCode(NoteValueOfCode(value)); break;
    case DurationAttribute::Fermata: m_fermata = MarkSideOf(value); break;
    case DurationAttribute::FermataPercent: m_fermataPercent = ToSignedByte(value); break;
    default: break;
    }
}

void CDurationChunk::ChangeAttribute(CUndoTransaction& transaction, DurationAttribute which, int value)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    transaction.Do<COpStemParamChg>(*this, which, value);
    CDurationChunk* partner = GetTremoloPartner();
    if (partner && (which == DurationAttribute::Dots || which == DurationAttribute::DurationCode))
        transaction.Do<COpStemParamChg>(*partner, which, value);
}

void CDurationChunk::SetDots(int dots)
{
    m_dots = std::clamp(dots, 0, kMaxDots);
    CBarTiming::Invalidate(GetMeasure());
}

void CDurationChunk::SetDurationCode(NoteValue value)
{
    m_value = NoteValueOfCode(DurationCode(value));
    CBarTiming::Invalidate(GetMeasure());
    OnStemChanged();
}

std::vector<int> CDurationChunk::CollectKeys() const
{
    std::vector<int> keys;
    for (const CNoteBaseChunk* note : GetNotes())
        keys.push_back(note->GetKey());
    return keys;
}

CDurationChunk* CDurationChunk::GetTiedChunk(NoteLink) const
{
    return nullptr;
}

bool CDurationChunk::IsFirstInBeam() const
{
    return m_beam && m_beam->IsFirstMember(*this);
}

TBeamLines CDurationChunk::GetBeamLines(bool withHooks) const
{
    if (!HasBeamInPlaceOfFlags())
        return {};
    const CDurationChunk* previous = m_beam->GetPreviousMember(*this);
    const CDurationChunk* next = m_beam->GetNextMember(*this);
    const int own = FlagCount(m_value);
    TBeamLines lines{previous ? std::min(own, FlagCount(previous->m_value)) : 0,
                     next ? std::min(own, FlagCount(next->m_value)) : 0};
    if (withHooks && lines.left < own && lines.right < own) {
        // At either end of the beam a hook can only point inwards.
        const bool pointsLeft = !next || (previous && m_hookSide == HookSide::Left);
        (pointsLeft ? lines.left : lines.right) = own;
    }
    return lines;
}

void CDurationChunk::LeaveBeam(CUndoTransaction& transaction)
{
    CBeamChunkData* beam = m_beam;
    if (!beam)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    beam->Deassociate(transaction, *this);
    if (!beam->HasEnoughMembers())
        beam->Delete(transaction);
}

std::vector<CLongChunkData*> CDurationChunk::GetSpanners(KindTag kind) const
{
    std::vector<CLongChunkData*> spanners = m_spanners;
    std::erase_if(spanners, [kind](const CLongChunkData* spanner) { return spanner->GetTag() != kind; });
    return spanners;
}

void CDurationChunk::AddSpanner(CLongChunkData& spanner)
{
    const auto place = std::ranges::lower_bound(m_spanners, spanner.GetId(), {}, &CLongChunkData::GetId);
    if (std::ranges::find(m_spanners, &spanner) == m_spanners.end())
        m_spanners.insert(place, &spanner);
    CBarTiming::Invalidate(GetMeasure());
}

void CDurationChunk::RemoveSpanner(CLongChunkData& spanner)
{
    std::erase(m_spanners, &spanner);
    CBarTiming::Invalidate(GetMeasure());
}

CLongChunkData* CDurationChunk::FindSpanner(KindTag kind) const
{
    const auto found = std::ranges::find(m_spanners, kind, &CLongChunkData::GetTag);
    return found != m_spanners.end() ? *found : nullptr;
}

TTupletRatio CDurationChunk::GetTupletRatio() const
{
    TTupletRatio product;
    for (const CLongChunkData* spanner : m_spanners) {
        const TTupletRatio ratio = spanner->GetTupletRatio();
        product = {Product(product.actual, std::max(ratio.actual, 1)),
                   Product(product.normal, std::max(ratio.normal, 1))};
    }
    return product;
}

bool CDurationChunk::IsFirstInTremolo() const
{
    return HasTremolo() && GetTremolo()->GetFirstMember() == this;
}

CDurationChunk* CDurationChunk::GetTremoloPartner() const
{
    const CLongChunkData* tremolo = GetTremolo();
    if (!tremolo)
        return nullptr;
    return dynamic_cast<CDurationChunk*>(IsFirstInTremolo() ? tremolo->GetLastMember() : tremolo->GetFirstMember());
}

int CDurationChunk::GetHeadX(int) const
{
    return GetMeasure() ? GetVerticalEvent()->GetDisplayX() : 0;
}

bool CDurationChunk::IsOnOwnStaff() const
{
    return StaffOf(GetHighestPosition()) == StaffSelector::Own && StaffOf(GetLowestPosition()) == StaffSelector::Own;
}

void CDurationChunk::FlipStem(CUndoTransaction&, bool) {}

void CDurationChunk::MoveVertically(CUndoTransaction&, int, int) {}

bool CDurationChunk::IsHighlighted() const
{
    return CChunk::IsHighlighted() || (GetOwner() && GetOwner()->IsHighlighted());
}

void CDurationChunk::DissolveLinks(CUndoTransaction& transaction)
{
    LeaveBeam(transaction);
    if (CLongChunkData* tremolo = GetTremolo())
        tremolo->Delete(transaction);
}

void CDurationChunk::Unlink()
{
    if (m_beam)
        m_beam->RemoveMember(*this);
    for (CLongChunkData* spanner : std::vector(m_spanners))
        spanner->RemoveMember(*this);
    m_spanners.clear();
}

void CDurationChunk::TakeAttributesOf(const CDurationChunk& source, int voice)
{
    m_voice = voice;
    m_orderKey = source.m_orderKey;
    m_fermata = source.m_fermata;
    m_fermataPercent = source.m_fermataPercent;
    m_hookSide = source.m_hookSide;
    m_permanentVoice = source.m_permanentVoice == voice ? voice : kNoVoice;
    SetHidden(source.IsHidden());
}

CDurationChunk* CDurationChunk::FinishCopy(CDurationChunk* copy, const TPasteContext& context) const
{
    if (copy && !copy->IsNotEmpty()) {
        copy->Delete(context.transaction);
        return nullptr;
    }
    if (copy)
        context.associations.Add(GetId(), *copy);
    return copy;
}

MarkSide CDurationChunk::SideOfItem(const CGraphicItem& item)
{
    if ((item.flags & item_flag::kMarksAbove) != 0)
        return MarkSide::Above;
    return (item.flags & item_flag::kMarksBelow) != 0 ? MarkSide::Below : MarkSide::None;
}

int CDurationChunk::ResolveLineSpacing(int lineSpacing) const
{
    if (lineSpacing >= 0)
        return lineSpacing;
    return GetMeasure() ? GetMeasure()->GetLineDistance() : CMeasure::kDefaultLineDistance;
}

bool CDurationChunk::IsOnTablatureStaff() const
{
    return GetOwner() && GetVerticalEvent()->IsOnTablatureStaff();
}

bool CDurationChunk::HasBeamInPlaceOfFlags() const
{
    return m_beam && m_beam->HasEnoughMembers();
}

Tool CDurationChunk::GetNoteTool() const
{
    return ToolAfter(Tool::NoteDoubleWhole, GetDurationCode() - 1);
}

Tool CDurationChunk::GetBeamTool() const
{
    if (!m_beam)
        return Tool::None;
    return IsFirstInBeam() ? Tool::RightBeam : m_beam->IsLastMember(*this) ? Tool::LeftBeam : Tool::MiddleBeam;
}

Tool CDurationChunk::GetDotTool() const
{
    return m_dots == 0 ? Tool::None : m_dots == 2 ? Tool::DoubleDot : Tool::Dot;
}

void CDurationChunk::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    m_voice = stream.InRange(stream.ReadI8(), kNoVoice, kVoiceCount - 1, "voice");
    m_permanentVoice = stream.InRange(stream.ReadI8(), kNoVoice, kVoiceCount - 1, "voice");
    const int code = stream.ReadU16();
    // Scores imported from NIFF have rests whose code is 128 plus a number of bars.
    constexpr int kBarCountBit = 0x80;
    m_value =
        GetTag() == tag::kRest && (code & kBarCountBit) != 0
            ? NoteValue::Whole
            : NoteValueOfCode(stream.InRange(code, 1, DurationCode(NoteValue::HundredTwentyEighth), "note value"));
    m_dots = stream.InRange(stream.ReadU8(), 0, kMaxDots, "number of dots");
    m_orderKey = stream.ReadU8();
    m_fermata = MarkSideOf(stream.ReadI8());
    m_fermataPercent = stream.ReadI8();
    SetHidden(stream.ReadBool());
    m_imageRect.Read(stream);
}

void CDurationChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteI8(m_voice);
    stream.WriteI8(m_permanentVoice);
    stream.WriteEnum(m_value, 2);
    stream.WriteU8(m_dots);
    stream.WriteU8(m_orderKey);
    stream.WriteEnum(m_fermata, 1);
    stream.WriteI8(m_fermataPercent);
    stream.WriteBool(IsHidden());
    m_imageRect.Write(stream);
}

std::optional<unsigned> TablatureRhythmFlags(const CScoreDrawContext& context, unsigned flags)
{
    if (AppSettings().Get(setting::kPrintTablatureNoteValues))
        return flags;
    if (context.IsPrintOutput() || (flags & kDrawActiveStaff) == 0)
        return std::nullopt;
    return flags | kDrawHidden;
}

} // namespace notavio
