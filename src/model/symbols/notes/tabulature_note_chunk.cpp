#include "model/symbols/notes/tabulature_chunks.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/symbols/notes/string_assignment.h"

namespace notavio {

namespace {

constexpr int kFirstVersionWithVelocity = 579;
constexpr int kStringHandle = 6;
constexpr int kEntryFrameMargin = 170; // In fine units.

int CountStrings(const CMeasure& measure)
{
    return std::min(measure.GetLineCount(), kMaxStrings);
}

std::vector<int> OpenKeys(const CMeasure& measure)
{
    std::vector<int> keys;
    for (int string = 0; string < CountStrings(measure); ++string)
        keys.push_back(measure.GetStringPitch(string, 0));
    return keys;
}

std::vector<CTabulatureNoteChunk*> TablatureNotesOf(const CVerticalEventChunk& event)
{
    std::vector<CTabulatureNoteChunk*> notes;
    for (CNoteBaseChunk* note : event.GetNotes())
        if (auto* fretted = dynamic_cast<CTabulatureNoteChunk*>(note))
            notes.push_back(fretted);
    return notes;
}

std::vector<int> KeysOf(const std::vector<CTabulatureNoteChunk*>& notes)
{
    std::vector<int> keys;
    for (const CTabulatureNoteChunk* note : notes)
        keys.push_back(note->GetKey());
    return keys;
}

int HandFretBefore(const CVerticalEventChunk& event)
{
    const CVerticalEventChunk* previous = event.GetPrevious();
    const int fret = previous ? previous->GetLowestFret().value_or(0) : 0;
    return fret <= kHighestFret ? fret : 0;
}

bool AllHaveStrings(const std::vector<TFingering>& fingerings)
{
    return std::ranges::all_of(fingerings, [](const TFingering& fingering) { return fingering.string >= 0; });
}

} // namespace

CTabulatureNoteChunk::CTabulatureNoteChunk(ObjectId id, int string, int fret)
    : CNoteBaseChunk(id, tag::kTablatureNote),
      m_string(std::clamp(string, 0, kMaxStrings - 1)),
      m_fret(std::clamp(fret, 0, kFretLimit - 1))
{
}

CTabulatureNoteChunk* CTabulatureNoteChunk::Create(CUndoTransaction& transaction, CTabulatureStemChunk& stem,
                                                   int string, int fret)
{
    return transaction.Insert<COpNoteIns>(
        stem, std::make_unique<CTabulatureNoteChunk>(transaction.NewObjectId(), string, fret));
}

CTabulatureNoteChunk* CTabulatureNoteChunk::CreateAtPosition(CUndoTransaction& transaction, CTabulatureStemChunk& stem,
                                                             int position)
{
    const CMeasure& measure = *stem.GetMeasure();
    const int string = (LineOf(position) - measure.GetBottomLine()) / 2;
    return Create(transaction, stem, std::min(string, CountStrings(measure) - 1));
}

CTabulatureNoteChunk* CTabulatureNoteChunk::CreateForKey(CUndoTransaction& transaction, CTabulatureStemChunk& stem,
                                                         int key)
{
    const CVerticalEventChunk& event = *stem.GetVerticalEvent();
    const std::vector<CTabulatureNoteChunk*> notes = TablatureNotesOf(event);
    std::vector<int> keys = KeysOf(notes);
    keys.push_back(key);
    const std::vector<TFingering> fingerings = AssignStrings(keys, OpenKeys(*stem.GetMeasure()), HandFretBefore(event));
    if (!AllHaveStrings(fingerings))
        return nullptr;

    const CUndoGroup group(transaction, kUntitledEdit);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i]->ChangeFingering(transaction, fingerings[i].string, fingerings[i].fret);
    return Create(transaction, stem, fingerings.back().string, fingerings.back().fret);
}

void CVerticalEventChunk::AssignTablatureStrings(CUndoTransaction& transaction, std::optional<int> handFret)
{
    const std::vector<CTabulatureNoteChunk*> notes = TablatureNotesOf(*this);
    const std::vector<TFingering> fingerings =
        AssignStrings(KeysOf(notes), OpenKeys(*GetMeasure()), handFret.value_or(HandFretBefore(*this)));
    if (!AllHaveStrings(fingerings))
        return;
    const CUndoGroup group(transaction, kUntitledEdit);
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i]->ChangeFingering(transaction, fingerings[i].string, fingerings[i].fret);
}

CTabulatureStemChunk* CTabulatureNoteChunk::GetStem() const
{
    return static_cast<CTabulatureStemChunk*>(GetOwner());
}

int CTabulatureNoteChunk::GetPosition() const
{
    return OnStaff((GetMeasure() ? GetMeasure()->GetBottomLine() : kBottomLine) + 2 * m_string);
}

void CTabulatureNoteChunk::ChangeFingering(CUndoTransaction& transaction, int string, int fret)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    ChangeAttribute(transaction, NoteAttribute::String, string);
    ChangeAttribute(transaction, NoteAttribute::Fret, fret);
}

void CTabulatureNoteChunk::TypeFretDigit(CUndoTransaction& transaction, int digit)
{
    const int fret = m_entryState == FretEntry::Fresh ? digit : (m_fret * 10 + digit) % kFretLimit;
    ChangeAttribute(transaction, NoteAttribute::Fret, fret);
}

void CTabulatureNoteChunk::EraseFretDigit(CUndoTransaction& transaction)
{
    ChangeAttribute(transaction, NoteAttribute::Fret, m_fret / 10);
}

int CTabulatureNoteChunk::GetKey(bool) const
{
    return GetMeasure() ? GetMeasure()->GetStringPitch(m_string, m_fret) : 0;
}

void CTabulatureNoteChunk::SetKey(CUndoTransaction& transaction, int key)
{
    if (!GetMeasure())
        return;
    const auto fretOn = [&](int string) { return key - GetMeasure()->GetStringPitch(string, 0); };
    const int strings = CountStrings(*GetMeasure());
    int string = m_string;
    while (string > 0 && fretOn(string) < 0)
        --string;
    while (string + 1 < strings && fretOn(string) > kHighestFret)
        ++string;
    if (fretOn(string) < 0 || fretOn(string) > kHighestFret)
        return;

    const CUndoGroup group(transaction, kUntitledEdit);
    const auto isOnString = [&](const CTabulatureNoteChunk* note) { return note != this && note->m_string == string; };
    const bool stringIsTaken = std::ranges::any_of(TablatureNotesOf(*GetVerticalEvent()), isOnString);
    ChangeFingering(transaction, string, fretOn(string));
    if (stringIsTaken)
        GetVerticalEvent()->AssignTablatureStrings(transaction);
}

int CTabulatureNoteChunk::GetAttribute(NoteAttribute which) const
{
    if (which == NoteAttribute::Fret)
        return m_fret;
    return which == NoteAttribute::String ? m_string : CNoteBaseChunk::GetAttribute(which);
}

void CTabulatureNoteChunk::SetAttribute(NoteAttribute which, int value)
{
    if (which == NoteAttribute::Fret)
        m_fret = std::clamp(value, 0, kFretLimit - 1);
    else if (which == NoteAttribute::String)
        m_string = std::clamp(value, 0, kMaxStrings - 1);
    else
        CNoteBaseChunk::SetAttribute(which, value);
}

void CTabulatureNoteChunk::PasteInto(CTabulatureStemChunk& stem, const TPasteContext& context) const
{
    const bool sameTuning = GetMeasure() && GetMeasure()->GetLineCount() == stem.GetMeasure()->GetLineCount();
    CTabulatureNoteChunk* pasted = sameTuning ? Create(context.transaction, stem, m_string, m_fret)
                                              : CreateForKey(context.transaction, stem, GetKey());
    if (pasted) {
        context.associations.Add(GetId(), *pasted);
        pasted->SetVelocity(context.transaction, GetVelocity());
    }
}

void CTabulatureNoteChunk::PasteIntoStandard(CStemChunk& stem, const TPasteContext& context) const
{
    if (CNoteChunk* pasted = CNoteChunk::Create(context.transaction, stem, OnStaff(kBottomLine))) {
        context.associations.Add(GetId(), *pasted);
        pasted->SetKey(context.transaction, GetKey());
        pasted->SetVelocity(context.transaction, GetVelocity());
    }
}

bool CTabulatureNoteChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* item)
{
    const CUndoGroup group(transaction, "Delete notehead");
    if (!item || item != GetFirstGraphicItem() || GetStem()->GetFrets().size() > 1)
        return transaction.Remove<COpNoteDel>(*this);
    CVerticalEventChunk& event = *GetVerticalEvent();
    return event.CountVoices() == 1 ? event.Delete(transaction) : GetStem()->Delete(transaction);
}

void CTabulatureNoteChunk::CreateGraphicItem(CGraphicItemPool& pool, int lineSpacing, int x)
{
    const int halfWidth = HeadWidth(lineSpacing) * 3 / 4;
    pool.Add(*this, x - halfWidth, ToFine(GetPosition() - 1), x + halfWidth, ToFine(GetPosition() + 1), x);
}

void CTabulatureNoteChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool) const
{
    if (m_entryState != FretEntry::None)
        context.DrawTabNoteLines(item.left, item.top + kEntryFrameMargin, item.right, item.bottom - kEntryFrameMargin);
    const CSymbolStyle style(context, flags, GetVoice());
    context.DrawTabNumber(item.value, GetPosition(), m_fret);
}

void CTabulatureNoteChunk::CreateHandles(CEditHandlePool& pool, const CGraphicItem& item)
{
    pool.Add(item, item.value, ToFine(GetPosition()), HandleKind::Vertical, kStringHandle);
}

// The note keeps its key on the next string, and changes places with a note that is there.
void CTabulatureNoteChunk::Move(const CEditHandle& handle, int, int y, CUndoTransaction& transaction)
{
    const int steps = LineOf(FromFine(y)) - LineOf(GetPosition());
    const int string = m_string + (steps > 0 ? 1 : -1);
    if (handle.role != kStringHandle || std::abs(steps) < 2 || string < 0 || string >= CountStrings(*GetMeasure()))
        return;
    const auto fretOn = [this](int target, const CTabulatureNoteChunk& note) {
        return note.GetKey() - GetMeasure()->GetStringPitch(target, 0);
    };
    const auto isPlayable = [](int fret) { return fret >= 0 && fret < kFretLimit; };
    CTabulatureNoteChunk* other = GetStem()->FindNoteOnString(string);
    if (!isPlayable(fretOn(string, *this)) || (other && !isPlayable(fretOn(m_string, *other))))
        return;

    const CUndoGroup group(transaction, kUntitledEdit);
    if (other)
        other->ChangeFingering(transaction, m_string, fretOn(m_string, *other));
    ChangeFingering(transaction, string, fretOn(string, *this));
}

bool CTabulatureNoteChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    const bool noteTool = filter.UsesToolIn(Tool::NoteDoubleWhole, Tool::Cluster);
    return (filter.IsIn(EditMode::Insert) && noteTool) || filter.Deletes(noteTool) || filter.TogglesVisibility();
}

void CTabulatureNoteChunk::Read(CENFReadStream& stream)
{
    stream.ReadOwner(*this);
    m_string = stream.InRange(stream.ReadU8(), 0, kMaxStrings - 1, "tablature string");
    m_fret = stream.InRange(stream.ReadU8(), 0, kFretLimit - 1, "fret");
    if (stream.GetVersion() >= kFirstVersionWithVelocity) {
        CNoteBaseChunk::SetAttribute(NoteAttribute::Velocity, stream.ReadU8());
        stream.Skip(1); // The key, which follows from the string and the fret.
    }
}

void CTabulatureNoteChunk::WriteBody(CENFWriteStream& stream) const
{
    stream.WriteLink(GetOwner());
    stream.WriteU8(m_string);
    stream.WriteU8(m_fret);
    stream.WriteU8(GetVelocity());
    stream.WriteI8(std::clamp(GetKey(), 0, INT8_MAX));
}

} // namespace notavio
