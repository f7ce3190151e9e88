// The selection: what a rubber band catches, whole bars, and deleting what is selected.

#include "editing/entry/auto_layout.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/selection.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/score/system_manager.h"
#include "model/symbols/chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

#include <QPainter>

namespace notavio {
namespace {

// Measures under a band are found by sampling its width at this step, in page units.
constexpr int kMeasureProbeStep = 100;

bool IsTupletTool(Tool tool);

bool IsRangeTool(Tool tool)
{
    return tool == Tool::Legato || IsToolIn(tool, Tool::CrescendoHairpin, Tool::DecrescendoText) ||
           tool == Tool::Ritenuto || tool == Tool::Accelerando || tool == Tool::Decelerando ||
           IsToolIn(tool, Tool::OttavaAlta, Tool::OttavaBassa) || tool == Tool::Trill || IsTupletTool(tool);
}

bool IsTupletTool(Tool tool)
{
    return IsToolIn(tool, Tool::Duplet, Tool::CustomTuplet) || tool == Tool::Septuplet;
}

} // namespace

CSelection* CPagePosition::GetSelection()
{
    if (m_selection && m_selection->IsEmpty())
        m_selection.reset();
    return m_selection.get();
}

void CPagePosition::StartBand(const ScorePoint& point, TrackMode mode)
{
    if (!EnsureResolved())
        return;
    if (m_selection) {
        m_selection->DeselectAll();
        m_selection.reset();
    }
    if (CPart* part = GetPageOwner())
        part->UnhighlightAll();
    m_tracking = mode;
    m_bandStart = m_bandEnd = point.Device();
    m_bandContents.reset();
    m_view.update();
}

void CPagePosition::MoveBand(const ScorePoint& point, const TRect& visible)
{
    if (m_tracking == TrackMode::None || !EnsureResolved())
        return;
    m_bandEnd = {std::clamp(point.deviceX, visible.left + 1, std::max(visible.left + 1, visible.right - 2)),
                 std::clamp(point.deviceY, visible.top + 1, std::max(visible.top + 1, visible.bottom - 2))};
    if (m_tracking != TrackMode::ZoomRect)
        SetPreview(CollectInBand(m_tracking == TrackMode::MeasureRect));
    m_view.update();
}

void CPagePosition::SetPreview(std::unique_ptr<CSelection> preview)
{
    if (m_bandContents)
        m_bandContents->Minus(*preview).SetHighlight(false);
    preview->SetHighlight(true);
    m_bandContents = std::move(preview);
}

// Every row of the current part that the band reaches gives up the symbols whose items it touches and that the
// current tool may take, or the measures under it.
std::unique_ptr<CSelection> CPagePosition::CollectInBand(bool measures)
{
    auto caught = std::make_unique<CSelection>(m_score);
    const CPart* part = GetPageOwner();
    if (!part)
        return caught;
    TEditFilter filter = GetEditFilter();
    filter.modes &= kEditModeField;
    if (m_tracking == TrackMode::SpannerRange)
        filter = {static_cast<std::uint32_t>(EditMode::Select)};
    const int top = std::min(m_bandStart.y, m_bandEnd.y);
    const int bottom = std::max(m_bandStart.y, m_bandEnd.y);
    const int left = std::min(m_bandStart.x, m_bandEnd.x);
    const int right = std::max(m_bandStart.x, m_bandEnd.x);
    for (int pageIndex = 0; const CScorePage* page = m_score.GetPage(pageIndex); ++pageIndex) {
        if (&page->GetPart() != part)
            continue;
        for (int lineIndex = 0; lineIndex < page->GetLineCount(); ++lineIndex) {
            const CScoreLine& line = *page->GetLine(lineIndex);
            for (int rowIndex = 0; rowIndex < line.GetRowCount(); ++rowIndex) {
                CLineStaff& row = *line.GetRow(rowIndex);
                m_context->SelectStaff(&row);
                const double rowTop =
                    m_context->StepToY(OnStaff(row.GetTopStep())) - m_context->ToDevice(row.GetSpaceAbove());
                const double rowBottom =
                    m_context->StepToY(OnStaff(row.GetBottomStep())) + m_context->ToDevice(row.GetSpaceBelow());
                if (bottom < rowTop || top > rowBottom)
                    continue;
                const int x1 = m_context->DeviceToX(left);
                const int x2 = m_context->DeviceToX(right);
                if (x2 < 0 || x1 > row.GetWidth())
                    continue;
                if (measures) {
                    for (int x = std::max(x1, 0); x <= std::min(x2, row.GetWidth()); x += kMeasureProbeStep)
                        if (const TMeasureHit hit = row.FindMeasureAt(x, false))
                            caught->AddMeasure(*hit.measure);
                    continue;
                }
                const int y1 = ToFine(m_context->YToStaffStep(bottom, false, 0));
                const int y2 = ToFine(m_context->YToStaffStep(top, false, 0));
                for (CGraphicItem* item : row.FindItemsInRect(x1, y1, x2, y2, filter))
                    if (item->GetOwner())
                        caught->AddChunk(*item->GetOwner());
            }
        }
    }
    if (measures)
        caught->FillMeasureBlock();
    return caught;
}

void CPagePosition::CommitSelection(bool byRect, bool byMeasures)
{
    EnsureResolved();
    if (m_selection)
        m_selection->DeselectAll();
    std::unique_ptr<CSelection> selection = std::move(m_bandContents);
    if (!selection && m_tracking != TrackMode::None)
        selection = CollectInBand(byMeasures && !byRect);
    m_selection = std::move(selection);
    if (!m_selection || m_selection->IsEmpty()) {
        m_selection.reset();
        return;
    }
    if (m_tracking != TrackMode::SpannerRange) {
        TEditFilter filter = GetEditFilter();
        filter.modes &= kEditModeField;
        m_selection->FilterByTool(filter);
    }
    m_selection->SelectAll();
}

void CPagePosition::EndBand()
{
    if (m_tracking == TrackMode::None)
        return;
    const TrackMode mode = m_tracking;
    if (mode == TrackMode::ZoomRect) {
        m_tracking = TrackMode::None;
        m_view.update();
        return;
    }
    CommitSelection(mode != TrackMode::MeasureRect, mode == TrackMode::MeasureRect);
    if (CPart* part = GetPageOwner())
        part->UnhighlightAll();
    if (mode == TrackMode::SpannerRange) {
        const Tool tool = PaletteSet().GetCurrentTool();
        const bool hidden = PaletteSet().HasMode(EditMode::HiddenSymbols);
        const TCustomToolValues& values = PaletteSet().GetCustomValuesConst();
        if (tool == Tool::PedalLine || tool == Tool::PedalLineWithText)
            InsertPedalLine(tool, hidden);
        else if (GetSelection() && tool == Tool::Arpeggio)
            InsertArpeggio(hidden);
        else if (GetSelection() && IsTupletTool(tool))
            InsertTuplet(tool, values.tupletDivisions, values.tupletValue, hidden);
        else if (GetSelection() && IsRangeTool(tool))
            InsertRangeSpanner(tool, hidden);
        CancelTracking(true);
    }
    m_tracking = TrackMode::None;
    m_view.update();
}

void CPagePosition::CancelTracking(bool dropSelection)
{
    EnsureResolved();
    if (dropSelection) {
        m_bandContents.reset();
        if (m_selection)
            m_selection->DeselectAll();
        m_selection.reset();
        if (CPart* part = GetPageOwner())
            part->UnhighlightAll();
    }
    m_tracking = TrackMode::None;
    HideInsertPreview();
}

void CPagePosition::DrawRubberBand(QPainter& painter) const
{
    if (m_tracking == TrackMode::None)
        return;
    const QRect band = QRect(ToQPoint(m_bandStart), ToQPoint(m_bandEnd)).normalized();
    painter.save();
    painter.setPen(QPen(QColor(60, 110, 200), 1, Qt::DashLine));
    painter.setBrush(QColor(60, 110, 200, 30));
    painter.drawRect(band);
    painter.restore();
}

void CPagePosition::SelectMeasures(int firstBar, int lastBar, int staff)
{
    CPart* part = GetPageOwner();
    if (!part)
        return;
    const CSystemManager& grid = part->GetSystemManager();
    const int first = firstBar < 0 ? 0 : firstBar;
    const int last = lastBar < 0 ? grid.GetSystemCount() - 1 : std::min(lastBar, grid.GetSystemCount() - 1);
    auto selection = std::make_unique<CSelection>(m_score);
    for (int bar = first; bar <= last; ++bar)
        for (int index = 0; index < grid.GetStaffCount(); ++index)
            if (staff < 0 || staff == index)
                if (CMeasure* measure = grid.GetMeasure(bar, index))
                    selection->AddMeasure(*measure);
    if (m_selection)
        m_selection->DeselectAll();
    m_selection = selection->IsEmpty() ? nullptr : std::move(selection);
    if (m_selection)
        m_selection->SelectAll();
}

void CPagePosition::SelectEntirePart()
{
    if (CPart* part = GetPageOwner())
        part->UnhighlightAll();
    const CLineStaff* row = GetRow();
    if (!row)
        return;
    const CPart* part = GetPageOwner();
    const auto& staves = part->GetSystemManager().GetStaves();
    const auto found = std::ranges::find_if(staves, [&](const auto& staff) { return staff.get() == row->GetStaff(); });
    SelectMeasures(-1, -1, found == staves.end() ? -1 : static_cast<int>(found - staves.begin()));
}

void CPagePosition::DeleteSelection()
{
    CSelection* selection = GetSelection();
    {
        const CUndoGroup group(GetTransaction(), "Delete selection");
        if (selection) {
            // Each symbol is looked up again: deleting one may already have taken another with it.
            std::vector<ObjectId> ids;
            for (const CChunk* chunk : selection->GetChunks())
                ids.push_back(chunk->GetId());
            for (const ObjectId id : ids)
                if (CChunk* chunk = m_score.Find<CChunk>(id); chunk && chunk->GetOwner())
                    chunk->Delete(GetTransaction());
            for (CMeasure* measure : selection->GetMeasures())
                measure->DeleteRange(GetTransaction(), 0, kMeasureSpan, true);
        }
    }
    SetHotItem(nullptr);
    m_selection.reset();
}

template <class Each>
void CPagePosition::ForEachEventOfPart(Each each)
{
    CPart* part = GetPageOwner();
    if (!part)
        return;
    for (const auto& staff : part->GetSystemManager().GetStaves())
        for (const auto& measure : staff->GetMeasures())
            for (CVerticalEventChunk* event : measure->GetVerticalEvents())
                each(*event);
}

void CPagePosition::BeamNotes()
{
    if (CPart* part = GetPageOwner())
        part->GetSystemManager().BeamNotes(GetTransaction());
}

bool CPagePosition::FlipStems()
{
    bool flipped = false;
    const CUndoGroup group(GetTransaction(), "Flip selected stems");
    ForEachEventOfPart([&](CVerticalEventChunk& event) {
        for (CStemChunk* stem : event.GetStems()) {
            if (!stem->IsSelected())
                continue;
            // A beam turns over with its first stem.
            stem->FlipStem(GetTransaction(), false);
            flipped = true;
        }
    });
    return flipped;
}

void CPagePosition::SplitVoices()
{
    const CUndoGroup group(GetTransaction(), "Split voices");
    ForEachEventOfPart([&](CVerticalEventChunk& event) { event.SplitSelected(GetTransaction()); });
}

void CPagePosition::SwapStems()
{
    const CUndoGroup group(GetTransaction(), "Swap stems");
    ForEachEventOfPart([&](CVerticalEventChunk& event) { event.SwapSelectedVoices(GetTransaction()); });
}

void CPagePosition::FlipHalfBeams()
{
    const CUndoGroup group(GetTransaction(), "Half-beam direction");
    ForEachEventOfPart([&](CVerticalEventChunk& event) { event.FlipSelectedHooks(GetTransaction()); });
}

void CPagePosition::DeleteSelectedArticulations()
{
    const CUndoGroup group(GetTransaction(), "Delete selected articulations");
    ForEachEventOfPart([&](CVerticalEventChunk& event) { event.ClearSelectedArticulations(GetTransaction()); });
}

bool CPagePosition::ApplyAutoLayout(bool beams)
{
    CSelection* selection = GetSelection();
    const std::vector<CMeasure*> measures = selection ? selection->GetMeasures() : std::vector<CMeasure*>();
    const CUndoGroup group(GetTransaction(), beams ? "Apply auto beams" : "Apply auto space");
    std::vector<CSystem*> bars;
    for (CMeasure* measure : measures) {
        if (beams)
            BeamMeasure(GetTransaction(), *measure);
        else if (std::ranges::find(bars, measure->GetSystem()) == bars.end())
            bars.push_back(measure->GetSystem());
    }
    for (CSystem* bar : bars)
        SpaceBar(GetTransaction(), *bar);
    return !measures.empty();
}

void CPagePosition::NudgeSelection(int steps)
{
    CSelection* selection = GetSelection();
    if (!selection)
        return;
    const CUndoGroup group(GetTransaction(), "Edit object's shape and position");
    // A stem moves its notes, so notes of a selected stem are left to it.
    std::vector<CDurationChunk*> durations;
    for (CChunk* chunk : selection->GetChunks()) {
        auto* duration = dynamic_cast<CDurationChunk*>(chunk);
        if (auto* note = dynamic_cast<CNoteChunk*>(chunk); note && note->GetStem())
            duration = note->GetStem();
        if (duration && std::ranges::find(durations, duration) == durations.end())
            durations.push_back(duration);
    }
    // The notes and rests of selected bars go along.
    for (const CMeasure* measure : selection->GetMeasures())
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents())
            for (CDurationChunk* member : event->GetMembers())
                if (std::ranges::find(durations, member) == durations.end())
                    durations.push_back(member);
    for (CDurationChunk* duration : durations)
        duration->MoveVertically(GetTransaction(), steps, 0);
}

} // namespace notavio
