// Deciding whether the page lies so crooked that it has to be turned.
#include "recognition/staves/staff_refinement.h"

namespace notavio {
namespace {

constexpr int kMaxLevelDrop = 15;

bool Prevails(int leaning, int others)
{
    return (others == 0 && leaning >= 1) || (others < 2 && leaning > 3) || (others < 3 && leaning > 6);
}

} // namespace

void MeasureSkew(TPageState& page)
{
    for (TStaffLines& staff : page.staves)
        staff.topLineDrop = staff.Width() > 16 * page.longUnit ? staff.Last().Top() - staff.First().Top() : 0;

    page.skew = 0;
    for (const int direction : {-1, 1}) {
        int leaning = 0;
        int sum = 0;
        for (const TStaffLines& staff : page.staves) {
            if (direction * staff.topLineDrop > kMaxLevelDrop) {
                ++leaning;
                sum += (staff.Width() + std::abs(staff.topLineDrop >> 1)) / staff.topLineDrop;
            }
        }
        if (Prevails(leaning, page.StaffCount() - leaning))
            page.skew = (sum + direction * (leaning / 2)) / leaning;
    }
}

} // namespace notavio
