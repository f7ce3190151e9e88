#include "recognition/notes/loc_beam.h"

#include "recognition/locator/loc_exc.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/page_rects.h"
#include "recognition/page/run_length_image.h"

#include <algorithm>

namespace notavio {

namespace {

int CountTopEnds(const std::vector<TStemRef>& stems)
{
    return static_cast<int>(std::ranges::count(stems, StemEnd::Top, &TStemRef::end));
}

// A stem beyond the end of what was traced must be joined to it by ink.
bool InkLeadsToStem(const TBeamSegment& beam, const TRect& stem, int row, const TStaveParams& params)
{
    const int slack = std::max(4, (params.height + 10) / 20);
    if (stem.left <= beam.end.x + slack && stem.right >= beam.start.x - slack)
        return true;
    TRect gap = stem.left > beam.end.x + slack ? TRect{beam.end.x + 1, beam.end.y, stem.left - 1, row}
                                               : TRect{stem.right + 1, beam.start.y, beam.start.x - 1, row};
    gap = gap.Normalized();
    gap.bottom += beam.thickness;
    return GapIsInked(params.Runs(), gap);
}

std::optional<StemEnd> FindMeetingEnd(const TRect& stem, int row, int thickness, const TStaveParams& params)
{
    const int overshoot = (thickness + 1) / 2;
    const int shortfall = stem.Height() < params.height ? 2 * overshoot : overshoot;
    if (stem.top >= row - overshoot && stem.top <= row + thickness + shortfall)
        return StemEnd::Top;
    if (stem.bottom >= row - shortfall && stem.bottom <= row + thickness + overshoot)
        return StemEnd::Bottom;
    const int middle = row + thickness / 2;
    if (stem.top < row && stem.bottom > row + thickness)
        return middle - stem.top >= stem.bottom - middle ? StemEnd::Bottom : StemEnd::Top;
    if (stem.top > row + params.height || stem.bottom < row - params.height)
        return std::nullopt;

    // The stroke may be broken on its way to the beam.
    const bool beamIsAbove = row < stem.top;
    const TRect between{stem.left, beamIsAbove ? row : stem.bottom, stem.right, beamIsAbove ? stem.top : row};
    const auto blankRows = std::ranges::count(params.Runs().RowProjection(between).counts, 0);
    if (blankRows > std::max(shortfall, (between.Height() + 2) / 3))
        return std::nullopt;
    return beamIsAbove ? StemEnd::Top : StemEnd::Bottom;
}

} // namespace

bool CLocBeamPage::HasStem(int staff, int stem) const
{
    return std::ranges::any_of(stems, [&](const TStemRef& ref) { return ref.staff == staff && ref.stem == stem; });
}

bool CLocBeamPage::HasStemEnd(const TStemRef& ref) const
{
    return std::ranges::find(stems, ref) != stems.end();
}

void CLocBeamPage::MergeStems(const CLocBeamPage& other)
{
    for (const TStemRef& ref : other.stems) {
        if (!HasStem(ref.staff, ref.stem))
            stems.push_back(ref);
    }
}

void CLocBeamPage::SortStems()
{
    std::ranges::sort(stems, {}, [](const TStemRef& ref) { return std::pair(ref.staff, -ref.stem); });
}

int CLocBeamPage::GetMainStaff() const
{
    if (stems.empty())
        throw CLocExc_NoStemsInBeam();
    const auto stemsOnStaff = [&](const TStemRef& ref) {
        return std::ranges::count(stems, ref.staff, &TStemRef::staff);
    };
    return std::ranges::max_element(stems, {}, stemsOnStaff)->staff;
}

StemEnd CLocBeamPage::GetMajorityEnd() const
{
    return 2 * CountTopEnds(stems) <= StemCount() ? StemEnd::Bottom : StemEnd::Top;
}

std::optional<StemEnd> CLocBeamPage::StemReachesBeam(const TRect& stem, int tolerance, const TStaveParams& params) const
{
    if (stem.left > segment.end.x + tolerance || stem.right < segment.start.x - tolerance)
        return std::nullopt;
    const int row = segment.YAt((stem.left + stem.right + 1) / 2);
    const auto end = FindMeetingEnd(stem, row, segment.thickness, params);
    if (!end || !InkLeadsToStem(segment, stem, row, params))
        return std::nullopt;
    if (RectsMeet(stem, {segment.start.x, row, segment.end.x, row + segment.thickness}))
        return end;

    // A stem that does not touch the beam must at least come from the side of its other stems.
    const int topEnds = CountTopEnds(stems);
    const bool isMixed = topEnds > 0 && topEnds < StemCount();
    return isMixed || (topEnds == 0) == (end == StemEnd::Bottom) ? end : std::nullopt;
}

} // namespace notavio
