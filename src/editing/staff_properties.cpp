#include "editing/staff_properties.h"

#include "editing/format_score.h"
#include "model/layout/line_layout_keeper.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {
namespace {

constexpr int kNotationLineDistance = 457;
constexpr int kTablatureLineDistance = 914;

constexpr std::array<TStaffKind, 9> kStaffKinds = {{
    {"5-line melody (default)", 5, 32768, 0, StaffKindGroup::Notation},
    {"6-string Guitar TAB", 6, 32767, 0, StaffKindGroup::Tablature},
    {"5-string Bass Guitar TAB", 5, 32768, 0, StaffKindGroup::Tablature},
    {"4-string Bass Guitar TAB", 4, 32769, 0, StaffKindGroup::Tablature},
    {"1-line percussion", 1, 32772, 0, StaffKindGroup::Percussion},
    {"2-line percussion", 3, 32770, 2, StaffKindGroup::Percussion}, // the middle of three lines hidden
    {"3-line percussion", 3, 32770, 0, StaffKindGroup::Percussion},
    {"4-line percussion", 4, 32769, 0, StaffKindGroup::Percussion},
    {"5-line percussion", 5, 32768, 0, StaffKindGroup::Percussion},
}};

struct TRange {
    int firstBar = 0;
    int lastBar = 0;
    std::vector<CStaff*> staves;
};

TRange GetRange(CPart& part, const TStaffPropertiesRequest& request)
{
    const CSystemManager& grid = part.GetSystemManager();
    TRange range{0, grid.GetSystemCount() - 1, {}};
    if (request.scope == StaffScope::FromLine || request.scope == StaffScope::Line)
        range.firstBar = request.lineFirstBar;
    if (request.scope == StaffScope::Line)
        range.lastBar = request.lineLastBar;
    for (const auto& staff : grid.GetStaves())
        if (request.scope == StaffScope::AllStaves || staff->GetIndex() == request.staffIndex)
            range.staves.push_back(staff.get());
    return range;
}

template <class Action>
void ForEachMeasure(const TRange& range, CStaff& staff, Action action)
{
    for (int bar = range.firstBar; bar <= range.lastBar; ++bar)
        if (CMeasure* measure = staff.GetMeasure(bar))
            action(*measure);
}

void ChangeParamIfNeeded(CUndoTransaction& transaction, CMeasure& measure, MeasureParam which, int value)
{
    if (measure.GetParam(which) != value)
        measure.ChangeParam(transaction, which, value);
}

bool HoldsNotes(const CStaff& staff)
{
    for (const auto& measure : staff.GetMeasures())
        if (!measure->GetVerticalEvents().empty())
            return true;
    return false;
}

ClefKind ClefOfGroup(StaffKindGroup group)
{
    return group == StaffKindGroup::Percussion  ? ClefKind::Percussion
           : group == StaffKindGroup::Tablature ? ClefKind::Tablature
                                                : ClefKind::Treble;
}

StaffKindGroup GroupOf(const CStaff& staff)
{
    return staff.HasTablatureClef()    ? StaffKindGroup::Tablature
           : staff.HasPercussionClef() ? StaffKindGroup::Percussion
                                       : StaffKindGroup::Notation;
}

CStatus ChangeStaffKind(CUndoTransaction& transaction, CStaff& staff, const TRange& range, const TStaffKind& kind)
{
    const StaffKindGroup before = GroupOf(staff);
    CMeasure& first = *staff.GetMeasure(0);
    if (kind.group == StaffKindGroup::Tablature && before == StaffKindGroup::Tablature &&
        first.GetLineCount() == kind.lineCount)
        return {};
    // Notes are written differently on a tablature; they are not rewritten here.
    const bool toOrFromTablature = (kind.group == StaffKindGroup::Tablature) != (before == StaffKindGroup::Tablature);
    if (toOrFromTablature && HoldsNotes(staff))
        return TError{"A staff that holds notes cannot be turned into a tablature or back."};
    if (before != kind.group) {
        const ClefKind clef = ClefOfGroup(kind.group);
        if (CClefChunk* own = first.FindStartClef())
            own->ChangeKind(transaction, clef);
        else
            CClefChunk::Create(transaction, first, 0, clef);
    }
    const int lineDistance = kind.group == StaffKindGroup::Tablature ? kTablatureLineDistance
                             : before == StaffKindGroup::Tablature   ? kNotationLineDistance
                                                                     : 0;
    ForEachMeasure(range, staff, [&](CMeasure& measure) {
        ChangeParamIfNeeded(transaction, measure, MeasureParam::LineCount, kind.lineCount);
        ChangeParamIfNeeded(transaction, measure, MeasureParam::BottomLine, kind.reference);
        ChangeParamIfNeeded(transaction, measure, MeasureParam::HiddenLineMask, kind.hiddenLineMask);
        if (lineDistance > 0)
            ChangeParamIfNeeded(transaction, measure, MeasureParam::LineDistance, lineDistance);
    });
    return {};
}

void ChangeVisibility(CUndoTransaction& transaction, const TRange& range, const TStaffPropertiesRequest& request)
{
    if (*request.show) {
        for (CStaff* staff : range.staves)
            ForEachMeasure(range, *staff, [&](CMeasure& measure) {
                if (!measure.IsVisible())
                    measure.Show(transaction, true);
            });
        return;
    }
    // A staff cannot be hidden in all parts and systems at once.
    if (request.scope == StaffScope::AllStaves)
        return;
    const auto hide = [&](CMeasure& measure) {
        if (measure.IsVisible())
            measure.Show(transaction, false);
    };
    if (request.scope == StaffScope::Line) {
        for (CMeasure* measure : request.rowMeasures)
            hide(*measure);
        return;
    }
    TRange rest = range;
    rest.lastBar = static_cast<int>(range.staves.front()->GetMeasures().size()) - 1;
    for (CStaff* staff : range.staves)
        ForEachMeasure(rest, *staff, hide);
}

} // namespace

const std::array<TStaffKind, 9>& GetStaffKinds()
{
    return kStaffKinds;
}

std::optional<int> FindStaffKind(int lineCount, int reference, int hiddenLineMask, StaffKindGroup group)
{
    for (std::size_t index = 0; index < kStaffKinds.size(); ++index) {
        const TStaffKind& kind = kStaffKinds[index];
        if (kind.lineCount == lineCount && kind.reference == reference && kind.hiddenLineMask == hiddenLineMask &&
            kind.group == group)
            return static_cast<int>(index);
    }
    return {};
}

CStatus ApplyStaffProperties(CUndoTransaction& transaction, CPart& part, const TStaffPropertiesRequest& request,
                             IProgress& progress)
{
    CProgressRange steps(progress, 6);
    const TRange range = GetRange(part, request);
    if (range.staves.empty())
        return {};
    CLineLayoutKeeper keeper(part);
    if (request.keepLines)
        keeper.Capture();
    if (request.lineDistance)
        for (CStaff* staff : range.staves)
            ForEachMeasure(range, *staff, [&](CMeasure& measure) {
                ChangeParamIfNeeded(transaction, measure, MeasureParam::LineDistance, *request.lineDistance);
            });
    if (!steps.Step())
        return TError::Cancelled();
    if (request.show)
        ChangeVisibility(transaction, range, request);
    if (!steps.Step())
        return TError::Cancelled();
    if (request.staffKind) {
        const TStaffKind& kind = kStaffKinds.at(static_cast<std::size_t>(*request.staffKind));
        for (CStaff* staff : range.staves)
            if (CStatus status = ChangeStaffKind(transaction, *staff, range, kind); !status)
                return status;
        if (request.keepLines)
            keeper.Restore(transaction);
    }
    if (!steps.Step())
        return TError::Cancelled();
    if (request.barsPerLine)
        SetBarsPerLine(transaction, part, *request.barsPerLine, range.firstBar, range.lastBar);
    if (!steps.Step())
        return TError::Cancelled();
    return {};
}

} // namespace notavio
