// Slurs, hairpins, crescendo and tempo lines, octave lines and trills over the notes that a band has selected.

#include "base/settings/properties.h"
#include "base/settings/settings.h"
#include "base/text.h"
#include "editing/entry/auto_layout.h"
#include "editing/entry/note_entry.h"
#include "editing/entry/tuplet_patterns.h"
#include "model/score/score.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/beam_chunk.h"
#include "ui/framework/conversions.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/selection.h"
#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/score/system.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/all8_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/long_pedal_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"
#include <QCheckBox>
#include <QMessageBox>

#include "ui/view/engine/page_position.h"
#include "ui/view/palettes/palette_set.h"
#include <map>

namespace notavio {
namespace {

// Heights beyond the notes, in fine units.
constexpr int kHairpinDistance = 5 * kFinePerStep;
constexpr int kLineDistance = 3 * kFinePerStep;
constexpr int kLowestAbove = ToFine(OnStaff(kTopLine + 6));
constexpr int kHighestBelow = ToFine(OnStaff(kBottomLine));

struct TRange {
    std::vector<CDurationChunk*> members; // in time order
    int top = INT32_MIN;
    int bottom = INT32_MAX;
};

// The stems of the selection on one staff, or with events, every member of the selected columns; with rests, the rests
// as well.
TRange CollectStems(const CSelection& selection, const CStaff& staff, bool withRests = false)
{
    TRange range;
    const auto add = [&](CDurationChunk* member) {
        if (member && member->GetStaff() == &staff && (withRests || member->HoldsNotes()) &&
            std::ranges::find(range.members, member) == range.members.end())
            range.members.push_back(member);
    };
    for (CChunk* chunk : selection.GetChunks()) {
        if (auto* duration = dynamic_cast<CDurationChunk*>(chunk))
            add(duration);
        else if (auto* note = dynamic_cast<CNoteChunk*>(chunk))
            add(note->GetStem());
        else if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk))
            for (CDurationChunk* member : event->GetMembers())
                add(member);
    }
    std::ranges::sort(range.members, {}, [](const CDurationChunk* member) {
        return std::pair(member->GetVerticalEvent()->GetMeasure()->GetBarIndex(), member->GetEventPosition());
    });
    for (const CDurationChunk* member : range.members) {
        range.top = std::max(range.top, member->GetTop());
        range.bottom = std::min(range.bottom, member->GetBottom());
    }
    return range;
}

int BeyondNotes(const TRange& range, bool below, int distance)
{
    return below ? std::min(range.bottom - distance, kHighestBelow) : std::max(range.top + distance, kLowestAbove);
}

// Brackets of tuplets stand this far beyond the notes, and at least this far from the staff.
constexpr int kTupletDistance = 3 * kFinePerStep;
constexpr int kLowestTupletAbove = ToFine(OnStaff(kBottomLine + 14));
constexpr int kHighestTupletBelow = ToFine(OnStaff(kBottomLine - 6));

} // namespace

void CPagePosition::InsertTuplet(Tool tool, int customDivision, int customValue, bool hidden)
{
    std::optional<TTupletLabel> label = CTupletChunkData::LabelOfTool(tool);
    if (tool == Tool::CustomTuplet)
        label = TTupletLabel{{customDivision, customValue}, Format("%i:%i", customDivision, customValue)};
    CSelection* selection = GetSelection();
    if (!label || !selection || !GetRow())
        return;
    const TRange range = CollectStems(*selection, *m_row->GetStaff(), true);
    if (range.members.empty())
        return;
    CMeasure& measure = *range.members.front()->GetVerticalEvent()->GetMeasure();
    // A tuplet never crosses a barline.
    if (range.members.back()->GetVerticalEvent()->GetMeasure() != &measure)
        return;
    CUndoTransaction& transaction = GetTransaction();
    const CUndoGroup group(transaction, "Insert tuplet");
    const int common = selection->GetCommonVoice();
    CTupletChunkData* tuplet =
        CTupletChunkData::Create(transaction, measure, range.members.front()->GetEventPosition() - 1, measure,
                                 range.members.back()->GetEventPosition() + 1, *label, common >= 0 ? common : kNoVoice);
    if (!tuplet)
        return;
    tuplet->Hide(transaction, hidden);
    int y = 0;
    if (measure.IsTablature()) {
        const int base = measure.GetBottomLine();
        y = ToFine(OnStaff(common != 0 ? base - 7 : base + 2 * measure.GetLineCount() + 5));
    } else if (IsBandReversed()) {
        y = std::min(range.bottom - kTupletDistance, kHighestTupletBelow);
    } else {
        y = std::max(range.top + kTupletDistance, kLowestTupletAbove);
    }
    tuplet->SetHeightUndoable(transaction, SpannerEnd::Start, y);
    tuplet->SetHeightUndoable(transaction, SpannerEnd::End, y);
    tuplet->ChangeData(transaction, *label);
    if (PaletteSet().HasMode(EditMode::AutoBeaming))
        BeamMeasure(transaction, measure);
    if (PaletteSet().HasMode(EditMode::AutoSpacing))
        SpaceBar(transaction, *measure.GetSystem());

    // The same tuplet twice over the same beamed rhythm suggests that more such groups want it.
    const TTupletRatio ratio = label->ratio;
    const bool wholeBeam = ratio.actual >= 2 && ratio.actual < 16 && tuplet->IsWholeBeam();
    const std::string pattern = wholeBeam ? GetRhythmPattern(range.members) : std::string();
    const bool again = wholeBeam && pattern == m_lastTupletPattern && tool == m_lastTupletTool &&
                       ratio.actual == m_lastTupletDivision && ratio.normal == m_lastTupletValue;
    if (wholeBeam)
        m_lastTupletPattern = pattern;
    m_lastTupletTool = tool;
    m_lastTupletDivision = ratio.actual;
    m_lastTupletValue = ratio.normal;
    if (again) {
        CancelTracking(true);
        AskAutoTuplets(pattern, ratio.actual, ratio.normal, label->text);
    }
}

void CPagePosition::AskAutoTuplets(const std::string& pattern, int division, int value, const std::string& text)
{
    CProperties& properties = GetDocument().GetProperties();
    if (!properties.Get(setting::kAutoTuplets))
        return;
    const std::string question = Format("It appears you are adding %s to groups of %i symbols containing %s.\n\nDo "
                                        "you want to apply this tuplet to similar beamed groupings?",
                                        NameTuplets(division).c_str(), static_cast<int>(pattern.size() / 2),
                                        DescribeRhythmPattern(pattern).c_str());
    QMessageBox box(QMessageBox::Question, "Auto tuplets", ToQString(question), QMessageBox::Yes | QMessageBox::No,
                    &m_view);
    auto* stop = new QCheckBox("Stop attempting to find and replace tuplets in this document.", &box);
    box.setCheckBox(stop);
    const bool yes = box.exec() == QMessageBox::Yes;
    if (stop->isChecked())
        properties.Set(setting::kAutoTuplets, false);
    if (!yes)
        return;
    CUndoTransaction& transaction = GetTransaction();
    const CUndoGroup group(transaction, "Insert tuplet");
    const TTupletLabel label{{division, value}, text};
    for (const auto& part : m_score.GetParts()) {
        for (const auto& staff : part->GetSystemManager().GetStaves()) {
            std::vector<CBeamChunkData*> beams;
            for (const auto& spanner : staff->GetSpanners())
                if (auto* beam = dynamic_cast<CBeamChunkData*>(spanner.get()))
                    beams.push_back(beam);
            for (CBeamChunkData* beam : beams) {
                const std::vector<CDurationChunk*> members = beam->GetMembers();
                if (members.empty() || GetRhythmPattern(members) != pattern || members.front()->IsInTuplet())
                    continue;
                CMeasure& measure = *members.front()->GetVerticalEvent()->GetMeasure();
                if (members.back()->GetVerticalEvent()->GetMeasure() != &measure)
                    continue;
                if (CTupletChunkData* tuplet =
                        CTupletChunkData::Create(transaction, measure, members.front()->GetEventPosition() - 1, measure,
                                                 members.back()->GetEventPosition() + 1, label))
                    tuplet->AutoPlaceHeights(transaction);
            }
        }
    }
}

void CPagePosition::InsertArpeggio(bool hidden)
{
    CSelection* selection = GetSelection();
    CPart* part = GetPageOwner();
    if (!selection || !part)
        return;
    // The selected notes, staff by staff from the top.
    std::map<int, std::vector<CNoteChunk*>> notesByStaff;
    for (CChunk* chunk : selection->GetChunks()) {
        std::vector<CNoteChunk*> notes;
        if (auto* note = dynamic_cast<CNoteChunk*>(chunk))
            notes.push_back(note);
        else if (auto* stem = dynamic_cast<CStemChunk*>(chunk))
            for (const auto& head : stem->GetHeads())
                notes.push_back(head.get());
        for (CNoteChunk* note : notes)
            if (note->GetStem())
                notesByStaff[note->GetStem()->GetStaff()->GetIndex()].push_back(note);
    }
    if (notesByStaff.empty())
        return;
    // A band drawn downwards asks for the arrow.
    const ArpeggioDirection direction = IsBandReversed() ? ArpeggioDirection::Up : ArpeggioDirection::Down;
    CUndoTransaction& transaction = GetTransaction();
    const CUndoGroup group(transaction, "Insert arpeggio");
    CArpeggioChunk* previous = nullptr;
    int expected = notesByStaff.begin()->first;
    for (auto& [staff, notes] : notesByStaff) {
        if (staff != expected++)
            break;
        std::ranges::sort(notes, {}, [](const CNoteChunk* note) {
            return std::pair(note->GetStem()->GetVerticalEvent()->GetMeasure()->GetBarIndex(),
                             note->GetStem()->GetEventPosition());
        });
        CVerticalEventChunk& event = *notes.front()->GetStem()->GetVerticalEvent();
        std::erase_if(notes, [&](const CNoteChunk* note) { return note->GetStem()->GetVerticalEvent() != &event; });
        const auto [lowest, highest] =
            std::ranges::minmax(notes, {}, [](const CNoteChunk* note) { return LineOf(note->GetPitch()); });
        CArpeggioChunk* arpeggio = CArpeggioChunk::Insert(transaction, event, direction);
        if (!arpeggio)
            break;
        arpeggio->Hide(transaction, hidden);
        arpeggio->ChangePitches(transaction, OnStaff(LineOf(highest->GetPitch())), OnStaff(LineOf(lowest->GetPitch())));
        if (previous && !previous->Connect(transaction, *arpeggio))
            break;
        previous = arpeggio;
    }
}

void CPagePosition::InsertPedalLine(Tool tool, bool hidden)
{
    if (!GetRow())
        return;
    m_context->SelectStaff(m_row);
    const int fromX = m_context->DeviceToX(std::min(m_bandStart.x, m_bandEnd.x));
    const int toX = m_context->DeviceToX(std::max(m_bandStart.x, m_bandEnd.x));
    const TMeasureHitResult start = FindMeasure(fromX, true);
    const TMeasureHitResult end = FindMeasure(toX, true);
    if (!start.measure || !end.measure)
        return;
    const CUndoGroup group(GetTransaction(), "Insert pedal");
    const PedalLineStyle style = tool == Tool::PedalLine ? PedalLineStyle::Notched : PedalLineStyle::Bracket;
    if (CLongPedalChunkData* pedal =
            CLongPedalChunkData::Create(GetTransaction(), *start.measure, MeasureXToPosition(*start.measure, start.x),
                                        *end.measure, MeasureXToPosition(*end.measure, end.x), style))
        pedal->Hide(GetTransaction(), hidden);
    m_row->GetStaff()->RebuildSpanners();
}

void CPagePosition::AddPedalChange(CChunk& symbol, int rowX)
{
    auto* piece = dynamic_cast<CLongChunk*>(&symbol);
    auto* pedal = piece ? dynamic_cast<CLongPedalChunkData*>(piece->GetData()) : nullptr;
    const TMeasureHitResult hit = FindMeasure(rowX, true);
    if (!pedal || !hit.measure)
        return;
    const CUndoGroup group(GetTransaction(), "Insert pedal");
    pedal->CreateStep(GetTransaction(), *hit.measure, MeasureXToPosition(*hit.measure, hit.x));
}

void CPagePosition::InsertRangeSpanner(Tool tool, bool hidden)
{
    CSelection* selection = GetSelection();
    const CLineStaff* row = GetRow();
    if (!selection || !row)
        return;
    CStaff& staff = *row->GetStaff();
    const TRange range = CollectStems(*selection, staff);
    const bool columns = tool == Tool::Ritenuto || tool == Tool::Accelerando || tool == Tool::Decelerando;
    const std::size_t least =
        tool == Tool::Legato || IsToolIn(tool, Tool::CrescendoHairpin, Tool::DecrescendoText) ? 2 : 1;
    if (range.members.size() < least)
        return;
    CMeasure& startMeasure = *range.members.front()->GetVerticalEvent()->GetMeasure();
    CMeasure& endMeasure = *range.members.back()->GetVerticalEvent()->GetMeasure();
    const int startX = range.members.front()->GetEventPosition() - (columns ? 0 : 1);
    const int endX = range.members.back()->GetEventPosition() + (columns ? 0 : 1);
    const int common = selection->GetCommonVoice();
    const int voice = common >= 0 ? common : kNoVoice;
    const bool below = IsBandReversed();
    CUndoTransaction& transaction = GetTransaction();

    const auto finish = [&](CLongChunkData* data, int height) {
        if (!data)
            return;
        data->Hide(transaction, hidden);
        data->ChangeBasePitch(transaction, height);
    };
    switch (tool) {
    case Tool::Legato: {
        const CUndoGroup group(transaction, "Insert legato");
        if (CSlurChunkData* slur = CSlurChunkData::Create(transaction, startMeasure, startX, endMeasure, endX, voice)) {
            slur->Hide(transaction, hidden);
            slur->PlaceEnds(transaction, below);
        }
        return;
    }
    case Tool::CrescendoHairpin:
    case Tool::DecrescendoHairpin: {
        const bool crescendo = tool == Tool::CrescendoHairpin;
        const CUndoGroup group(transaction, crescendo ? "Insert crescendo" : "Insert decrescendo");
        finish(CHairpinChunkData::Create(transaction, startMeasure, startX, endMeasure, endX,
                                         crescendo ? DynamicsChange::Crescendo : DynamicsChange::Decrescendo, voice),
               BeyondNotes(range, below, kHairpinDistance));
        break;
    }
    case Tool::CrescendoText:
    case Tool::DecrescendoText: {
        const bool crescendo = tool == Tool::CrescendoText;
        const CUndoGroup group(transaction, crescendo ? "Insert crescendo" : "Insert decrescendo");
        finish(CCrescendoChunkData::Create(transaction, startMeasure, startX, endMeasure, endX,
                                           crescendo ? DynamicsChange::Crescendo : DynamicsChange::Decrescendo, voice),
               BeyondNotes(range, below, kLineDistance));
        break;
    }
    case Tool::Ritenuto:
    case Tool::Accelerando:
    case Tool::Decelerando: {
        const TempoChange change = tool == Tool::Ritenuto      ? TempoChange::Ritenuto
                                   : tool == Tool::Accelerando ? TempoChange::Accelerando
                                                               : TempoChange::Decelerando;
        const char* title = tool == Tool::Ritenuto      ? "Insert rittenuto"
                            : tool == Tool::Accelerando ? "Insert accelerando"
                                                        : "Insert descelerando";
        const CUndoGroup group(transaction, title);
        finish(CAccelerandoChunkData::Create(transaction, startMeasure, startX, endMeasure, endX, change),
               BeyondNotes(range, below, kLineDistance));
        break;
    }
    case Tool::OttavaAlta:
    case Tool::OttavaBassa: {
        const bool up = tool == Tool::OttavaAlta;
        const CUndoGroup group(transaction, up ? "Insert ottava alto" : "Insert ottava baso");
        finish(CAll8ChunkData::Create(transaction, startMeasure, startX, endMeasure, endX,
                                      up ? OctaveShift::Up : OctaveShift::Down, voice),
               BeyondNotes(range, below, below ? kHairpinDistance : kLineDistance));
        break;
    }
    case Tool::Trill: {
        const CUndoGroup group(transaction, "Insert trill");
        finish(CTrillChunkData::Create(transaction, startMeasure, startX, endMeasure, endX, voice),
               BeyondNotes(range, false, kLineDistance));
        break;
    }
    default: return;
    }
    staff.RebuildSpanners();
}

} // namespace notavio
