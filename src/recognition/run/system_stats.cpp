#include "recognition/run/system_stats.h"

#include "base/text.h"

namespace notavio {
namespace {

std::string FormatExtreme(const char* name, const TRecogSystemStats::TExtreme& extreme)
{
    const std::string where = extreme.systemCount == 1 ? Format("1 system on Page %i", extreme.firstPage)
                                                       : Format("%i systems", extreme.systemCount);
    return Format("%s System Found = %i part(s) found in %s\n", name, extreme.staffCount, where.c_str());
}

} // namespace

void TRecogSystemStats::AddPage(std::span<const int> systemSizes)
{
    ++pageCount;
    for (const int size : systemSizes) {
        ++systemCount;
        if (size > largest.staffCount)
            largest = {size, 0, pageCount};
        if (size < smallest.staffCount)
            smallest = {size, 0, pageCount};
        largest.systemCount += size == largest.staffCount;
        smallest.systemCount += size == smallest.staffCount;
    }
}

std::string TRecogSystemStats::FormatReport() const
{
    return Format("Number of Systems Found = %i  system(s) found on %i pages\n", systemCount, pageCount) +
           FormatExtreme("Largest", largest) + FormatExtreme("Smallest", smallest);
}

} // namespace notavio
