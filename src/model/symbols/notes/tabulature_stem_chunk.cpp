#include "model/symbols/notes/tabulature_chunks.h"

#include "model/drawing/score_draw_context.h"
#include "model/operations/note_operations.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/measure.h"
#include "model/score/paste_context.h"

namespace notavio {

namespace {

constexpr int kFirstVersionWithBeam = 579;
constexpr int kRhythmSteps = 5;

} // namespace

CTabulatureStemChunk::CTabulatureStemChunk(ObjectId id, NoteValue value, int dots)
    : CDurationChunk(id, tag::kTablatureStem, value, dots)
{
}

CTabulatureStemChunk::~CTabulatureStemChunk() = default;

CTabulatureStemChunk* CTabulatureStemChunk::Create(CUndoTransaction& transaction, CVerticalEventChunk& event, int voice,
                                                   NoteValue value, int dots)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (CDurationChunk* occupant = event.GetMember(voice)) {
        if (occupant->HoldsNotes())
            return dynamic_cast<CTabulatureStemChunk*>(occupant);
        occupant->Delete(transaction);
    }
    auto stem = std::make_unique<CTabulatureStemChunk>(transaction.NewObjectId(), value, dots);
    stem->SetVoiceRaw(voice);
    return transaction.Insert<COpStemIns>(event, std::move(stem));
}

CTabulatureStemChunk* CTabulatureStemChunk::CreateLike(CUndoTransaction& transaction, CVerticalEventChunk& event,
                                                       int voice, const CDurationChunk& model)
{
    if (voice >= kVoices && model.GetTag() != tag::kTablatureStem)
        return nullptr;
    auto stem = std::make_unique<CTabulatureStemChunk>(transaction.NewObjectId(), model.GetValue(), model.GetDots());
    stem->TakeAttributesOf(model, voice);
    return transaction.Insert<COpStemIns>(event, std::move(stem));
}

CTabulatureNoteChunk* CTabulatureStemChunk::FindNoteOnString(int string) const
{
    const auto found = std::ranges::find(m_notes, string, &CTabulatureNoteChunk::GetString);
    return found != m_notes.end() ? found->get() : nullptr;
}

std::optional<int> CTabulatureStemChunk::GetLowestFret() const
{
    std::optional<int> lowest;
    for (const auto& note : m_notes)
        if (note->GetFret() > 0)
            lowest = std::min(note->GetFret(), lowest.value_or(INT_MAX));
    return lowest;
}

void CTabulatureStemChunk::MergeFrom(CUndoTransaction& transaction, CTabulatureStemChunk& other)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    for (CTabulatureNoteChunk* note : PointersTo(other.m_notes))
        if (!HasNoteOnString(note->GetString()))
            note->ChangeStem(transaction, *this);
    if (other.GetValue() > GetValue())
        ChangeDurationCode(transaction, other.GetValue());
    if (!IsBeamed() && other.IsBeamed())
        other.GetBeam()->Associate(transaction, *this);
}

std::vector<CNoteBaseChunk*> CTabulatureStemChunk::GetNotes() const
{
    std::vector<CTabulatureNoteChunk*> notes = PointersTo(m_notes);
    std::ranges::stable_sort(notes, {}, &CTabulatureNoteChunk::GetString);
    return {notes.begin(), notes.end()};
}

bool CTabulatureStemChunk::IsGrace() const
{
    return GetOwner() && GetVerticalEvent()->IsGrace();
}

int CTabulatureStemChunk::GetRightExtent() const
{
    constexpr int kNumberReach = 3; // The numbers are centred on the event.
    return kNumberReach;
}

int CTabulatureStemChunk::GetHeadX(int lineSpacing) const
{
    return CDurationChunk::GetHeadX() + (IsStemDown() ? 0 : ResolveLineSpacing(lineSpacing) / 2);
}

int CTabulatureStemChunk::GetHighestPosition() const
{
    return OnStaff(GetMeasure() ? GetMeasure()->GetTopLine() : kTopLine);
}

int CTabulatureStemChunk::GetLowestPosition() const
{
    return OnStaff(GetMeasure() ? GetMeasure()->GetBottomLine() : kBottomLine);
}

CDurationChunk* CTabulatureStemChunk::CopyTo(CVerticalEventChunk& target, int voice, const TPasteContext& context) const
{
    if (target.IsOnTablatureStaff()) {
        CTabulatureStemChunk* copy = CreateLike(context.transaction, target, voice, *this);
        for (size_t i = 0; copy && i < m_notes.size(); ++i)
            m_notes[i]->PasteInto(*copy, context);
        return FinishCopy(copy, context);
    }
    CStemChunk* copy = CStemChunk::CreateLike(context.transaction, target, voice, *this);
    for (size_t i = 0; copy && i < m_notes.size(); ++i)
        m_notes[i]->PasteIntoStandard(*copy, context);
    return FinishCopy(copy, context);
}

bool CTabulatureStemChunk::Delete(CUndoTransaction& transaction, const CGraphicItem* item)
{
    const CUndoGroup group(transaction, "Delete note");
    CVerticalEventChunk* event = GetVerticalEvent();
    if (item && item == GetFirstGraphicItem() && event->CountVoices() == 1 && m_notes.size() == 1)
        return event->Delete(transaction);
    return transaction.Remove<COpStemDel>(*this);
}

void CTabulatureStemChunk::Select()
{
    CDurationChunk::Select();
    for (const auto& note : m_notes)
        note->Select();
}

void CTabulatureStemChunk::Deselect()
{
    CDurationChunk::Deselect();
    for (const auto& note : m_notes)
        note->Deselect();
}

bool CTabulatureStemChunk::RemoveIfEmpty()
{
    if (!m_notes.empty() || !GetOwner())
        return false;
    GetOwner()->RemoveChild(*this);
    return true;
}

CGraphicItem& CTabulatureStemChunk::CreateGraphicItems(CGraphicItemPool& pool, const TItemPlacement& at)
{
    if (IsFirstInBeam())
        GetBeam()->LayoutPieces();
    const int x = at.x + CDurationChunk::GetHeadX();
    const int halfWidth = HeadWidth(at.lineSpacing) / 2;
    const int edge = IsStemDown() ? GetBottom() : GetTop();
    const int outwards = IsStemDown() ? -kFinePerStep : kFinePerStep;
    CGraphicItem& item =
        pool.Add(*this, x - halfWidth, edge + outwards, x + halfWidth, edge + kRhythmSteps * outwards, x);
    for (const auto& note : m_notes)
        note->CreateGraphicItem(pool, at.lineSpacing, x);
    return item;
}

void CTabulatureStemChunk::Draw(CScoreDrawContext& context, const CGraphicItem& item, unsigned flags, bool all) const
{
    if (all)
        for (const auto& note : m_notes)
            if (const CGraphicItem* noteItem = note->GetFirstGraphicItem())
                noteItem->Draw(context, flags);
    if (const auto rhythmFlags = TablatureRhythmFlags(context, flags)) {
        const CSymbolStyle style(context, *rhythmFlags, GetVoice());
        const NoteValue flagged = HasBeamInPlaceOfFlags() ? NoteValue::Quarter : GetValue();
        context.DrawTabRhythm(item.value, DurationCode(flagged), GetDots(), !IsStemDown());
    }
}

bool CTabulatureStemChunk::MatchesFilter(const CGraphicItem&, const TEditFilter& filter) const
{
    const bool noteTool = filter.UsesToolIn(Tool::NoteDoubleWhole, Tool::Note128th);
    const bool dotTool = filter.UsesTool(Tool::Dot, Tool::DoubleDot);
    const bool addsToChord = dotTool || filter.UsesTool(Tool::Cluster, Tool::Legato, Tool::Septuplet) ||
                             filter.UsesToolIn(Tool::Duplet, Tool::DecrescendoText);
    return filter.forced || (filter.IsIn(EditMode::Insert) && (noteTool || (addsToChord && GetDots() < kMaxDots))) ||
           filter.Deletes(noteTool || (dotTool && GetDots() > 0)) || filter.IsIn(EditMode::Select);
}

std::vector<Tool> CTabulatureStemChunk::GetExtraToolIds() const
{
    return IsBeamed() ? std::vector{GetBeamTool()} : std::vector<Tool>{};
}

void CTabulatureStemChunk::ListChildren(ObjectList& children) const
{
    for (const auto& note : m_notes)
        children.push_back(note.get());
}

bool CTabulatureStemChunk::CanAdopt(const CScoreObject& child) const
{
    return child.GetTag() == tag::kTablatureNote;
}

void CTabulatureStemChunk::Adopt(std::unique_ptr<CScoreObject> child)
{
    InsertById(m_notes, Downcast<CTabulatureNoteChunk>(std::move(child)));
}

std::unique_ptr<CScoreObject> CTabulatureStemChunk::Release(CScoreObject& child)
{
    return TakeFrom(m_notes, child);
}

void CTabulatureStemChunk::Read(CENFReadStream& stream)
{
    CDurationChunk::Read(stream);
    stream.ReadChildren(*this, m_notes);
    // The beam names its stems itself.
    if (stream.GetVersion() >= kFirstVersionWithBeam)
        stream.ReadIdList();
}

void CTabulatureStemChunk::WriteBody(CENFWriteStream& stream) const
{
    CDurationChunk::WriteBody(stream);
    stream.WriteLinks(m_notes);
    stream.WriteLinks(IsBeamed() ? std::vector{GetBeam()} : std::vector<CBeamChunkData*>{});
}

} // namespace notavio
