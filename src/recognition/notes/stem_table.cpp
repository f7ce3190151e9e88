#include "recognition/notes/stem_table.h"

#include "recognition/locator/loc_exc.h"

#include <algorithm>
#include <utility>

namespace notavio {

const CLocStem& CStaffStemTable::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        throw CLocExc_BadNumStem(index);
    return stems[index];
}

CLocStem& CStaffStemTable::GetAt(int index)
{
    return const_cast<CLocStem&>(std::as_const(*this).GetAt(index));
}

int CStaffStemTable::FindPlace(int left) const
{
    const auto place = std::ranges::find_if(stems, [&](const CLocStem& stem) { return stem.rect.left < left; });
    return static_cast<int>(place - stems.begin());
}

void CStaffStemTable::InsertSorted(const CLocStem& stem)
{
    stems.insert(stems.begin() + FindPlace(stem.rect.left), stem);
}

void CStaffStemTable::LoadStems(std::span<const TRect> candidates)
{
    if (!params.IsValid())
        throw CLocExc_BadStaveParams();
    // Measuring at once lets the staff learn its beam thickness before the measurement that counts.
    for (const TRect& candidate : candidates) {
        if (!candidate.IsEmpty())
            stems.emplace_back(candidate).MeasureEnds(params);
    }
}

bool CStaffStemTable::HasStemMarkAround(const TRect& rect) const
{
    return std::ranges::any_of(stems, [&](const CLocStem& stem) { return stem.FermataContains(rect); });
}

} // namespace notavio
