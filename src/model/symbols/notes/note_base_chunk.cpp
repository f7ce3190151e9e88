#include "model/symbols/notes/note_chunk.h"

#include "model/operations/note_operations.h"
#include "model/symbols/dyna_symbol_chunk.h"

namespace notavio {

namespace {

constexpr int kFullVolume = 100;

int VolumeAt(const CVerticalEventChunk* event)
{
    const CDynaSymbolChunk* mark = event ? event->GetDynamic() : nullptr;
    return mark ? mark->GetVolume() : kFullVolume;
}

} // namespace

CDurationChunk* CNoteBaseChunk::GetStem() const
{
    return static_cast<CDurationChunk*>(GetOwner());
}

CVerticalEventChunk* CNoteBaseChunk::GetVerticalEvent() const
{
    return GetOwner() ? GetStem()->GetVerticalEvent() : nullptr;
}

void CNoteBaseChunk::ChangeStem(CUndoTransaction& transaction, CDurationChunk& stem)
{
    transaction.Do<COpNoteHeadChgStem>(*this, stem);
}

int CNoteBaseChunk::GetTime() const
{
    return GetOwner() ? GetStem()->GetTime() : 0;
}

bool CNoteBaseChunk::IsGrace() const
{
    return GetOwner() && GetStem()->IsGrace();
}

int CNoteBaseChunk::GetEffectiveVelocity() const
{
    return m_velocity * VolumeAt(GetVerticalEvent()) / kFullVolume;
}

void CNoteBaseChunk::SetVelocity(CUndoTransaction& transaction, int velocity)
{
    ChangeAttribute(transaction, NoteAttribute::Velocity, std::clamp(velocity, 0, UINT8_MAX));
}

void CNoteBaseChunk::SetEffectiveVelocity(CUndoTransaction& transaction, int velocity)
{
    SetVelocity(transaction, Scale(velocity, kFullVolume, std::max(VolumeAt(GetVerticalEvent()), 1)));
}

CLongChunkData* CNoteBaseChunk::GetLinkedObject(NoteLink) const
{
    return nullptr;
}

CNoteChunk* CNoteBaseChunk::GetLinkedNote(NoteLink) const
{
    return nullptr;
}

CLongChunkData* CNoteBaseChunk::CreateTie(CUndoTransaction&, CNoteBaseChunk&, bool, bool)
{
    return nullptr;
}

CLongChunkData* CNoteBaseChunk::CreateTieAuto(CUndoTransaction&, CNoteBaseChunk&, bool)
{
    return nullptr;
}

// The stored velocity, not the effective one: undoing a change has to bring back exactly what was there.
int CNoteBaseChunk::GetAttribute(NoteAttribute which) const
{
    return which == NoteAttribute::Velocity ? m_velocity : 0;
}

void CNoteBaseChunk::SetAttribute(NoteAttribute which, int value)
{
    if (which == NoteAttribute::Velocity)
        m_velocity = std::clamp(value, 0, UINT8_MAX);
}

void CNoteBaseChunk::ChangeAttribute(CUndoTransaction& transaction, NoteAttribute which, int value)
{
    transaction.Do<COpNoteParam>(*this, which, value);
}

bool CNoteBaseChunk::IsHighlighted() const
{
    return CChunk::IsHighlighted() || (GetOwner() && GetStem()->IsHighlighted());
}

bool CNoteBaseChunk::IsHidden() const
{
    return GetOwner() && GetStem()->IsHidden();
}

void CNoteBaseChunk::Hide(CUndoTransaction& transaction, bool hidden)
{
    if (GetOwner())
        GetStem()->Hide(transaction, hidden);
}

int CNoteBaseChunk::GetVoice() const
{
    return GetOwner() ? GetStem()->GetVoice() : kNoVoice;
}

} // namespace notavio
