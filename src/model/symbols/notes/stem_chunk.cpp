#include "model/symbols/notes/stem_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/symbols/clef_chunk.h"

namespace notavio {

namespace {

constexpr int kFirstVersionWithHookSide = 519;
constexpr int kOttavaAltaKind = 5;
constexpr int kQuartersPerHead = 4;

// A stem that ends on another staff has the distance between the staff selectors in its height.
constexpr int kLargestHeight = ToFine(OnStaff(kLineMask, StaffSelector::Above));

constexpr int kBeamLineDistance = 375;
constexpr int kBeamLineGap = 188;

} // namespace

CStemChunk::CStemChunk(ObjectId id, NoteValue value, int dots)
    : CDurationChunk(id, tag::kStem, value, dots), m_stemHeight(HasStemLine() ? kDefaultHeight : 0)
{
}

CStemChunk::~CStemChunk() = default;

CStemChunk* CStemChunk::Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice, NoteValue value,
                               int dots)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (CDurationChunk* occupant = event.GetMember(voice)) {
        if (occupant->HoldsNotes())
            return event.GetStem(voice);
        occupant->Delete(transaction);
    }
    auto stem = std::make_unique<CStemChunk>(transaction.NewObjectId(), value, dots);
    stem->SetVoiceRaw(voice);
    return transaction.Insert<COpStemIns>(event, std::move(stem));
}

CNoteChunk* CStemChunk::GetFirstNote() const
{
    return m_notes.empty() ? nullptr : m_notes.front().get();
}

CNoteChunk* CStemChunk::GetLastNote() const
{
    return m_notes.empty() ? nullptr : m_notes.back().get();
}

CNoteChunk* CStemChunk::FindNote(int position) const
{
    const auto found = std::ranges::find(m_notes, OnStaff(position, StaffOf(position)), &CNoteChunk::GetPitch);
    return found != m_notes.end() ? found->get() : nullptr;
}

CNoteChunk* CStemChunk::FindNoteByKey(int key) const
{
    const auto found = std::ranges::find_if(m_notes, [key](const auto& note) { return note->GetKey() == key; });
    return found != m_notes.end() ? found->get() : nullptr;
}

std::vector<CNoteBaseChunk*> CStemChunk::GetNotes() const
{
    const std::vector<CNoteChunk*> notes = PointersTo(m_notes);
    return {notes.begin(), notes.end()};
}

int CStemChunk::GetOttavaShift() const
{
    int octaves = 0;
    for (const CLongChunkData* spanner : GetSpanners())
        if (spanner->GetTag() == tag::kOctaveLine)
            octaves += spanner->GetKind() == kOttavaAltaKind ? 1 : -1;
    return octaves;
}

void CStemChunk::UpdateAccidentalState(CAccidentalState& state, StaffSelector staff) const
{
    for (const auto& note : m_notes) {
        const Accidental sign = note->GetAccidental().sign;
        if (sign == Accidental::None || StaffOf(note->GetPitch()) != staff)
            continue;
        const ClefKind clef = GetVerticalEvent()->GetClefKind(staff);
        if (CClefChunk::IsPitched(clef))
            state.Set(CClefChunk::GetPitchStep(clef, note->GetPitch()), AlterationOf(sign));
    }
}

CDurationChunk* CStemChunk::GetTiedChunk(NoteLink link) const
{
    CStemChunk* tied = nullptr;
    for (const auto& note : m_notes) {
        const CNoteChunk* other = note->GetLinkedNote(link);
        if (other && tied && other->GetStem() != tied)
            return nullptr;
        tied = other ? other->GetStem() : tied;
    }
    return tied;
}

bool CStemChunk::IsGrace() const
{
    return GetOwner() && GetVerticalEvent()->IsGrace();
}

int CStemChunk::GetRawStemHeight() const
{
    return HasStemLine() ? m_stemHeight : 0;
}

int CStemChunk::GetStemHeight() const
{
    return HasStemLine() ? m_beamHeight.value_or(m_stemHeight) : 0;
}

int CStemChunk::GetOwnDirection() const
{
    return !HasStemLine() ? 0 : m_stemHeight > 0 ? 1 : -1;
}

void CStemChunk::SetStemHeight(int height)
{
    m_stemHeight = std::clamp(height, -kLargestHeight, kLargestHeight);
    RecalcNoteLayout();
}

void CStemChunk::ChangeStemHeight(CUndoTransaction& transaction, int height)
{
    transaction.Do<COpStemHeight>(*this, height);
}

int CStemChunk::GetStemEnd() const
{
    const int height = GetRawStemHeight();
    return ToFine(height > 0 ? GetHighestPosition() : GetLowestPosition()) + height;
}

void CStemChunk::SetBeamEnd(int y)
{
    const int highest = ToFine(GetHighestPosition());
    const int lowest = ToFine(GetLowestPosition());
    const bool down = y < lowest + (highest - lowest) / 2;
    const bool wasDown = IsStemDown();
    m_beamHeight = down ? std::min(y - lowest, -1) : std::max(y - highest, 1);

    // The further lines of a beam lie on the side of its first stem, so a stem from the other side has to cross them.
    if (GetBeam() && down != GetBeam()->IsDown()) {
        const int crossing = (FlagCount(GetValue()) * kBeamLineDistance - kBeamLineGap) / (IsGrace() ? 2 : 1);
        *m_beamHeight += std::max(crossing, 0) * (down ? -1 : 1);
    }
    if (IsStemDown() != wasDown)
        RecalcNoteLayout();
}

int CStemChunk::GetFlagTop() const
{
    if (FlagCount(GetValue()) == 0)
        return 0;
    return IsStemDown() ? GetBottom() + GetFlagLength() : GetTop();
}

int CStemChunk::GetFlagBottom() const
{
    if (FlagCount(GetValue()) == 0)
        return 0;
    return IsStemDown() ? GetBottom() : GetTop() - GetFlagLength();
}

int CStemChunk::GetFlagLength() const
{
    constexpr int kSingleFlagSteps = 6;
    return ToFine(kSingleFlagSteps + (FlagCount(GetValue()) - 1) / 2);
}

int CStemChunk::GetMiddlePosition() const
{
    return (GetHighestPosition() + GetLowestPosition()) / 2;
}

// Going from the root of the stem, a head that touches the one before it changes sides, unless that one did.
void CStemChunk::RecalcNoteLayout()
{
    std::ranges::sort(m_notes, {}, [](const auto& note) { return std::pair(note->GetPitch(), note->GetId()); });
    m_hasSeconds = m_hasHeadsLeft = m_hasHeadsRight = false;
    const bool down = IsStemDown();
    const CNoteChunk* previous = nullptr;
    bool displaced = false;
    for (size_t i = 0; i < m_notes.size(); ++i) {
        CNoteChunk& note = *m_notes[down ? m_notes.size() - 1 - i : i];
        displaced = previous && !displaced && std::abs(note.GetPitch() - previous->GetPitch()) < 2;
        note.m_leftOfStem = displaced == down;
        m_hasSeconds = m_hasSeconds || displaced;
        (note.m_leftOfStem ? m_hasHeadsLeft : m_hasHeadsRight) = true;
        previous = &note;
    }
}

void CStemChunk::OnStemChanged()
{
    if (!IsBeamed())
        m_beamHeight.reset();
    RecalcNoteLayout();
}

THeadRange CStemChunk::GetHeadRange(StaffSelector staff, bool leftOfStem) const
{
    THeadRange range;
    for (const auto& note : m_notes) {
        if (StaffOf(note->GetPitch()) == staff && note->IsLeftOfStem() == leftOfStem) {
            range.lowest = std::min(range.lowest, LineOf(note->GetPitch()));
            range.highest = std::max(range.highest, LineOf(note->GetPitch()));
        }
    }
    return range;
}

// Where the two chords overlap, they have to consist of the same notes.
bool CStemChunk::CanShareHeadsWith(const CStemChunk& other) const
{
    const auto findsPartners = [](const CStemChunk& stem, const CStemChunk& partner) {
        return std::ranges::all_of(stem.m_notes, [&](const auto& note) {
            if (note->GetPitch() < partner.GetLowestPosition() || note->GetPitch() > partner.GetHighestPosition())
                return true;
            const CNoteChunk* twin = partner.FindNote(note->GetPitch());
            return twin && note->CanShareHead(*twin);
        });
    };
    return IsStemDown() != other.IsStemDown() && findsPartners(*this, other) && findsPartners(other, *this);
}

int CStemChunk::GetAttribute(DurationAttribute which) const
{
    switch (which) {
    case DurationAttribute::HookSide: return static_cast<int>(GetHookSide());
    case DurationAttribute::StaccatoAmount: return m_articulations.staccatoLength.GetCode();
    case DurationAttribute::TenutoAmount: return m_articulations.tenutoExtraLength.GetCode();
    case DurationAttribute::AccentAmount: return m_articulations.accentExtraVelocity.GetCode();
    default: return CDurationChunk::GetAttribute(which);
    }
}

void CStemChunk::SetAttribute(DurationAttribute which, int value)
{
    const TPlaybackAmount amount = TPlaybackAmount::FromCode(value);
    switch (which) {
    case DurationAttribute::HookSide: SetHookSide(value != 0 ? HookSide::Right : HookSide::Left); break;
    case DurationAttribute::StaccatoAmount: m_articulations.staccatoLength = amount; break;
    case DurationAttribute::TenutoAmount: m_articulations.tenutoExtraLength = amount; break;
    case DurationAttribute::AccentAmount: m_articulations.accentExtraVelocity = amount; break;
    default: CDurationChunk::SetAttribute(which, value);
    }
}

CImageRect CStemChunk::GetImageBox() const
{
    CImageRect box;
    for (const auto& note : m_notes)
        if (const CImageRect& head = note->GetImageRect(); head.IsPlaced())
            box.Set(head.GetPage(), box.GetRect().United(head.GetRect()));
    return box;
}

int CStemChunk::GetAccidentalWidth() const
{
    int width = 0;
    for (const auto& note : m_notes)
        if (note->GetAccidental().sign != Accidental::None)
            width = std::max(width, note->GetAccidentalColumn() + note->GetAccidentalExtent().width);
    return width;
}

int CStemChunk::GetRightExtent() const
{
    return GetColumnOffset() + (m_hasHeadsLeft ? kQuartersPerHead : 0) +
           (m_hasHeadsRight || HasFlags() ? kQuartersPerHead : 0);
}

int CStemChunk::GetHeadX(int lineSpacing) const
{
    const int headWidth = HeadWidth(ResolveLineSpacing(lineSpacing), IsGrace());
    return CDurationChunk::GetHeadX() + (m_hasHeadsLeft ? headWidth : 0) +
           GetColumnOffset() * headWidth / kQuartersPerHead;
}

int CStemChunk::GetTop() const
{
    return ToFine(GetHighestPosition()) + std::max(GetStemHeight(), 0);
}

int CStemChunk::GetBottom() const
{
    return ToFine(GetLowestPosition()) + std::min(GetStemHeight(), 0);
}

int CStemChunk::GetHighestPosition() const
{
    return m_notes.empty() ? OnStaff(kMiddleLine) : m_notes.back()->GetPitch();
}

int CStemChunk::GetLowestPosition() const
{
    return m_notes.empty() ? OnStaff(kMiddleLine) : m_notes.front()->GetPitch();
}

void CStemChunk::Select()
{
    CDurationChunk::Select();
    for (const auto& note : m_notes)
        note->Select();
}

void CStemChunk::Deselect()
{
    CDurationChunk::Deselect();
    for (const auto& note : m_notes)
        note->Deselect();
}

bool CStemChunk::RemoveIfEmpty()
{
    if (!m_notes.empty() || !GetOwner())
        return false;
    GetOwner()->RemoveChild(*this);
    return true;
}

void CStemChunk::ListChildren(ObjectList& children) const
{
    for (const auto& note : m_notes)
        children.push_back(note.get());
}

bool CStemChunk::CanAdopt(const CScoreObject& child) const
{
    return child.GetTag() == tag::kNote;
}

void CStemChunk::Adopt(std::unique_ptr<CScoreObject> child)
{
    m_notes.push_back(Downcast<CNoteChunk>(std::move(child)));
    RecalcNoteLayout();
}

std::unique_ptr<CScoreObject> CStemChunk::Release(CScoreObject& child)
{
    std::unique_ptr<CScoreObject> note = TakeFrom(m_notes, child);
    RecalcNoteLayout();
    return note;
}

void CStemChunk::Read(CENFReadStream& stream)
{
    CDurationChunk::Read(stream);
    m_articulations.Read(stream);
    m_stemHeight = stream.InRange(stream.ReadI32(), -kLargestHeight, kLargestHeight, "length of a stem");
    if (stream.GetVersion() >= kFirstVersionWithHookSide)
        SetHookSide(stream.ReadBool() ? HookSide::Right : HookSide::Left);
    stream.ReadChildren(*this, m_notes);
    // The beam and the tremolo name their stems themselves.
    stream.ReadIdList();
}

void CStemChunk::WriteBody(CENFWriteStream& stream) const
{
    CDurationChunk::WriteBody(stream);
    m_articulations.Write(stream);
    stream.WriteI32(m_stemHeight);
    stream.WriteEnum(GetHookSide(), 1);
    stream.WriteLinks(m_notes);
    std::vector<const CLongChunkData*> spanners{GetBeam(), GetTremolo()};
    std::erase(spanners, nullptr);
    stream.WriteLinks(spanners);
}

void CStemChunk::AfterLoad(CENFReadStream&)
{
    RecalcNoteLayout();
}

} // namespace notavio
