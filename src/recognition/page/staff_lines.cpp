#include "recognition/page/staff_lines.h"

namespace notavio {

TStaffSample TStaffLines::GetLinesAt(int x) const
{
    if (samples.empty())
        return {};
    if (x <= left || samples.size() == 1)
        return First();
    if (x >= right)
        return Last();

    size_t index = 0;
    while (index + 2 < samples.size() && x > samples[index + 1].x)
        ++index;
    const TStaffSample& before = samples[index];
    const TStaffSample& after = samples[index + 1];

    TStaffSample sample = before;
    sample.x = x;
    if (after.x != before.x) {
        for (int line = 0; line < sample.lineCount; ++line)
            sample.rows[line] += (after.rows[line] - before.rows[line]) * (x - before.x) / (after.x - before.x);
    }
    return sample;
}

int TStaffLines::RowsBelow(const TStaffLines& other) const
{
    const int x = (std::max(left, other.left) + std::min(right, other.right)) / 2;
    return GetLinesAt(x).Top() - other.GetLinesAt(x).Top();
}

TStaffLines TStaffLines::Part(int from, int to) const
{
    TStaffLines part = *this;
    std::erase_if(part.samples, [&](const TStaffSample& sample) { return sample.x <= from || sample.x >= to; });
    part.samples.insert(part.samples.begin(), GetLinesAt(from));
    part.samples.push_back(GetLinesAt(to));
    part.SetLeft(from);
    part.SetRight(to);
    return part;
}

std::vector<TStaffRange> ListSystems(const std::vector<TStaffLines>& staves)
{
    std::vector<TStaffRange> systems;
    for (int index = 0; index < std::ssize(staves); ++index) {
        if (index == 0 || !staves[index - 1].system.below)
            systems.push_back({index, index});
        ++systems.back().end;
    }
    return systems;
}

} // namespace notavio
