// Notes, chords and rests by click, and the changes that note tools make to what is there.

#include "editing/entry/note_entry.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "playback/midi_playback.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

namespace notavio {
namespace {

// The symbols that the note tools change each have their own class.
template <class Symbol>
Symbol* As(CChunk& chunk)
{
    return dynamic_cast<Symbol*>(&chunk);
}

TEntryChoice Choice(int durationCode, int step, int dots, bool flip, bool grace, bool hidden)
{
    return {durationCode, step, dots, flip, grace, hidden};
}

void SoundNote(CNoteChunk& note)
{
    if (CMidiPlayback* playback = GetMidiPlayback())
        playback->PlayPreviewNote(note.GetKey(), note.GetStem() ? note.GetStem()->GetLength(true) : kQuarterTicks,
                                  nullptr, false);
}

} // namespace

CNoteEntry CPagePosition::MakeNoteEntry()
{
    const CPaletteSet& palette = PaletteSet();
    TEntryTools tools{palette.GetModeFlags()};
    tools.rightBeam = palette.IsCurrent(Tool::RightBeam);
    tools.middleBeam = palette.IsCurrent(Tool::MiddleBeam);
    tools.leftBeam = palette.IsCurrent(Tool::LeftBeam);
    for (int shape = 0; shape < std::ssize(tools.headShapes); ++shape)
        tools.headShapes[shape] = palette.IsCurrent(ToolAfter(Tool::HeadShape0, shape));
    CNoteEntry entry(GetTransaction(), tools);
    entry.SetPreview(SoundNote);
    return entry;
}

void CPagePosition::FinishEntry(CNoteEntry& entry)
{
    // The beam tools take turns, so that clicks alternate between starting and joining a beam.
    if (const Tool next = entry.GetNextBeamTool(); next != Tool::None && !PaletteSet().IsSelected(next)) {
        constexpr auto quiet = static_cast<std::uint32_t>(EditMode::NoValueDialogs);
        PaletteSet().SetModeFlags(quiet, quiet);
        PaletteSet().SelectTool(static_cast<int>(next));
        PaletteSet().SetModeFlags(quiet, 0);
    }
}

void CPagePosition::SetCurrentTabNote(CChunk& symbol, bool fromClick)
{
    auto* note = dynamic_cast<CTabulatureNoteChunk*>(&symbol);
    if (!note)
        return;
    if (auto* previous = m_score.Find<CTabulatureNoteChunk>(m_tabNote))
        previous->SetEntryState(FretEntry::None);
    note->SetEntryState(fromClick ? FretEntry::Fresh : FretEntry::Continued);
    m_tabNote = note->GetId();
    m_view.StartFretEntry();
    m_view.update();
}

void CPagePosition::EndTabNoteEntry()
{
    if (auto* note = m_score.Find<CTabulatureNoteChunk>(m_tabNote))
        note->SetEntryState(FretEntry::None);
    m_tabNote = 0;
    m_view.StopFretEntry();
    m_view.update();
}

TMeasureHitResult CPagePosition::FindMeasure(int rowX, bool clamp)
{
    if (!GetRow())
        return {};
    const TMeasureHit hit = m_row->FindMeasureAt(rowX, clamp);
    return {hit.measure, hit.offset};
}

void CPagePosition::InsertNoteAt(int rowX, int durationCode, int step, int dots, bool flip, bool grace, bool hidden)
{
    const int offset = GetRow() ? CNoteEntry::NoteClickOffset(m_row->GetLineDistance(), grace) : 0;
    const TMeasureHitResult hit = FindMeasure(rowX - offset, false);
    CNoteEntry entry = MakeNoteEntry();
    if (!hit.measure) {
        // The group stays empty, as a click beside the staff records nothing.
        const CUndoGroup group(GetTransaction(), "Insert note");
        return;
    }
    entry.InsertNoteAt(*hit.measure, hit.x + offset, Choice(durationCode, step, dots, flip, grace, hidden));
    FinishEntry(entry);
}

void CPagePosition::AddNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool flip,
                                   bool hidden)
{
    CNoteEntry entry = MakeNoteEntry();
    entry.AddNoteToEvent(event, Choice(durationCode, step, dots, flip, false, hidden));
    FinishEntry(entry);
}

void CPagePosition::ApplyNoteToolToStem(CChunk& symbol, int durationCode, int step, int dots, bool flip, bool hidden)
{
    if (auto* stem = As<CStemChunk>(symbol)) {
        CNoteEntry entry = MakeNoteEntry();
        entry.ApplyNoteToolToStem(*stem, Choice(durationCode, step, dots, flip, false, hidden));
        FinishEntry(entry);
    }
}

void CPagePosition::AddNotehead(CChunk& symbol, int step)
{
    if (auto* stem = As<CStemChunk>(symbol))
        MakeNoteEntry().AddNotehead(*stem, step);
}

void CPagePosition::InsertRestAt(int rowX, int durationCode, int step, int dots, bool hidden, bool flip)
{
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (!hit.measure) {
        const CUndoGroup group(GetTransaction(), "Insert rest");
        return;
    }
    MakeNoteEntry().InsertRestAt(*hit.measure, hit.x, Choice(durationCode, step, dots, flip, false, hidden));
}

void CPagePosition::AddRestToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool hidden,
                                   bool flip)
{
    MakeNoteEntry().AddRestToEvent(event, Choice(durationCode, step, dots, flip, false, hidden));
}

void CPagePosition::ChangeRest(CChunk& symbol, int durationCode, int dots, bool hidden)
{
    if (auto* rest = As<CRestChunk>(symbol))
        MakeNoteEntry().ChangeRest(*rest, Choice(durationCode, 0, dots, false, false, hidden));
}

void CPagePosition::DeleteSymbol(CChunk& symbol, const CGraphicItem* item)
{
    SetHotItem(nullptr);
    CStaff* staff = nullptr;
    if (const CMeasure* measure = symbol.GetMeasure())
        staff = measure->GetStaff();
    symbol.Delete(GetTransaction(), item);
    if (staff)
        staff->RebuildSpanners();
}

void CPagePosition::ChangeDots(CChunk& symbol, int change)
{
    CDurationChunk* duration = As<CDurationChunk>(symbol);
    if (auto* note = As<CNoteChunk>(symbol))
        duration = note->GetStem();
    if (!duration)
        return;
    const CUndoGroup group(GetTransaction(), "Change number of dots");
    duration->ChangeDots(GetTransaction(), std::max(duration->GetDots() + change, 0));
}

void CPagePosition::SetAccidental(CChunk& symbol, int code)
{
    if (auto* note = As<CNoteChunk>(symbol)) {
        const CUndoGroup group(GetTransaction(), "Insert accidental");
        note->ChangeAccidental(GetTransaction(), TAccidental::FromCode(code));
    }
}

} // namespace notavio
