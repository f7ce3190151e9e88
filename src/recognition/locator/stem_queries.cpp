#include "recognition/locator/symbol_locator.h"

#include <utility>

namespace notavio {

const CStaffStemTable& CSymbolLocator::GetStaffStems(int staff) const
{
    if (staff < 0 || staff >= std::ssize(stemTables) || !stemTables[staff].params.IsValid())
        throw CLocExc_BadNumStave(staff);
    return stemTables[staff];
}

CStaffStemTable& CSymbolLocator::GetStaffStems(int staff)
{
    return const_cast<CStaffStemTable&>(std::as_const(*this).GetStaffStems(staff));
}

void CSymbolLocator::InsertStem(int staff, const CLocStem& stem)
{
    CStaffStemTable& table = GetStaffStems(staff);
    beams.InsertStem(staff, table.FindPlace(stem.rect.left), false);
    table.InsertSorted(stem);
}

void CSymbolLocator::RemoveStem(int staff, int index)
{
    CStaffStemTable& table = GetStaffStems(staff);
    if (index < 0 || index >= table.GetCount())
        throw CLocExc_BadNumStem(index);
    beams.RemoveStem(staff, index);
    table.stems.erase(table.stems.begin() + index);
}

bool CSymbolLocator::HitsBeam(TRect& rect) const
{
    for (const CLocBeamPage& beam : beams.Items()) {
        if (RectsMeet(beam.segment.Span(), rect)) {
            rect = beam.segment.Span();
            return true;
        }
    }
    return false;
}

bool CSymbolLocator::HitsFermata(const TRect& rect) const
{
    const auto hasMark = [&](const CStaffStemTable& table) { return table.HasStemMarkAround(rect); };
    return std::ranges::any_of(stemTables, hasMark) || rests.HasFermataAround(rect);
}

} // namespace notavio
