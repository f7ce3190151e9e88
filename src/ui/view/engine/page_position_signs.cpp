// Signs that stand in a measure or on a bar: marks with a height of their own, clefs, key and time signatures, jumps,
// the repeat-last-measure sign and multi-measure rests.

#include "editing/entry/note_entry.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/jump_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/simple_measure_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "model/symbols/time_signature_chunk.h"
#include "ui/dialogs/tempo_dlg.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"

namespace notavio {
namespace {

struct TSimpleSymbolTool {
    Tool tool;
    KindTag tag;
    int kind;
    const char* title;
};

constexpr TSimpleSymbolTool kSimpleSymbols[]{
    {Tool::DynamicPPP, tag::kDynamics, 3, "Insert 'ppp' dynamics"},
    {Tool::DynamicPP, tag::kDynamics, 4, "Insert 'pp' dynamics"},
    {Tool::DynamicP, tag::kDynamics, 5, "Insert 'p' dynamics"},
    {Tool::DynamicMP, tag::kDynamics, 6, "Insert 'mp' dynamics"},
    {Tool::DynamicMF, tag::kDynamics, 7, "Insert 'mf' dynamics"},
    {Tool::DynamicF, tag::kDynamics, 8, "Insert 'f' dynamics"},
    {Tool::DynamicFF, tag::kDynamics, 9, "Insert 'ff' dynamics"},
    {Tool::DynamicFFF, tag::kDynamics, 10, "Insert 'fff' dynamics"},
    {Tool::DynamicPPPP, tag::kDynamics, 13, "Insert 'pppp' dynamics"},
    {Tool::DynamicFFFF, tag::kDynamics, 14, "Insert 'ffff' dynamics"},
    {Tool::Fortepiano, tag::kDynamics, 15, "Insert 'fp' dynamics"},
    {Tool::Lento, tag::kTempoSymbol, 1, "Insert 'Lento' tempo"},
    {Tool::Largo, tag::kTempoSymbol, 2, "Insert 'Largo' tempo"},
    {Tool::Adagio, tag::kTempoSymbol, 3, "Insert 'Adagio' tempo"},
    {Tool::Andante, tag::kTempoSymbol, 4, "Insert 'Andante' tempo"},
    {Tool::Allegro, tag::kTempoSymbol, 5, "Insert 'Allegro' tempo"},
    {Tool::Allegretto, tag::kTempoSymbol, 6, "Insert 'Allegretto' tempo"},
    {Tool::Presto, tag::kTempoSymbol, 7, "Insert 'Presto' tempo"},
    {Tool::Prestissimo, tag::kTempoSymbol, 8, "Insert 'Prestissimo' tempo"},
    {Tool::ATempo, tag::kTempoSymbol, 9, "Insert 'a tempo' tempo"},
    {Tool::PedalDown, tag::kPedal, 1, "Insert pedal down 'Ped' mark"},
    {Tool::PedalUp, tag::kPedal, 0, "Insert pedal down '*' mark"},
    {Tool::Breath, tag::kBreath, 0, "Insert breath mark"},
};

struct TTimeTool {
    Tool tool;
    int numerator;
    int denominator;
};
constexpr TTimeTool kTimeTools[]{
    {Tool::CommonTime, 4, 0}, {Tool::CutTime, 2, 0}, {Tool::Time2_2, 2, 2}, {Tool::Time2_4, 2, 4},
    {Tool::Time3_4, 3, 4},    {Tool::Time4_4, 4, 4}, {Tool::Time3_8, 3, 8}, {Tool::Time6_8, 6, 8},
};

struct TJumpTool {
    Tool tool;
    JumpKind kind;
};
constexpr TJumpTool kJumpTools[]{
    {Tool::DaCapoAlCoda, JumpKind::DaCapoAlCoda},
    {Tool::DalSegnoAlCoda, JumpKind::DalSegnoAlCoda},
    {Tool::DaCapoAlFine, JumpKind::DaCapoAlFine},
    {Tool::DaCapoAlSegno, JumpKind::DaCapoAlSegno},
    {Tool::Fine, JumpKind::Fine},
    {Tool::Segno, JumpKind::Segno},
    {Tool::DalSegnoAlFine, JumpKind::DalSegnoAlFine},
    {Tool::Coda, JumpKind::Coda},
    {Tool::ToCoda, JumpKind::ToCoda},
    {Tool::DaCapo, JumpKind::DaCapo},
    {Tool::DalSegno, JumpKind::DalSegno},
};

std::optional<TSimpleSymbolTool> FindSimpleSymbol(Tool tool)
{
    if (IsToolIn(tool, Tool::Rehearsal0, Tool::Rehearsal9))
        return TSimpleSymbolTool{tool, tag::kRehearsal, static_cast<int>(tool) - static_cast<int>(Tool::Rehearsal0),
                                 "Insert rehearsal number"};
    for (const TSimpleSymbolTool& entry : kSimpleSymbols)
        if (entry.tool == tool)
            return entry;
    return std::nullopt;
}

// A staff step without its staff, and within the lines of the measure or one step below them.
bool IsOnLines(const CMeasure& measure, int step)
{
    const int line = LineOf(step);
    const int lowest = measure.GetBottomLine();
    return line >= lowest - 1 && line <= lowest + 2 * measure.GetLineCount() - 1;
}

} // namespace

void CPagePosition::InsertSimpleSymbol(Tool tool, int rowX, int position, bool hidden, CChunk* hot)
{
    const std::optional<TSimpleSymbolTool> entry = FindSimpleSymbol(tool);
    if (!entry)
        return;
    const CUndoGroup group(GetTransaction(), entry->title);
    CMeasure* measure = nullptr;
    int x = 0;
    int height = position;
    if (auto* replaced = dynamic_cast<CSimpleMeasureChunk*>(hot)) {
        // A mark of the same family under the pointer gives way to the new one, at its place.
        measure = replaced->GetMeasure();
        x = replaced->GetPosition();
        height = replaced->GetY();
        SetHotItem(nullptr);
        replaced->Delete(GetTransaction());
    } else {
        const TMeasureHitResult hit = FindMeasure(rowX, true);
        if (!hit.measure)
            return;
        measure = hit.measure;
        x = MeasureXToPosition(*measure, hit.x);
        if (!measure->IsVisible())
            measure->Show(GetTransaction(), true);
    }
    CSimpleMeasureChunk* symbol = CSimpleMeasureChunk::Create(GetTransaction(), *measure, entry->tag, entry->kind, x);
    if (!symbol)
        return;
    symbol->Hide(GetTransaction(), hidden);
    symbol->ChangePitch(GetTransaction(), height);
}

void CPagePosition::InsertMetronomeMark(int rowX, bool hidden)
{
    CTempoDlg dialog(m_score.GetDefaultTempo(), &m_view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CUndoGroup group(GetTransaction(), "Insert tempo mark");
    const TMeasureHitResult hit = FindMeasure(rowX, true);
    if (!hit.measure)
        return;
    if (!hit.measure->IsVisible())
        hit.measure->Show(GetTransaction(), true);
    if (CTempoMarkChunk* mark = CTempoMarkChunk::Create(GetTransaction(), *hit.measure,
                                                        MeasureXToPosition(*hit.measure, hit.x), {dialog.GetTempo()}))
        mark->Hide(GetTransaction(), hidden);
}

void CPagePosition::SetTimeSignature(int rowX, Tool tool, int numerator, int denominator, bool hidden)
{
    for (const TTimeTool& entry : kTimeTools) {
        if (entry.tool == tool) {
            numerator = entry.numerator;
            denominator = entry.denominator;
        }
    }
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (hit.measure) {
        const CUndoGroup group(GetTransaction(), "Change time signature");
        CSystem& bar = *hit.measure->GetSystem();
        CTimeSignatureChunk* time = hit.measure->GetTimeSignature();
        if (!time || !time->IsStartMeasure(bar))
            time = CTimeSignatureChunk::Create(GetTransaction(), bar);
        if (time) {
            TTimeSignature value = time->GetValue();
            value.numerator = numerator;
            value.denominator = denominator;
            time->ChangeValue(GetTransaction(), value);
            time->Hide(GetTransaction(), hidden);
        }
    }
    if (hit.measure)
        hit.measure->GetSystemManager()->UpdateMeasures();
}

bool CPagePosition::SetKeySignature(int rowX, Tool tool, bool hidden)
{
    const CStaff* staff = GetRow() ? m_row->GetStaff() : nullptr;
    if (!staff || staff->HasPercussionClef() || staff->HasTablatureClef())
        return true;
    TKeySignature key;
    if (IsToolIn(tool, Tool::KeyG, Tool::KeyCSharp)) {
        key.sign = Accidental::Sharp;
        key.count = static_cast<int>(tool) - static_cast<int>(Tool::KeyC);
    } else if (IsToolIn(tool, Tool::KeyF, Tool::KeyCFlat)) {
        key.sign = Accidental::Flat;
        key.count = static_cast<int>(tool) - static_cast<int>(Tool::KeyCSharp);
    }
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (!hit.measure)
        return false;
    const CUndoGroup group(GetTransaction(), "Change key signature");
    CKeySignatureChunk* signature = hit.measure->GetOwnKeySignature();
    if (!signature)
        signature = CKeySignatureChunk::Create(GetTransaction(), *hit.measure);
    if (!signature)
        return false;
    signature->Hide(GetTransaction(), hidden);
    key.showChangeAtLineEnd = signature->ShowsChangeAtLineEnd();
    signature->ChangeKey(GetTransaction(), key);
    return false;
}

void CPagePosition::InsertClef(int rowX, Tool tool, bool hidden, CChunk* hot, const CGraphicItem* hotItem)
{
    const CStaff* staff = GetRow() ? m_row->GetStaff() : nullptr;
    if (!staff)
        return;
    const bool percussion = staff->HasPercussionClef();
    constexpr unsigned kIgnoredClefItem = 0x80;
    auto* clef = dynamic_cast<CClefChunk*>(hot);
    if (clef && !percussion && hotItem && (hotItem->flags & kIgnoredClefItem))
        clef = nullptr;
    if (percussion && !clef)
        return;
    const auto kind = static_cast<ClefKind>(static_cast<int>(tool) - static_cast<int>(Tool::TrebleClef) + 1);
    const CUndoGroup group(GetTransaction(), "Insert clef");
    if (!clef) {
        const TMeasureHitResult hit = FindMeasure(rowX, false);
        if (!hit.measure)
            return;
        const int position = std::max(MeasureXToPosition(*hit.measure, hit.x), 0);
        if (position <= 0)
            clef = hit.measure->FindStartClef();
        if (!clef) {
            clef = CClefChunk::Create(GetTransaction(), *hit.measure, position, kind);
            if (!clef)
                return;
        }
    }
    clef->Hide(GetTransaction(), hidden);
    clef->ChangeKind(GetTransaction(), kind);
}

void CPagePosition::InsertJump(CChunk& symbol, Tool tool, bool hidden)
{
    auto* barline = dynamic_cast<CBarlineChunk*>(&symbol);
    if (!barline)
        return;
    JumpKind kind = JumpKind::DaCapoAlCoda;
    for (const TJumpTool& entry : kJumpTools)
        if (entry.tool == tool)
            kind = entry.kind;
    const CUndoGroup group(GetTransaction(), "Insert jump symbol");
    if (CJumpChunk* jump = CJumpChunk::Create(GetTransaction(), *barline, kind))
        jump->Hide(GetTransaction(), hidden);
}

void CPagePosition::ChangeBarline(CChunk& symbol, Tool tool, bool repeatForm)
{
    auto* barline = dynamic_cast<CBarlineChunk*>(&symbol);
    if (!barline)
        return;
    auto type = static_cast<BarlineType>(static_cast<int>(tool) - static_cast<int>(Tool::Barline) + 1);
    // A barline drawn with the left repeat of the bar after it keeps that repeat.
    const BarlineType current = barline->GetType();
    const bool hasLeftRepeat = current == BarlineType::LeftRepeat || current == BarlineType::LeftRepeatAfterDouble ||
                               current == BarlineType::LeftRepeatAfterEnding;
    if (repeatForm && hasLeftRepeat) {
        if (type == BarlineType::Single)
            type = BarlineType::LeftRepeat;
        else if (type == BarlineType::Double)
            type = BarlineType::LeftRepeatAfterDouble;
        else if (type == BarlineType::Ending)
            type = BarlineType::LeftRepeatAfterEnding;
    }
    const CUndoGroup group(GetTransaction(), "Change barline");
    barline->ChangeType(GetTransaction(), type);
}

void CPagePosition::SetRepeatLastMeasure(int rowX)
{
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (!hit.measure || hit.measure->GetSystem()->IsFirst())
        return;
    const CUndoGroup group(GetTransaction(), "Insert 'Repeat last measure' symbol");
    hit.measure->DeleteRange(GetTransaction(), 0, kMeasureSpan, true);
    if (!hit.measure->IsVisible())
        hit.measure->Show(GetTransaction(), true);
    hit.measure->MakeRepeatLast(GetTransaction(), true);
}

void CPagePosition::DeleteRepeatLastMeasure(int rowX, int step)
{
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (!hit.measure || !IsOnLines(*hit.measure, step) || !hit.measure->RepeatsLast())
        return;
    const CUndoGroup group(GetTransaction(), "Delete 'Repeat last measure' symbol");
    hit.measure->MakeRepeatLast(GetTransaction(), false);
}

void CPagePosition::InsertMultiRest(int rowX, int count)
{
    if (const TMeasureHitResult hit = FindMeasure(rowX, false); hit.measure)
        hit.measure->GetSystem()->InsertMultiRest(GetTransaction(), count);
}

void CPagePosition::DeleteMultiRest(int rowX, int step)
{
    const TMeasureHitResult hit = FindMeasure(rowX, false);
    if (!hit.measure || !IsOnLines(*hit.measure, step) || hit.measure->GetSystem()->GetMultiRestCount() == 0)
        return;
    const CUndoGroup group(GetTransaction(), "Delete multi-measure rest symbol");
    hit.measure->GetSystem()->InsertMultiRest(GetTransaction(), 0);
}

} // namespace notavio
