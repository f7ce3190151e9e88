#include "model/symbols/notes/note_chunk.h"

#include "base/settings/settings.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/score/staff.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"

#include <utility>

namespace notavio {

namespace {

constexpr int kFirstVersionWithKey = 579;
constexpr int kSemitonesPerOctave = 12;
constexpr int kUnpitched = -1; // In a record, in place of a pitch step.

struct TAccidentalRoom {
    Accidental sign;
    TAccidentalExtent plain;
    TAccidentalExtent inParentheses;
};

constexpr TAccidentalRoom kAccidentalRooms[] = {
    {Accidental::Natural, {3, 3, 3}, {3, 3, 6}},     {Accidental::Flat, {4, 2, 3}, {4, 3, 6}},
    {Accidental::DoubleFlat, {4, 2, 6}, {4, 3, 8}},  {Accidental::Sharp, {3, 3, 4}, {3, 3, 6}},
    {Accidental::DoubleSharp, {1, 1, 4}, {1, 1, 6}},
};

int Normalized(int position)
{
    return OnStaff(position, StaffOf(position));
}

ClefKind ClefFor(const CVerticalEventChunk* event, int position)
{
    return event ? event->GetClefKind(StaffOf(position)) : ClefKind::Treble;
}

} // namespace

CNoteChunk::CNoteChunk(ObjectId id, int position, TAccidental accidental)
    : CNoteBaseChunk(id, tag::kNote), m_position(Normalized(position)), m_accidental(accidental)
{
}

CNoteChunk* CNoteChunk::Create(CUndoTransaction& transaction, CStemChunk& stem, int position, TAccidental accidental)
{
    return transaction.Insert<COpNoteIns>(
        stem, std::make_unique<CNoteChunk>(transaction.NewObjectId(), position, accidental));
}

CStemChunk* CNoteChunk::GetStem() const
{
    return static_cast<CStemChunk*>(GetOwner());
}

void CNoteChunk::SetPitch(CUndoTransaction& transaction, int position, bool noTies)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CNoteChunk* note : noTies ? std::vector{this} : GetTieChain())
        note->SetOwnPitch(transaction, Normalized(position));
}

void CNoteChunk::MoveVertically(CUndoTransaction& transaction, int steps, int staves)
{
    const std::vector<CNoteChunk*> chain = GetTieChain();
    if (!GetMeasure() || std::ranges::any_of(chain.begin(), std::ranges::find(chain, this), &CNoteChunk::IsSelected))
        return;
    const int index = StaffIndexOf(StaffOf(m_position)) + staves;
    const StaffSelector staff = index < 0   ? StaffSelector::Above
                                : index > 0 ? StaffSelector::Below
                                            : StaffSelector::Own;
    const bool staffExists = GetVerticalEvent()->GetMeasureFor(staff) != GetMeasure();
    SetPitch(transaction, OnStaff(m_position + steps, staffExists ? staff : StaffSelector::Own));
}

void CNoteChunk::SetOwnPitch(CUndoTransaction& transaction, int position)
{
    CStemChunk* stem = GetStem();
    if (!stem || position == m_position)
        return;
    const bool down = stem->IsStemDown();
    const auto nearestToBeam = [&] { return down ? stem->GetLowestPosition() : stem->GetHighestPosition(); };
    const int before = nearestToBeam();
    ChangeAttribute(transaction, NoteAttribute::Pitch, position);

    CBeamChunkData* beam = stem->GetBeam();
    if (!beam || StaffOf(nearestToBeam()) != StaffOf(before))
        return;
    const int shift = ToFine(nearestToBeam() - before);
    TBeamEnds ends = beam->GetEnds();
    ends.start += beam->IsFirstMember(*stem) ? shift : 0;
    ends.end += beam->IsLastMember(*stem) ? shift : 0;
    beam->ChangeEnds(transaction, ends);
}

void CNoteChunk::ChangeAccidental(CUndoTransaction& transaction, TAccidental accidental)
{
    const CUndoGroup group(transaction, "Insert accidental");
    ChangeAttribute(transaction, NoteAttribute::Accidental, TAccidental::FromCode(accidental.GetCode()).GetCode());
}

void CNoteChunk::ChangeHeadShape(CUndoTransaction& transaction, HeadShape shape)
{
    ChangeAttribute(transaction, NoteAttribute::HeadShape, static_cast<int>(shape));
}

TWrittenPitch CNoteChunk::WrittenPitchAt(int position, Accidental accidental) const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const int pitchStep = CClefChunk::GetPitchStep(ClefFor(event, position), position);
    if (accidental != Accidental::None || !event)
        return {pitchStep, AlterationOf(accidental)};
    return {pitchStep, event->GetAccidentalStateFor(StaffOf(position), true).Get(pitchStep)};
}

TWrittenPitch CNoteChunk::GetWrittenPitch(bool ownAccidental) const
{
    const TWrittenPitch own = WrittenPitchAt(m_position, m_accidental.sign);
    const CNoteChunk& first = ownAccidental ? *this : GetFirstOfTieChain();
    return &first == this ? own : TWrittenPitch{own.pitchStep, first.GetWrittenPitch(true).alteration};
}

int CNoteChunk::GetKey(bool ownAccidental) const
{
    const CNoteChunk& note = ownAccidental ? *this : GetFirstOfTieChain();
    return note.CalculateKey(note.m_position, note.m_accidental.sign);
}

int CNoteChunk::CalculateKey(int position, Accidental accidental) const
{
    const ClefKind clef = ClefFor(GetVerticalEvent(), position);
    if (clef == ClefKind::Tablature)
        return 0;
    if (clef == ClefKind::Percussion) {
        const CMeasure* measure = GetVerticalEvent()->GetMeasureFor(StaffOf(position));
        return measure->GetStaff()->GetDrumMap().GetKey(measure->GetVisibleLineCount(), StepOf(position));
    }
    const int octaves = GetOwner() ? GetStem()->GetOttavaShift() : 0;
    return WrittenPitchAt(position, accidental).GetKey() + octaves * kSemitonesPerOctave;
}

void CNoteChunk::SetKey(CUndoTransaction& transaction, int key)
{
    if (!GetMeasure() || GetKey() == key)
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const std::vector<CNoteChunk*> chain = GetTieChain();
    chain.front()->SetMidiKey(transaction, key);
    for (CNoteChunk* tied : std::span(chain).subspan(1)) {
        tied->SetMidiKey(transaction, key);
        tied->ChangeAccidental(transaction, {});
    }
}

void CNoteChunk::SetMidiKey(CUndoTransaction& transaction, int key)
{
    const StaffSelector staff = StaffOf(m_position);
    const CMeasure* measure = GetVerticalEvent()->GetMeasureFor(staff);
    if (GetVerticalEvent()->GetClefKind(staff) == ClefKind::Percussion) {
        if (const auto step = measure->GetStaff()->GetDrumMap().FindStep(measure->GetVisibleLineCount(), key))
            SetOwnPitch(transaction, PositionOfStep(*step, staff));
        return;
    }
    const CKeySignatureChunk* signature = measure->GetKeySignature();
    const int written = key - GetStem()->GetOttavaShift() * kSemitonesPerOctave;
    SetWrittenPitch(transaction, SpellMidiKey(written, signature ? signature->GetFifths() : 0));
}

void CNoteChunk::SetWrittenPitch(CUndoTransaction& transaction, TWrittenPitch pitch)
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const ClefKind clef = ClefFor(event, m_position);
    if (!event || !CClefChunk::IsPitched(clef))
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    const int line = CClefChunk::GetStaffPosition(clef, pitch.GetLetter(), pitch.GetOctave());
    SetOwnPitch(transaction, OnStaff(line, StaffOf(m_position)));
    ChangeAccidental(transaction, {});
    if (GetWrittenPitch(true).alteration != pitch.alteration)
        ChangeAccidental(transaction, {AccidentalFor(pitch.alteration)});
}

int CNoteChunk::GetHeadColumn() const
{
    constexpr int kHead = 4;
    const CStemChunk* stem = GetStem();
    return stem ? stem->GetColumnOffset() + (!m_leftOfStem && stem->HasHeadsLeft() ? kHead : 0) : 0;
}

TAccidentalExtent CNoteChunk::GetAccidentalExtent() const
{
    for (const TAccidentalRoom& room : kAccidentalRooms)
        if (room.sign == m_accidental.sign)
            return m_accidental.inParentheses ? room.inParentheses : room.plain;
    return {};
}

bool CNoteChunk::CanShareHead(const CNoteChunk& other) const
{
    if (!GetOwner() || !other.GetOwner() || !GetDocumentProperties().Get(setting::kShareNoteHeads))
        return false;
    const NoteValue own = GetStem()->GetValue();
    const NoteValue others = other.GetStem()->GetValue();
    const bool headsLookAlike = std::min(own, others) > NoteValue::Half || (own == NoteValue::Half && own == others);
    return headsLookAlike && GetStem()->GetDots() == other.GetStem()->GetDots();
}

bool CNoteChunk::IsUnderArpeggio() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    return event && event->GetArpeggio() && event->GetArpeggio()->Covers(m_position);
}

void CNoteChunk::PasteInto(CStemChunk& stem, const TPasteContext& context) const
{
    const CVerticalEventChunk& event = *stem.GetVerticalEvent();
    const bool staffExists = event.GetMeasureFor(StaffOf(m_position)) != event.GetMeasure();
    auto copy = std::make_unique<CNoteChunk>(context.transaction.NewObjectId(),
                                             staffExists ? m_position : OnStaff(m_position), m_accidental);
    copy->SetAttribute(NoteAttribute::Velocity, GetVelocity());
    copy->m_headShape = m_headShape;
    CNoteChunk* pasted = context.transaction.Insert<COpNoteIns>(stem, std::move(copy));
    if (!pasted)
        return;
    context.associations.Add(GetId(), *pasted);

    // Without its clef and key the note has to be rewritten to sound as it did.
    if (context.CopiesBarAttributes() || !CClefChunk::IsPitched(ClefFor(GetVerticalEvent(), m_position)))
        return;
    pasted->SetWrittenPitch(context.transaction, m_recordedPitch.value_or(GetWrittenPitch()));
    if (m_accidental.sign != Accidental::None || GetPrevTiedNote())
        pasted->ChangeAccidental(context.transaction, m_accidental);
}

void CNoteChunk::PasteIntoTablature(CTabulatureStemChunk& stem, const TPasteContext& context) const
{
    const int key = context.options && m_recordedKey ? *m_recordedKey : GetKey();
    if (CTabulatureNoteChunk* pasted = CTabulatureNoteChunk::CreateForKey(context.transaction, stem, key)) {
        context.associations.Add(GetId(), *pasted);
        pasted->SetVelocity(context.transaction, GetVelocity());
    }
}

int CNoteChunk::GetAttribute(NoteAttribute which) const
{
    switch (which) {
    case NoteAttribute::Accidental: return m_accidental.GetCode();
    case NoteAttribute::Pitch: return m_position;
    case NoteAttribute::HeadShape: return static_cast<int>(m_headShape);
    default: return CNoteBaseChunk::GetAttribute(which);
    }
}

void CNoteChunk::SetAttribute(NoteAttribute which, int value)
{
    switch (which) {
    case NoteAttribute::Accidental: m_accidental = TAccidental::FromCode(value); break;
    case NoteAttribute::Pitch:
        m_position = Normalized(value);
        if (GetOwner())
            GetStem()->RecalcNoteLayout();
        break;
    case NoteAttribute::HeadShape:
        m_headShape = static_cast<HeadShape>(std::clamp(value, 0, static_cast<int>(HeadShape::Cross)));
        break;
    default: CNoteBaseChunk::SetAttribute(which, value);
    }
}

bool CNoteChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* item)
{
    if (item && (item->flags & kAccidentalItem) != 0) {
        ChangeAccidental(transaction, {});
        return true;
    }
    const CUndoGroup group(transaction, "Delete notehead");
    return transaction.Remove<COpNoteDel>(*this);
}

void CNoteChunk::ReportKeyChanges()
{
    for (CNoteChunk* note = this; note; note = note->GetNextInTieChain()) {
        const int key = note->GetKey();
        const std::optional<int> before = std::exchange(note->m_reportedKey, key);
        if (before == key || !before)
            break;
        note->SoundChanged();
    }
}

void CNoteChunk::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    m_position = Normalized(stream.ReadI32());
    m_accidental = TAccidental::FromCode(stream.ReadU8());
    const TWrittenPitch pitch{stream.ReadI8(), std::clamp(stream.ReadI8(), -2, 2)};
    if (pitch.pitchStep > kUnpitched)
        m_recordedPitch = pitch;
    if (stream.GetVersion() >= kFirstVersionWithKey)
        m_recordedKey = stream.ReadI8();
    // Ties and glissandi name their notes themselves.
    stream.ReadIdList();
    CNoteBaseChunk::SetAttribute(NoteAttribute::Velocity, stream.ReadU8());
    m_headShape = stream.ReadEnum(1, HeadShape::Normal, HeadShape::Cross, "shape of a note head");
    CImageRect imageRect;
    imageRect.Read(stream);
    SetImageRect(imageRect);
}

void CNoteChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteI32(m_position);
    stream.WriteU8(m_accidental.GetCode());
    const TWrittenPitch pitch = GetWrittenPitch();
    stream.WriteI8(pitch.pitchStep >= 0 && pitch.pitchStep <= INT8_MAX ? pitch.pitchStep : kUnpitched);
    stream.WriteI8(pitch.alteration);
    stream.WriteI8(std::clamp(GetKey(), 0, INT8_MAX));
    stream.WriteCount(m_links.size());
    for (const CLongChunkData* spanner : m_links)
        stream.WriteLink(spanner);
    stream.WriteU8(GetVelocity());
    stream.WriteEnum(m_headShape, 1);
    GetImageRect().Write(stream);
}

} // namespace notavio
