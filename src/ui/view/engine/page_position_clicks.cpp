// What a click does in Insert and in Delete-by-group mode, by the current tool and the kind of symbol under it.

#include "editing/entry/auto_layout.h"
#include "editing/entry/note_entry.h"
#include "model/drawing/insert_preview.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/kind_tags.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_articulations.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/simple_measure_chunk.h"
#include "model/symbols/spanners/tremolo_chunk.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/expression_command.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"
#include "ui/view/properties_command.h"
#include "ui/view/structure_commands.h"

namespace notavio {
namespace {

// Notes may be entered up to this many steps beyond the outer lines of a staff, on tablature only on the strings.
constexpr int kNoteReach = 11;

struct TArticulationTool {
    Tool tool;
    Articulation articulation;
};
constexpr TArticulationTool kArticulationTools[]{
    {Tool::Staccato, Articulation::Staccato}, {Tool::Tenuto, Articulation::Tenuto},
    {Tool::Accent, Articulation::Accent},     {Tool::SoftAccent, Articulation::SoftAccent},
    {Tool::Mordent, Articulation::Mordent},   {Tool::InvertedMordent, Articulation::InvertedMordent},
    {Tool::Tremolo1, Articulation::Tremolo1}, {Tool::Tremolo2, Articulation::Tremolo2},
    {Tool::Tremolo3, Articulation::Tremolo3}, {Tool::Tremolo4, Articulation::Tremolo4},
    {Tool::Sforzato, Articulation::Sforzato}, {Tool::Sforzando, Articulation::Sforzando},
    {Tool::Turn, Articulation::Turn},         {Tool::DownBow, Articulation::DownBow},
    {Tool::UpBow, Articulation::UpBow},
};

struct TAccidentalTool {
    Tool tool;
    int code;
};
constexpr TAccidentalTool kAccidentalTools[]{
    {Tool::Sharp, 0x80}, {Tool::DoubleSharp, 0xC0}, {Tool::Flat, 0x20}, {Tool::DoubleFlat, 0x30}, {Tool::Natural, 0x08},
};
constexpr int kParenthesesCode = 0x04;

const TArticulationTool* FindArticulation(Tool tool)
{
    for (const TArticulationTool& entry : kArticulationTools)
        if (entry.tool == tool)
            return &entry;
    return nullptr;
}

// The tools that insert a symbol of their own, which the same tool in Delete mode takes away again.
bool DeletesOwnSymbol(Tool tool)
{
    using enum Tool;
    const auto in = [tool](Tool first, Tool last) { return IsToolIn(tool, first, last); };
    return in(DynamicPPP, DynamicFFF) || tool == Fortepiano || in(DynamicPPPP, DynamicFFFF) ||
           in(Lento, MetronomeMark) || tool == Decelerando || tool == PedalDown || tool == PedalUp || tool == Breath ||
           in(Rehearsal0, Rehearsal9) || tool == Legato || in(CrescendoHairpin, DecrescendoText) ||
           in(OttavaAlta, OttavaBassa) || in(DaCapoAlCoda, Segno) || in(DalSegnoAlFine, ToCoda) ||
           in(DaCapo, DalSegno) || in(CommonTime, Time6_8) || tool == CustomTime || in(KeyC, KeyCFlat) ||
           in(TrebleClef, BassClefOctaveDown) || in(Duplet, CustomTuplet) || tool == Septuplet || tool == Trill ||
           tool == Arpeggio || tool == Text || tool == PedalLine || tool == PedalLineWithText || tool == ATempo ||
           in(Sforzato, Sforzando);
}

} // namespace

void CPagePosition::SetArticulation(CChunk& symbol, Tool tool, bool above)
{
    const TArticulationTool* entry = FindArticulation(tool);
    auto* stem = dynamic_cast<CStemChunk*>(&symbol);
    if (entry && stem)
        stem->ChangeArticulation(GetTransaction(), entry->articulation, above);
}

// Takes the tool's mark off the stem; false when the stem has none.
bool CPagePosition::DeleteArticulation(CChunk& symbol, Tool tool)
{
    auto* stem = dynamic_cast<CStemChunk*>(&symbol);
    if (!stem || !stem->GetArticulations().HasMarkOf(tool))
        return false;
    CStemArticulations marks = stem->GetArticulations();
    switch (tool) {
    case Tool::Staccato: marks.staccato = MarkSide::None; break;
    case Tool::Tenuto: marks.tenuto = MarkSide::None; break;
    case Tool::Accent: marks.accent = MarkSide::None; break;
    case Tool::SoftAccent: marks.softAccent = MarkSide::None; break;
    case Tool::Turn: marks.turn = MarkSide::None; break;
    case Tool::Mordent: marks.mordent = MarkSide::None; break;
    case Tool::InvertedMordent: marks.invertedMordent = MarkSide::None; break;
    case Tool::DownBow:
    case Tool::UpBow: marks.bowing = Bowing::None; break;
    case Tool::Sforzato:
    case Tool::Sforzando: marks.suddenAccent = SuddenAccent::None; break;
    default: marks.tremoloStrokes = 0; break;
    }
    const CUndoGroup group(GetTransaction(),
                           IsToolIn(tool, Tool::Tremolo1, Tool::Tremolo4) ? "Delete tremolo" : "Delete articulation");
    stem->ReplaceArticulations(GetTransaction(), marks);
    return true;
}

void CPagePosition::SetTremolo(CChunk& symbol, int strokes)
{
    auto* stem = dynamic_cast<CStemChunk*>(&symbol);
    if (!stem)
        return;
    CUndoTransaction& transaction = GetTransaction();
    if (CLongChunkData* tremolo = stem->GetTremolo()) {
        const CUndoGroup group(transaction, "Insert tremolo");
        tremolo->ChangeProperty(transaction, CLongTremoloChunkData::kBarCountProperty, strokes);
        return;
    }
    auto* partner = dynamic_cast<CStemChunk*>(stem->GetNextInVoice());
    if (!partner)
        return;
    const CUndoGroup group(transaction, "Insert tremolo");
    // The strokes take the place of beams.
    for (CStemChunk* member : {stem, partner})
        if (CBeamChunkData* beam = member->GetBeam())
            beam->Deassociate(transaction, *member);
    stem->GetStaff()->DetachLoneBeamMembers(transaction);
    CLongTremoloChunkData::Create(transaction, *stem, *partner, strokes);
    CMeasure& measure = *stem->GetVerticalEvent()->GetMeasure();
    measure.UpdateMeasure();
    if (PaletteSet().HasMode(EditMode::AutoSpacing))
        SpaceBar(transaction, *measure.GetSystem());
}

void CPagePosition::SetFermata(CChunk& symbol, bool above)
{
    auto* duration = dynamic_cast<CDurationChunk*>(&symbol);
    if (auto* note = dynamic_cast<CNoteChunk*>(&symbol))
        duration = note->GetStem();
    if (!duration)
        return;
    const CUndoGroup group(GetTransaction(), "Insert fermata");
    duration->ChangeFermata(GetTransaction(), above ? MarkSide::Above : MarkSide::Below);
}

void CPagePosition::InsertClick(const ScorePoint& point, bool leftButton)
{
    if (!EnsureResolved() || !GetRow())
        return;
    const CPaletteSet& palette = PaletteSet();
    const Tool tool = palette.GetCurrentTool();
    const bool hidden = palette.HasMode(EditMode::HiddenSymbols);
    const bool flip = !leftButton;
    m_context->SelectStaff(m_row);
    const int rowX = m_context->DeviceToX(point.deviceX);
    const int step = m_context->YToStaffStep(point.deviceY, false, static_cast<int>(StaffSelector::Own));
    const int position = m_context->YToPosition(point.deviceY, true, ToFine(static_cast<int>(StaffSelector::Own)));
    const int dots = palette.IsCurrent(Tool::DoubleDot) ? 2 : palette.IsCurrent(Tool::Dot) ? 1 : 0;

    // The symbol under the pointer counts only when the current tool may touch it.
    CGraphicItem* item = GetHotItem();
    CChunk* hot = item ? item->GetOwner() : nullptr;
    TEditFilter filter = GetEditFilter();
    filter.modes &= kEditModeField;
    if (hot && !hot->MatchesFilter(*item, filter))
        hot = nullptr;
    const KindTag kind = hot ? hot->GetTag() : tag::kAny;
    const bool tablature = m_row->IsTablature();

    // Alternative endings: the start asks for its numbers, then the end is the tool for the next click. The tool was
    // taken before, so the end does not act on the click that chose it.
    if (item && item->GetOwner() && item->GetOwner()->GetTag() == tag::kBarline &&
        (tool == Tool::EndingStart || tool == Tool::EndingEnd)) {
        auto& barline = static_cast<CBarlineChunk&>(*item->GetOwner());
        if (tool == Tool::EndingStart) {
            EditEndingNumbers(m_view, barline);
        } else {
            const CUndoGroup group(GetTransaction(), "Insert alt repeat");
            barline.SetAltRepeatEnd(GetTransaction(), true);
        }
        constexpr auto quiet = static_cast<std::uint32_t>(EditMode::NoValueDialogs);
        PaletteSet().SetModeFlags(quiet, quiet);
        PaletteSet().SelectTool(static_cast<int>(tool == Tool::EndingStart ? Tool::EndingEnd : Tool::EndingStart));
        PaletteSet().SetModeFlags(quiet, 0);
        return;
    }
    if (tool == Tool::Expression) {
        if (auto* expression = dynamic_cast<CExpressionChunk*>(hot))
            ChangeExpression(m_view, *expression);
        else if (const TMeasureHitResult hit = FindMeasure(rowX, true); hit.measure)
            InsertExpression(m_view, *hit.measure, MeasureXToPosition(*hit.measure, hit.x));
        return;
    }
    if (tool == Tool::Text && leftButton && !m_row->IsOssia()) {
        if (hot && kind == tag::kText)
            BeginTextEdit(*hot);
        else
            BeginTextEntry(point);
        return;
    }
    if (tool == Tool::Lyric && hot) {
        CVerticalEventChunk* event = dynamic_cast<CVerticalEventChunk*>(hot);
        if (auto* duration = dynamic_cast<CDurationChunk*>(hot))
            event = duration->GetVerticalEvent();
        if (auto* note = dynamic_cast<CNoteChunk*>(hot); note && note->GetStem())
            event = note->GetStem()->GetVerticalEvent();
        if (event)
            BeginLyricEdit(*event, 0);
        return;
    }
    if (tool == Tool::MetronomeMark) {
        InsertMetronomeMark(rowX, hidden);
        return;
    }
    // The tools of spanners start a band over the notes that they are to span.
    const bool rangeTool = tool == Tool::Legato || IsToolIn(tool, Tool::CrescendoHairpin, Tool::DecrescendoText) ||
                           tool == Tool::Ritenuto || tool == Tool::Accelerando || tool == Tool::Decelerando ||
                           IsToolIn(tool, Tool::OttavaAlta, Tool::OttavaBassa) || tool == Tool::Trill ||
                           IsToolIn(tool, Tool::Duplet, Tool::CustomTuplet) || tool == Tool::Septuplet ||
                           tool == Tool::Arpeggio || tool == Tool::PedalLineWithText ||
                           (tool == Tool::PedalLine && !hot);
    if (rangeTool && leftButton) {
        StartBand(point, TrackMode::SpannerRange);
        return;
    }
    // A barline tool changes the barline under the pointer, whatever the filter says.
    constexpr unsigned kRepeatFormItem = 0x8;
    if (IsToolIn(tool, Tool::Barline, Tool::DoubleRepeat) && item && item->GetOwner() &&
        item->GetOwner()->GetTag() == tag::kBarline)
        ChangeBarline(*item->GetOwner(), tool, (item->flags & kRepeatFormItem) != 0);
    if (IsToolIn(tool, Tool::NoteDoubleWhole, Tool::Note128th)) {
        const int code = static_cast<int>(tool) - static_cast<int>(Tool::NoteDoubleWhole) + 1;
        const int noteStep = m_preview->IsVisible() ? m_preview->GetLastStep() : step;
        const int reach = tablature ? 0 : kNoteReach;
        const int line = LineOf(noteStep);
        if (line >= m_row->GetBottomStep() - reach && line <= m_row->GetTopStep() + reach) {
            HideInsertPreview();
            const TEntryChoice choice{code, noteStep, dots, flip, false, hidden};
            if (kind == tag::kVerticalEvent && !tablature) {
                AddNoteToEvent(*static_cast<CVerticalEventChunk*>(hot), code, noteStep, dots, flip, hidden);
            } else if (kind == tag::kVerticalEvent) {
                CNoteEntry entry = MakeNoteEntry();
                if (CChunk* note = entry.AddTabNoteToEvent(*static_cast<CVerticalEventChunk*>(hot), choice))
                    SetCurrentTabNote(*note, true);
            } else if (kind == tag::kStem) {
                ApplyNoteToolToStem(*hot, code, noteStep, dots, flip, hidden);
            } else if (kind == tag::kTablatureStem) {
                MakeNoteEntry().ChangeTabStem(static_cast<CTabulatureStemChunk&>(*hot), code, dots);
            } else if (kind == tag::kTablatureNote) {
                SetCurrentTabNote(*hot, true);
            } else if (!hot && tablature) {
                const TMeasureHitResult hit = FindMeasure(rowX, false);
                CNoteEntry entry = MakeNoteEntry();
                if (hit.measure)
                    if (CChunk* note = entry.InsertTabNoteAt(*hit.measure, hit.x, choice))
                        SetCurrentTabNote(*note, true);
            } else if (!hot) {
                InsertNoteAt(rowX, code, noteStep, dots, flip, palette.IsCurrent(Tool::GraceNote), hidden);
            }
            if (CPart* part = GetPageOwner())
                part->UnhighlightAll();
        }
    }
    if (IsToolIn(tool, Tool::RestDoubleWhole, Tool::Rest128th)) {
        const int code = static_cast<int>(tool) - static_cast<int>(Tool::RestDoubleWhole) + 1;
        if (kind == tag::kVerticalEvent)
            AddRestToEvent(*static_cast<CVerticalEventChunk*>(hot), code, step, dots, hidden, flip);
        else if (kind == tag::kRest)
            ChangeRest(*hot, code, dots, hidden);
        else if (!hot)
            InsertRestAt(rowX, code, step, dots, hidden, flip);
    }
    if (palette.IsCurrent(Tool::Cluster) && kind == tag::kStem)
        AddNotehead(*hot, m_context->YToStaffStep(point.deviceY, true, static_cast<int>(StaffSelector::Own)));
    if (kind == tag::kStem && FindArticulation(tool) && !IsToolIn(tool, Tool::Sforzato, Tool::Sforzando))
        SetArticulation(*hot, tool, LineOf(position / kFinePerStep) > kMiddleLine);
    if (kind == tag::kStem && IsToolIn(tool, Tool::Sforzato, Tool::Sforzando))
        SetArticulation(*hot, tool, LineOf(position / kFinePerStep) > kMiddleLine);
    if (kind == tag::kStem && IsToolIn(tool, Tool::LongTremolo1, Tool::LongTremolo4))
        SetTremolo(*hot, static_cast<int>(tool) - static_cast<int>(Tool::LongTremolo1) + 1);
    if (tool == Tool::Fermata && hot)
        SetFermata(*hot, LineOf(position / kFinePerStep) > kMiddleLine);
    const bool durationTool = IsToolIn(tool, Tool::NoteDoubleWhole, Tool::Note128th) ||
                              IsToolIn(tool, Tool::RestDoubleWhole, Tool::Rest128th);
    if (!durationTool && hot && (palette.IsCurrent(Tool::Dot) || palette.IsCurrent(Tool::DoubleDot)))
        ChangeDots(*hot, palette.IsCurrent(Tool::DoubleDot) ? 2 : 1);
    if (kind == tag::kNote) {
        for (const TAccidentalTool& entry : kAccidentalTools)
            if (tool == entry.tool)
                SetAccidental(*hot, entry.code | (palette.IsCurrent(Tool::Parenthesis) ? kParenthesesCode : 0));
    }

    if (hot && tool == Tool::PedalLine)
        AddPedalChange(*hot, rowX);
    if (hot && tool == Tool::Tie && kind == tag::kNote) {
        auto& note = static_cast<CNoteChunk&>(*hot);
        // Below for notes on or under the middle line; a right click turns that round.
        const bool below = (LineOf(note.GetPitch()) <= kMiddleLine) != flip;
        SetHotItem(nullptr);
        note.TieToNext(GetTransaction(), hidden, below);
    }
    if (hot && tool == Tool::MultipleTie && kind == tag::kStem) {
        SetHotItem(nullptr);
        static_cast<CStemChunk&>(*hot).TieAll(GetTransaction(), flip);
    }
    if (hot && tool == Tool::Glissando && kind == tag::kNote) {
        SetHotItem(nullptr);
        static_cast<CNoteChunk&>(*hot).InsertGlissando(GetTransaction());
    }
    const int markPosition = m_context->YToPosition(point.deviceY, false, ToFine(static_cast<int>(StaffSelector::Own)));
    InsertSimpleSymbol(tool, rowX, markPosition, hidden, hot);
    if (IsToolIn(tool, Tool::TrebleClef, Tool::BassClefOctaveDown))
        InsertClef(rowX, tool, hidden, hot, item);
    if (IsToolIn(tool, Tool::CommonTime, Tool::Time6_8))
        SetTimeSignature(rowX, tool, 0, 0, hidden);
    if (tool == Tool::CustomTime)
        SetTimeSignature(rowX, tool, palette.GetCustomValuesConst().numerator,
                         palette.GetCustomValuesConst().denominator, hidden);
    if (IsToolIn(tool, Tool::KeyC, Tool::KeyCFlat))
        SetKeySignature(rowX, tool, hidden);
    const bool jump = IsToolIn(tool, Tool::DaCapo, Tool::DalSegno) || IsToolIn(tool, Tool::DaCapoAlCoda, Tool::Segno) ||
                      IsToolIn(tool, Tool::DalSegnoAlFine, Tool::ToCoda);
    if (jump && hot && kind == tag::kBarline)
        InsertJump(*hot, tool, hidden);
    const int line = LineOf(step);
    const bool onStaff = line >= m_row->GetBottomStep() && line <= m_row->GetTopStep();
    if (tool == Tool::RepeatLastMeasure && onStaff)
        SetRepeatLastMeasure(rowX);
    if (tool == Tool::MultiMeasureRest && onStaff)
        InsertMultiRest(rowX, palette.GetCustomValuesConst().restCount);
    if (tool == Tool::None && palette.HasMode(EditMode::HiddenSymbols) && hot) {
        // A note is hidden and shown with its stem.
        CChunk* symbol = hot;
        if (auto* note = dynamic_cast<CNoteChunk*>(hot); note && note->GetStem())
            symbol = note->GetStem();
        const CUndoGroup group(GetTransaction(), "Change chunk visibility");
        symbol->Hide(GetTransaction(), !symbol->IsHidden());
    }
}

void CPagePosition::ChangeVoiceClick(const ScorePoint& point)
{
    HitTest(point, false);
    CGraphicItem* item = GetHotItem();
    CChunk* symbol = item ? item->GetOwner() : nullptr;
    TEditFilter filter = GetEditFilter();
    filter.modes &= kEditModeField;
    if (!symbol || m_display.printPreview || !symbol->MatchesFilter(*item, filter))
        return;
    if (auto* note = dynamic_cast<CNoteChunk*>(symbol); note && note->GetStem())
        symbol = note->GetStem();
    const CUndoGroup group(GetTransaction(), "Change voice");
    symbol->SetVoice(GetTransaction(), m_currentVoice - 1);
    if (auto* duration = dynamic_cast<CDurationChunk*>(symbol))
        duration->GetVerticalEvent()->GetMeasure()->UpdateMeasure();
}

bool CPagePosition::PropertiesClick(const ScorePoint& point)
{
    HitTest(point, false);
    CChunk* symbol = GetHotSymbol();
    if (!symbol || !HasPropertiesDialog(*symbol))
        return false;
    SetHotItem(nullptr);
    return EditSymbolProperties(m_view, *symbol);
}

void CPagePosition::DeleteClick(const ScorePoint& point)
{
    if (!EnsureResolved() || !GetRow())
        return;
    const CPaletteSet& palette = PaletteSet();
    const Tool tool = palette.GetCurrentTool();
    m_context->SelectStaff(m_row);
    const int rowX = m_context->DeviceToX(point.deviceX);
    const int step = m_context->YToStaffStep(point.deviceY, false, static_cast<int>(StaffSelector::Own));

    CGraphicItem* item = GetHotItem();
    CChunk* hot = item ? item->GetOwner() : nullptr;
    TEditFilter filter = GetEditFilter();
    filter.modes &= kEditModeField;
    if (hot && !hot->MatchesFilter(*item, filter))
        hot = nullptr;
    if (hot) {
        const KindTag kind = hot->GetTag();
        const bool noteTool = IsToolIn(tool, Tool::NoteDoubleWhole, Tool::Note128th) || tool == Tool::None;
        const bool restTool = IsToolIn(tool, Tool::RestDoubleWhole, Tool::Rest128th) || tool == Tool::None;
        const bool accidentalTool = IsToolIn(tool, Tool::Sharp, Tool::Natural);
        if (accidentalTool && kind == tag::kNote) {
            SetAccidental(*hot, 0);
        } else if (noteTool && (kind == tag::kStem || kind == tag::kTablatureStem || kind == tag::kTablatureNote)) {
            // With no tool, a click on the marks of a stem takes only those.
            DeleteSymbol(*hot, tool == Tool::None ? item : nullptr);
        } else if (restTool && kind == tag::kRest) {
            DeleteSymbol(*hot, tool == Tool::None ? item : nullptr);
        } else if (tool == Tool::Cluster && (kind == tag::kNote || kind == tag::kTablatureNote)) {
            DeleteSymbol(*hot);
        } else if (kind == tag::kStem && FindArticulation(tool)) {
            DeleteArticulation(*hot, tool);
        } else if (kind == tag::kStem && IsToolIn(tool, Tool::LongTremolo1, Tool::LongTremolo4)) {
            if (CLongChunkData* tremolo = static_cast<CStemChunk*>(hot)->GetTremolo()) {
                const CUndoGroup group(GetTransaction(), "Delete tremolo");
                tremolo->Delete(GetTransaction());
            }
        } else if (tool == Tool::Fermata) {
            const CUndoGroup group(GetTransaction(), "Delete fermata");
            if (auto* duration = dynamic_cast<CDurationChunk*>(hot))
                duration->ChangeFermata(GetTransaction(), MarkSide::None);
        } else if (tool == Tool::Tie && kind == tag::kNote) {
            const CUndoGroup group(GetTransaction(), "Delete tie");
            static_cast<CNoteChunk*>(hot)->DeleteOutgoingTie(GetTransaction());
        } else if (tool == Tool::Glissando && kind == tag::kNote) {
            const CUndoGroup group(GetTransaction(), "Delete glissando");
            static_cast<CNoteChunk*>(hot)->DeleteOutgoingGlissando(GetTransaction());
        } else if (tool == Tool::MultipleTie && kind == tag::kStem) {
            const CUndoGroup group(GetTransaction(), "Delete multiple tie");
            static_cast<CStemChunk*>(hot)->UntieAll(GetTransaction());
        } else if ((tool == Tool::EndingStart || tool == Tool::EndingEnd) && kind == tag::kBarline) {
            auto& barline = static_cast<CBarlineChunk&>(*hot);
            const CUndoGroup group(GetTransaction(), "Remove alt repeat");
            if (tool == Tool::EndingStart) {
                CBarlineChunk* close = barline.FindEndingClose();
                barline.SetAltRepeatNum(GetTransaction(), 0);
                if (close)
                    close->SetAltRepeatEnd(GetTransaction(), false);
            } else {
                barline.SetAltRepeatEnd(GetTransaction(), false);
            }
            SetHotItem(nullptr);
        } else if (tool == Tool::Dot || tool == Tool::DoubleDot) {
            ChangeDots(*hot, tool == Tool::DoubleDot ? -2 : -1);
        } else if (kind == tag::kGuitarChord) {
            DeleteSymbol(*hot);
        } else if (kind == tag::kBarline && (IsToolIn(tool, Tool::Barline, Tool::DoubleRepeat) || tool == Tool::None)) {
            DeleteSymbol(*hot);
        } else if (tool == Tool::None || DeletesOwnSymbol(tool)) {
            DeleteSymbol(*hot);
        }
    } else {
        if (tool == Tool::RepeatLastMeasure || tool == Tool::None)
            DeleteRepeatLastMeasure(rowX, step);
        if (tool == Tool::MultiMeasureRest || tool == Tool::None)
            DeleteMultiRest(rowX, step);
    }
}

} // namespace notavio
