// What the editor and the score builder do to a stem.
#include "model/symbols/notes/stem_chunk.h"

#include "model/operations/note_operations.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"
#include "model/symbols/notes/tabulature_chunks.h"

namespace notavio {

namespace {

// In widths of a head, and in diagonals of one.
constexpr int kFarthestSideways = 3;
constexpr int kFarthestDistance = 5;

// An arc keeps to one side of its notes, and starts right of its first and ends left of its last.
std::optional<std::int64_t> SquaredDistanceToArc(const TRect& head, const TNoteSearch& search)
{
    const int width = head.Width();
    const int height = head.Height();
    const TPoint point = search.point;
    const int left = head.left - (search.arcStarts ? 0 : kFarthestSideways * width);
    const int right = head.right + (search.arcStarts ? kFarthestSideways * width : 0);
    const int top = head.top - (search.arcIsBelow ? height / 2 : height);
    const int bottom = head.bottom + (search.arcIsBelow ? height : height / 2);
    if (point.x < left || point.x > right || point.y < top || point.y > bottom)
        return std::nullopt;

    const std::int64_t dx = point.x - head.Center().x;
    std::int64_t dy = point.y - head.Center().y;
    if ((dy > 0) != search.arcIsBelow)
        dy *= 2;
    const std::int64_t limit =
        kFarthestDistance * kFarthestDistance * (std::int64_t{width} * width + std::int64_t{height} * height);
    return dx * dx + dy * dy < limit ? std::optional(dx * dx + dy * dy) : std::nullopt;
}

bool LooksAndSoundsAlike(const CNoteChunk& a, const CNoteChunk& b)
{
    const CStemChunk& stemA = *a.GetStem();
    const CStemChunk& stemB = *b.GetStem();
    return a.GetPitch() == b.GetPitch() && a.GetAccidental() == b.GetAccidental() && a.GetKey() == b.GetKey() &&
           stemA.GetValue() == stemB.GetValue() && stemA.GetDots() == stemB.GetDots() &&
           stemA.IsBeamed() == stemB.IsBeamed();
}

// Replaces half a tie by a whole one that curves the same way.
void CompleteTie(CUndoTransaction& transaction, CLongChunkData& half, CNoteChunk* source, CNoteChunk* target)
{
    const bool below = half.GetNumericProperty(CNoteChunk::kTieBelowProperty) != 0;
    half.Delete(transaction);
    if (source && target)
        source->CreateTie(transaction, *target, false, below);
}

} // namespace

void CStemChunk::ChangeArticulation(CUndoTransaction& transaction, Articulation which, bool above)
{
    const CUndoGroup group(transaction, "Change articulation");
    CStemArticulations articulations = m_articulations;
    articulations.Set(which, above);
    ReplaceArticulations(transaction, articulations);
}

void CStemChunk::ReplaceArticulations(CUndoTransaction& transaction, const CStemArticulations& articulations)
{
    transaction.Do<COpStemArticulationChg>(*this, articulations);
}

void CStemChunk::ChangeHeadShapes(CUndoTransaction& transaction, const CNoteChunk* reference, HeadShape shape)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (const auto& note : m_notes)
        if (!reference || LooksAndSoundsAlike(*note, *reference))
            note->ChangeHeadShape(transaction, shape);
}

void CStemChunk::ToggleHook(CUndoTransaction& transaction)
{
    const HookSide other = GetHookSide() == HookSide::Left ? HookSide::Right : HookSide::Left;
    ChangeAttribute(transaction, DurationAttribute::HookSide, static_cast<int>(other));
}

void CStemChunk::TieAll(CUndoTransaction& transaction, bool flip)
{
    const CUndoGroup group(transaction, "Insert multiple tie");
    for (CNoteChunk* note : PointersTo(m_notes))
        if (!note->GetLinkedObject(NoteLink::TieOut))
            note->TieToNext(transaction, false, (LineOf(note->GetPitch()) <= kMiddleLine) != flip);
}

void CStemChunk::UntieAll(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Delete multiple tie");
    for (CNoteChunk* note : PointersTo(m_notes))
        note->DeleteOutgoingTie(transaction);
}

void CStemChunk::ReconnectTies(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    std::vector<CStemChunk*> chords{this};
    for (CNoteChunk* note : PointersTo(m_notes)) {
        if (CLongChunkData* tie = note->GetLinkedObject(NoteLink::TieIn); tie && !note->GetPrevTiedNote()) {
            CNoteChunk* source = note->FindTieSource();
            CompleteTie(transaction, *tie, source, note);
            if (source)
                chords.push_back(source->GetStem());
        }
        if (CLongChunkData* tie = note->GetLinkedObject(NoteLink::TieOut); tie && !note->GetNextTiedNote())
            CompleteTie(transaction, *tie, note, note->FindTieTarget());
    }
    // The inner ties of a chord are easily missed on a scan.
    for (CStemChunk* chord : chords)
        if (chord->HasOutgoingTie())
            chord->TieAll(transaction, false);
}

bool CStemChunk::HasOutgoingTie() const
{
    return std::ranges::any_of(m_notes, [](const auto& note) { return note->GetLinkedObject(NoteLink::TieOut); });
}

CStemChunk* CStemChunk::FindTremoloPartner() const
{
    if (!GetMeasure())
        return nullptr;
    auto* next = dynamic_cast<CStemChunk*>(GetMeasure()->GetNextInVoice(*GetVerticalEvent(), GetVoice()));
    const auto isFree = [](const CStemChunk& stem) {
        return !stem.IsGrace() && !stem.HasTremolo() && !(stem.IsBeamed() && FlagCount(stem.GetValue()) > 0);
    };
    const bool fits =
        next && isFree(*this) && isFree(*next) && next->GetValue() == GetValue() && next->GetDots() == GetDots();
    return fits ? next : nullptr;
}

CBeamChunkData* CStemChunk::GetBeamOfNeighbour(bool next) const
{
    const CVerticalEventChunk& event = *GetVerticalEvent();
    const CDurationChunk* neighbour =
        next ? GetMeasure()->GetNextInVoice(event, GetVoice()) : GetMeasure()->GetPreviousInVoice(event, GetVoice());
    return neighbour && neighbour->IsGrace() == IsGrace() ? neighbour->GetBeam() : nullptr;
}

CBeamChunkData& CStemChunk::JoinBeam(CUndoTransaction& transaction, CBeamChunkData* beam)
{
    if (!beam)
        beam = CBeamChunkData::Create(transaction, *GetStaff());
    if (GetBeam() != beam) {
        LeaveBeam(transaction);
        beam->Associate(transaction, *this);
    }
    return *beam;
}

void CStemChunk::JoinNextBeam(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    CBeamChunkData& beam = JoinBeam(transaction, GetBeamOfNeighbour(true));
    beam.SplitBefore(transaction, *this);
    beam.AutoPlace(transaction);
}

void CStemChunk::JoinPreviousBeam(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    CBeamChunkData& beam = JoinBeam(transaction, GetBeamOfNeighbour(false));
    beam.SplitAfter(transaction, *this);
    beam.AutoPlace(transaction);
}

void CStemChunk::JoinBothBeams(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    CBeamChunkData* previous = GetBeamOfNeighbour(false);
    CBeamChunkData* next = GetBeamOfNeighbour(true);
    if (previous && next)
        previous->MergeFrom(transaction, *next);
    JoinBeam(transaction, previous ? previous : next).AutoPlace(transaction);
}

CStemChunk* CStemChunk::SplitChord(CUndoTransaction& transaction)
{
    const int voice = GetOwner() ? GetVerticalEvent()->GetFreeVoice() : kNoVoice;
    if (m_notes.empty() || m_notes.size() % 2 != 0 || voice == kNoVoice)
        return nullptr;
    const CUndoGroup group(transaction, kUntitledEdit);
    if (IsStemDown())
        FlipStem(transaction);
    CStemChunk* lower = Create(transaction, *GetVerticalEvent(), voice, GetValue(), GetDots());
    lower->FlipStem(transaction);
    for (size_t moved = m_notes.size() / 2; moved > 0; --moved)
        GetFirstNote()->ChangeStem(transaction, *lower);
    return lower;
}

void CStemChunk::FindNoteNear(TNoteSearch& search) const
{
    for (const auto& note : m_notes) {
        if (!note->GetImageRect().IsPlaced())
            continue;
        const auto distance = SquaredDistanceToArc(note->GetImageRect().GetRect(), search);
        if (distance && *distance < search.squaredDistance) {
            search.note = note.get();
            search.squaredDistance = *distance;
        }
    }
}

void CStemChunk::SumImageWidths(double& sum, int& count) const
{
    for (const auto& note : m_notes) {
        if (note->GetImageRect().IsPlaced()) {
            sum += note->GetImageRect().GetRect().Width();
            ++count;
        }
    }
}

void CStemChunk::FlipStem(CUndoTransaction& transaction, bool ignoreBeam)
{
    if (!IsBeamed() || ignoreBeam)
        ChangeStemHeight(transaction, -m_stemHeight);
    else if (IsFirstInBeam())
        GetBeam()->Flip(transaction);
}

void CStemChunk::MoveVertically(CUndoTransaction& transaction, int steps, int staves)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CNoteChunk* note : PointersTo(m_notes))
        note->MoveVertically(transaction, steps, staves);
}

CDurationChunk* CStemChunk::CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const
{
    if (target.IsOnTablatureStaff()) {
        CTabulatureStemChunk* copy = CTabulatureStemChunk::CreateLike(context.transaction, target, voice, *this);
        for (size_t i = 0; copy && i < m_notes.size(); ++i)
            m_notes[i]->PasteIntoTablature(*copy, context);
        return FinishCopy(copy, context);
    }
    CStemChunk* copy = CreateLike(context.transaction, target, voice, *this);
    for (size_t i = 0; copy && i < m_notes.size(); ++i)
        m_notes[i]->PasteInto(*copy, context);
    return FinishCopy(copy, context);
}

CStemChunk* CStemChunk::CreateLike(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice,
                                   const CDurationChunk& model)
{
    auto stem = std::make_unique<CStemChunk>(transaction.NewObjectId(), model.GetValue(), model.GetDots());
    stem->TakeAttributesOf(model, voice);
    if (const auto* chord = dynamic_cast<const CStemChunk*>(&model)) {
        stem->m_stemHeight = chord->m_stemHeight;
        stem->m_articulations = chord->m_articulations;
    } else if (model.IsStemDown()) {
        stem->m_stemHeight = -stem->m_stemHeight;
    }
    return transaction.Insert<COpStemIns>(event, std::move(stem));
}

bool CStemChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* item)
{
    if (const MarkSide side = item ? SideOfItem(*item) : MarkSide::None; side != MarkSide::None)
        return DeleteMarks(transaction, side);
    const CUndoGroup group(transaction, "Delete note");
    return transaction.Remove<COpStemDel>(*this);
}

bool CStemChunk::DeleteMarks(CUndoTransaction& transaction, MarkSide side)
{
    const CUndoGroup group(transaction, "Delete articulation");
    if (GetFermata() == side)
        ChangeFermata(transaction, MarkSide::None);
    CStemArticulations articulations = m_articulations;
    if (side == MarkSide::Above)
        articulations.ClearAbove();
    else
        articulations.ClearBelow();
    ReplaceArticulations(transaction, articulations);
    return true;
}

} // namespace notavio
