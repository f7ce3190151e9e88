#include "recognition/page/profile.h"

#include <numeric>

namespace notavio {

int TProfile::Sum() const
{
    return std::accumulate(counts.begin(), counts.end(), 0);
}

int TProfile::LastIndexBelow(int threshold) const
{
    int index = Size() - 1;
    while (index >= 0 && counts[index] >= threshold)
        --index;
    return origin + index;
}

int TProfile::LastIndexAtLeast(int threshold) const
{
    int index = Size() - 1;
    while (index >= 0 && counts[index] < threshold)
        --index;
    return origin + index;
}

} // namespace notavio
