#include "editing/entry/note_entry.h"

#include "editing/entry/auto_layout.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/score/system.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <cmath>

namespace notavio {
namespace {

// The codes of the values that are drawn without a stem.
constexpr int kLastStemlessCode = 2;
// The stem that a note gets when it changes from a value without one.
constexpr int kChangedStemHeight = 0x700;
// Note heads are nine eighths of a line distance wide, grace heads half that.
constexpr int kHeadWidthEighths = 9;

constexpr int kOwnMiddleLine = OnStaff(kMiddleLine);

NoteValue ValueOf(int durationCode)
{
    return NoteValueOfCode(durationCode);
}

// Above the middle line a stem points down; the Flip Stem switch and a flip request each turn that round.
bool ChooseStemDown(const TEntryTools& tools, const TEntryChoice& choice)
{
    bool down = tools.Has(EditMode::InvertStem);
    if (choice.flip)
        down = !down;
    if (choice.step > kOwnMiddleLine)
        down = !down;
    return down;
}

} // namespace

int MeasureXToPosition(const CMeasure& measure, int x)
{
    const int width = std::max(measure.GetNoteAreaWidth(), 1);
    return static_cast<int>(std::trunc((x - measure.GetStartInset()) / static_cast<double>(width) * kMeasureSpan));
}

int CNoteEntry::NoteClickOffset(int lineDistance, bool grace)
{
    return kHeadWidthEighths * lineDistance / (grace ? 16 : 8);
}

CVerticalEventChunk* CNoteEntry::CreateEvent(CMeasure& measure, int x)
{
    const int position = std::max(MeasureXToPosition(measure, x), 1);
    if (!measure.IsVisible())
        measure.Show(m_transaction, true);
    if (measure.RepeatsLast())
        measure.MakeRepeatLast(m_transaction, false);
    if (measure.GetSystem()->GetMultiRestCount() > 0)
        measure.GetSystem()->InsertMultiRest(m_transaction, 0);
    return CVerticalEventChunk::Create(m_transaction, measure, position);
}

void CNoteEntry::InsertNoteAt(CMeasure& measure, int x, const TEntryChoice& choice)
{
    const CUndoGroup group(m_transaction, "Insert note");
    CVerticalEventChunk* event = CreateEvent(measure, x - NoteClickOffset(measure.GetLineDistance(), choice.grace));
    if (!event)
        return;
    if (choice.grace)
        event->ChangeGrace(m_transaction, true);
    AddNoteToEvent(*event, choice);
}

void CNoteEntry::AddNoteToEvent(CVerticalEventChunk& event, const TEntryChoice& choice)
{
    const int voice = event.GetFreeVoice();
    if (voice == kNoVoice)
        return;
    const bool down = ChooseStemDown(m_tools, choice);
    CMeasure& measure = *event.GetMeasure();
    {
        const CUndoGroup group(m_transaction, "Insert note");
        CStemChunk* stem = CStemChunk::Create(m_transaction, event, voice, ValueOf(choice.durationCode));
        if (!stem)
            return;
        stem->Hide(m_transaction, choice.hidden);
        AddNotehead(*stem, OnStaff(choice.step));
        stem->ChangeDots(m_transaction, choice.dots);
        if (event.IsGrace()) {
            const int half = CStemChunk::kDefaultHeight / 2;
            stem->ChangeStemHeight(m_transaction, down ? -half : half);
        } else if (down != stem->IsStemDown()) {
            stem->FlipStem(m_transaction, true);
        }
        stem->ChangeOrderKey(m_transaction, down ? voice : voice + kVoiceCount);
        measure.UpdateMeasure();
        ApplyBeamTools(*stem);
        FinishMeasure(measure, false);
    }
    measure.GetStaff()->RebuildSpanners();
}

void CNoteEntry::AddNotehead(CStemChunk& stem, int step)
{
    CNoteChunk* note = nullptr;
    {
        const CUndoGroup group(m_transaction, "Add notehead");
        note = CNoteChunk::Create(m_transaction, stem, OnStaff(step));
        if (!note)
            return;
        if (CBeamChunkData* beam = stem.GetBeam()) {
            const bool outer = stem.GetFirstNote() == note || stem.GetLastNote() == note;
            if (outer)
                beam->AutoPlace(m_transaction);
        }
        // Later shapes win over earlier ones.
        for (const int shape : {1, 3, 4, 2, 5})
            if (m_tools.headShapes[shape])
                note->ChangeHeadShape(m_transaction, static_cast<HeadShape>(shape));
        if (m_tools.Has(EditMode::AutoSpacing))
            SpaceBar(m_transaction, *stem.GetVerticalEvent()->GetMeasure()->GetSystem());
    }
    if (m_preview)
        m_preview(*note);
}

void CNoteEntry::ApplyNoteToolToStem(CStemChunk& stem, const TEntryChoice& choice)
{
    CMeasure& measure = *stem.GetVerticalEvent()->GetMeasure();
    if (choice.flip) {
        {
            const CUndoGroup group(m_transaction, "Flip selected stems");
            stem.FlipStem(m_transaction, true);
        }
        measure.GetStaff()->RebuildSpanners();
        return;
    }
    const int step = OnStaff(choice.step);
    if (stem.GetDurationCode() == choice.durationCode && !stem.FindNote(step)) {
        {
            const CUndoGroup group(m_transaction, "Add notehead");
            AddNotehead(stem, step);
            FinishMeasure(measure, false);
        }
        measure.GetStaff()->RebuildSpanners();
        return;
    }
    {
        const CUndoGroup group(m_transaction, "Change note");
        const int oldCode = stem.GetDurationCode();
        stem.ChangeDurationCode(m_transaction, ValueOf(choice.durationCode));
        stem.Hide(m_transaction, choice.hidden);
        stem.ChangeDots(m_transaction, choice.dots);
        if (oldCode <= kLastStemlessCode)
            stem.ChangeStemHeight(m_transaction, choice.durationCode > kLastStemlessCode ? kChangedStemHeight : 0);
        if (stem.IsBeamed())
            LeaveBeam(stem);
        if (oldCode <= kLastStemlessCode && choice.durationCode > kLastStemlessCode) {
            const bool down = choice.step > kOwnMiddleLine || (choice.step <= kOwnMiddleLine && choice.flip);
            if (down != stem.IsStemDown())
                stem.FlipStem(m_transaction, true);
        }
        measure.UpdateMeasure();
        ApplyBeamTools(stem);
        FinishMeasure(measure, false);
    }
    measure.GetStaff()->RebuildSpanners();
}

// The stems on either side keep beams of their own; the old one goes.
void CNoteEntry::LeaveBeam(CStemChunk& stem)
{
    CBeamChunkData* beam = stem.GetBeam();
    std::vector<CDurationChunk*> before;
    std::vector<CDurationChunk*> after;
    bool passed = false;
    for (CDurationChunk* member : beam->GetMembers()) {
        if (member == &stem)
            passed = true;
        else
            (passed ? after : before).push_back(member);
    }
    for (CDurationChunk* member : std::vector(beam->GetMembers()))
        beam->Deassociate(m_transaction, *member);
    for (const auto* side : {&before, &after}) {
        if (side->size() < 2)
            continue;
        CBeamChunkData* part = CBeamChunkData::Create(m_transaction, *stem.GetStaff());
        for (CDurationChunk* member : *side)
            part->Associate(m_transaction, *member);
        part->AutoPlace(m_transaction);
    }
    stem.GetStaff()->DetachLoneBeamMembers(m_transaction);
}

void CNoteEntry::ApplyBeamTools(CStemChunk& stem)
{
    if (m_tools.leftBeam) {
        stem.JoinPreviousBeam(m_transaction);
        m_nextBeamTool = Tool::RightBeam;
    } else if (m_tools.rightBeam) {
        stem.JoinNextBeam(m_transaction);
        m_nextBeamTool = Tool::LeftBeam;
    } else if (m_tools.middleBeam) {
        stem.JoinBothBeams(m_transaction);
    }
}

void CNoteEntry::FinishMeasure(CMeasure& measure, bool updateEvents)
{
    if (updateEvents)
        measure.UpdateMeasure();
    if (m_tools.Has(EditMode::AutoBeaming))
        BeamMeasure(m_transaction, measure);
    if (m_tools.Has(EditMode::AutoSpacing))
        SpaceBar(m_transaction, *measure.GetSystem());
}

CTabulatureNoteChunk* CNoteEntry::InsertTabNoteAt(CMeasure& measure, int x, const TEntryChoice& choice)
{
    const CUndoGroup group(m_transaction, "Insert note");
    CVerticalEventChunk* event = CreateEvent(measure, x - NoteClickOffset(measure.GetLineDistance(), false));
    return event ? AddTabNoteToEvent(*event, choice) : nullptr;
}

CTabulatureNoteChunk* CNoteEntry::AddTabNoteToEvent(CVerticalEventChunk& event, const TEntryChoice& choice)
{
    CMeasure& measure = *event.GetMeasure();
    CTabulatureNoteChunk* note = nullptr;
    {
        const CUndoGroup group(m_transaction, "Insert note");
        const int voice = choice.flip ? 1 : 0;
        auto* stem = dynamic_cast<CTabulatureStemChunk*>(event.GetMember(voice));
        if (!stem) {
            // Whatever else stands in that voice gives way.
            if (CDurationChunk* member = event.GetMember(voice))
                member->Delete(m_transaction);
            stem = CTabulatureStemChunk::Create(m_transaction, event, voice, ValueOf(choice.durationCode));
            if (!stem)
                return nullptr;
            stem->ChangeDots(m_transaction, choice.dots);
        }
        note = AddTabNotehead(*stem, choice.step);
        FinishMeasure(measure, false);
    }
    measure.GetStaff()->RebuildSpanners();
    return note;
}

CTabulatureNoteChunk* CNoteEntry::AddTabNotehead(CTabulatureStemChunk& stem, int step)
{
    CTabulatureNoteChunk* note = nullptr;
    {
        const CUndoGroup group(m_transaction, "Add notehead");
        note = CTabulatureNoteChunk::CreateAtPosition(m_transaction, stem, OnStaff(step));
        if (m_tools.Has(EditMode::AutoSpacing))
            SpaceBar(m_transaction, *stem.GetVerticalEvent()->GetMeasure()->GetSystem());
    }
    return note;
}

void CNoteEntry::ChangeTabStem(CTabulatureStemChunk& stem, int durationCode, int dots)
{
    CMeasure& measure = *stem.GetVerticalEvent()->GetMeasure();
    if (stem.GetDurationCode() != durationCode || stem.GetDots() != dots) {
        const CUndoGroup group(m_transaction, "Change note");
        stem.ChangeDurationCode(m_transaction, ValueOf(durationCode));
        stem.ChangeDots(m_transaction, dots);
        FinishMeasure(measure, false);
    }
    measure.GetStaff()->RebuildSpanners();
}

void CNoteEntry::InsertRestAt(CMeasure& measure, int x, const TEntryChoice& choice)
{
    const CUndoGroup group(m_transaction, "Insert rest");
    if (CVerticalEventChunk* event = CreateEvent(measure, x))
        AddRestToEvent(*event, choice);
}

void CNoteEntry::AddRestToEvent(CVerticalEventChunk& event, const TEntryChoice& choice)
{
    CMeasure& measure = *event.GetMeasure();
    int voice = event.GetFreeVoice();
    if (measure.IsTablature()) {
        voice = choice.flip ? 1 : 0;
        if (!event.IsVoiceFree(voice))
            return;
    }
    if (voice == kNoVoice)
        return;
    const CUndoGroup group(m_transaction, "Insert rest");
    CRestChunk* rest = CRestChunk::Create(m_transaction, event, voice, ValueOf(choice.durationCode));
    if (!rest)
        return;
    rest->ChangeDots(m_transaction, choice.dots);
    rest->Hide(m_transaction, choice.hidden);
    if (event.CountVoices() > 1)
        rest->ChangeBasePitch(m_transaction, OnStaff(choice.step));
    FinishMeasure(measure, !measure.IsTablature());
}

void CNoteEntry::ChangeRest(CRestChunk& rest, const TEntryChoice& choice)
{
    CMeasure& measure = *rest.GetVerticalEvent()->GetMeasure();
    const CUndoGroup group(m_transaction, "Change rest");
    rest.ChangeDurationCode(m_transaction, ValueOf(choice.durationCode));
    rest.ChangeDots(m_transaction, choice.dots);
    rest.Hide(m_transaction, choice.hidden);
    FinishMeasure(measure, true);
}

} // namespace notavio
