// Deciding whether the page lies so crooked that it has to be turned.
#include "recognition/staves/staff_refinement.h"

#include <cmath>

namespace notavio {
namespace {

constexpr int kMaxLevelDrop = 15;

bool Prevails(int leaning, int others)
{
    return (others == 0 && leaning >= 1) || (others < 2 && leaning > 3) || (others < 3 && leaning > 6);
}

// How unevenly the ink spreads over the rows once each strip is raised to undo the given drop across the page.
int64_t RowContrast(const std::vector<TProfile>& strips, int drop)
{
    std::vector<int> rows(strips.front().counts.size());
    const int stripCount = static_cast<int>(strips.size());
    for (int index = 0; index < stripCount; ++index) {
        const int shift = drop * (2 * index + 1 - stripCount) / (2 * stripCount);
        for (int row = 0; row < std::ssize(rows); ++row)
            rows[row] += strips[index][row + shift];
    }
    int64_t contrast = 0;
    for (const int64_t ink : rows)
        contrast += ink * ink;
    return contrast;
}

// Thin lines on a very crooked page cross every row too briefly to be found as long runs.
int SkewFromRowContrast(const TPageState& page)
{
    constexpr int kStripCount = 32;
    constexpr int kSteepestSkew = 10;
    constexpr int kStepsEachWay = 40;
    std::vector<TProfile> strips;
    for (int index = 0; index < kStripCount; ++index)
        strips.push_back(page.runs.RowProjection(
            {page.Width() * index / kStripCount, 0, page.Width() * (index + 1) / kStripCount, page.Height()}));

    int bestDrop = 0;
    int64_t bestContrast = RowContrast(strips, 0);
    for (int step = -kStepsEachWay; step <= kStepsEachWay; ++step) {
        const int drop = page.Width() * step / (kSteepestSkew * kStepsEachWay);
        if (const int64_t contrast = RowContrast(strips, drop); contrast > bestContrast) {
            bestContrast = contrast;
            bestDrop = drop;
        }
    }
    return std::abs(bestDrop) > kMaxLevelDrop ? static_cast<int>(std::lround(1.0 * page.Width() / bestDrop)) : 0;
}

} // namespace

void MeasureSkew(TPageState& page)
{
    const auto isWide = [&](const TStaffLines& staff) { return staff.Width() > 16 * page.longUnit; };
    if (std::ranges::none_of(page.staves, isWide)) {
        page.skew = SkewFromRowContrast(page);
        return;
    }
    for (TStaffLines& staff : page.staves)
        staff.topLineDrop = isWide(staff) ? staff.Last().Top() - staff.First().Top() : 0;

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
