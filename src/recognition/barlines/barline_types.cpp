// From strokes to barlines: one stroke is a single barline; two or three together are a double, final or repeat one.

#include "recognition/barlines/barline_steps.h"

#include <utility>

namespace notavio {
namespace {

using TStrokes = std::span<const TBarlineRec>;

constexpr std::size_t kMostStrokes = 3;

BarlineType TypeOf(const TPageState& page, TStrokes strokes)
{
    if (strokes.size() == 1)
        return BarlineType::Single;
    const TBarlineRec& first = strokes.front();
    const TBarlineRec& last = strokes.back();
    const bool isThinThickThin = strokes.size() == 3 && !first.IsThick() && strokes[1].IsThick() && !last.IsThick();
    if (isThinThickThin || (first.HasRepeatDots() && last.HasRepeatDots()))
        return BarlineType::DoubleRepeat;

    if (first.HasRepeatDots())
        return BarlineType::RightRepeat;
    if (last.HasRepeatDots())
        return BarlineType::LeftRepeat;
    if (!first.IsThick() && last.IsThick())
        return BarlineType::Ending;
    return IsStrokePair(page, first, strokes[1]) ? BarlineType::Double : BarlineType::Single;
}

// A thin barline's record covers its ragged edges too, so that erasing it leaves nothing behind.
TBarlineRec Padded(TBarlineRec record, int unit)
{
    if (const int width = record.Width() + 1; width < 2 * unit) {
        const int padding = (2 * unit - width + 1) / 2;
        record.left -= padding;
        record.right += padding;
    }
    return record;
}

// How many strokes from that one on make up one barline.
std::size_t CountStrokes(TStrokes strokes, std::size_t first, int unit)
{
    std::size_t count = 1;
    while (count < kMostStrokes && first + count < strokes.size() &&
           strokes[first + count].left - strokes[first + count - 1].left < kStrokePairUnits * unit)
        ++count;
    return count;
}

// The strokes at the very start of the system: the one that opens it and whatever clings to that.
std::size_t CountOpeningStrokes(TStrokes strokes, const TStaffLines& staff, int unit)
{
    std::size_t count = 0;
    while (count < strokes.size() && (strokes[count].left - staff.left < 4 * unit ||
                                      (count > 0 && strokes[count].left - strokes[count - 1].right < 3 * unit)))
        ++count;
    return count;
}

TBarlineRec OpeningBarline(const TStaffLines& staff, int unit)
{
    return {staff.left, staff.First().Top() - unit, staff.left + unit, staff.First().Bottom() + unit, kBarlineOpening};
}

} // namespace

bool IsStrokePair(const TPageState& page, const TBarlineRec& first, const TBarlineRec& second)
{
    const int unit = page.shortUnit;
    const int reach = first.IsThick() || second.IsThick() ? kStrokePairUnits * unit : 4 * unit + unit / 2;
    return second.left - first.left < reach;
}

std::vector<TSystemBarline> JoinStrokesIntoBarlines(TPageState& page, TStaffRange system)
{
    const int unit = page.shortUnit;
    std::vector<std::vector<TBarlineRec>> strokes;
    for (int index = system.first; index < system.end; ++index)
        strokes.push_back(std::exchange(page.barlines[index].records, {OpeningBarline(page.staves[index], unit)}));

    const TStaffLines& topStaff = page.staves[system.first];
    const TStrokes topStrokes = strokes.front();
    std::vector<TSystemBarline> barlines;
    for (std::size_t first = CountOpeningStrokes(topStrokes, topStaff, unit); first < topStrokes.size();) {
        const std::size_t count = CountStrokes(topStrokes, first, unit);
        const TStrokes group = topStrokes.subspan(first, count);
        const bool closesSystem = topStaff.right - group.back().right < topStaff.lineSpacing;
        barlines.push_back({closesSystem ? topStaff.right : group.front().left, TypeOf(page, group)});

        for (int offset = 0; offset < system.Count(); ++offset) {
            TBarlineRec joined = strokes[offset][first];
            joined.right = strokes[offset][first + count - 1].right;
            page.barlines[system.first + offset].records.push_back(Padded(joined, unit));
        }
        first += count;
    }
    return barlines;
}

} // namespace notavio
