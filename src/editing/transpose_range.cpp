#include "editing/transpose_range.h"

#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <algorithm>

namespace notavio {
namespace {

bool HoldsSelection(CMeasure& measure)
{
    ObjectList objects;
    measure.CollectObjects(objects);
    return std::ranges::any_of(objects, [](const CScoreObject* object) { return object->IsSelected(); });
}

int FindBarIndex(const CSystemManager& grid, int number, int otherwise)
{
    for (const auto& bar : grid.GetSystems())
        if (bar->GetNumber() == number)
            return bar->GetIndex();
    return otherwise;
}

} // namespace

std::vector<CMeasure*> CollectSelectedMeasures(const CPart& part)
{
    std::vector<CMeasure*> selected;
    for (const auto& staff : part.GetSystemManager().GetStaves())
        for (const auto& measure : staff->GetMeasures())
            if (HoldsSelection(*measure))
                selected.push_back(measure.get());
    return selected;
}

std::vector<CMeasure*> GetRangeMeasures(const CPart& part, const TTransposeRange& range,
                                        const std::vector<CMeasure*>& selected)
{
    if (range.kind == TransposeRangeKind::SelectedArea)
        return selected;
    const CSystemManager& grid = part.GetSystemManager();
    int first = 0;
    int last = grid.GetSystemCount() - 1;
    if (range.kind == TransposeRangeKind::Measures) {
        first = FindBarIndex(grid, range.fromBar, 0);
        last = FindBarIndex(grid, range.throughBar, last);
    }
    std::vector<CMeasure*> measures;
    for (const auto& staff : grid.GetStaves()) {
        if (range.staff >= 0 && staff->GetIndex() != range.staff)
            continue;
        for (int bar = first; bar <= last; ++bar)
            if (CMeasure* measure = staff->GetMeasure(bar))
                measures.push_back(measure);
    }
    return measures;
}

TRangeStart FindRangeStart(const CPart& part, const std::vector<CMeasure*>& selected, const CMeasure* hint)
{
    const CMeasure* measure = hint ? hint : part.GetSystemManager().GetFirstMeasure();
    if (!selected.empty()) {
        measure = *std::ranges::min_element(selected, {}, [](const CMeasure* candidate) {
            return std::pair(candidate->GetStaff()->GetIndex(), candidate->GetBarIndex());
        });
    }
    TRangeStart start;
    if (!measure)
        return start;
    if (const CKeySignatureChunk* key = measure->GetKeySignature())
        start.key = key->GetFifths();
    const std::vector<CVerticalEventChunk*> events = measure->GetVerticalEvents();
    const CClefChunk* clef =
        events.empty() ? measure->GetStartClef() : measure->GetClefAt(events.front()->GetPosition());
    if (clef)
        start.clef = clef->GetKind();
    return start;
}

} // namespace notavio
