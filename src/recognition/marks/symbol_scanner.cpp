#include "recognition/marks/symbol_scanner.h"

#include "base/progress.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/dynamics_matcher.h"
#include "recognition/marks/measure_repeat_test.h"
#include "recognition/marks/nearest_staff.h"
#include "recognition/marks/rest_recognizer.h"
#include "recognition/notes/hollow_head_finder.h"
#include "recognition/notes/staff_stem_lists.h"
#include "recognition/page/page_state.h"
#include "recognition/page/wavy_line.h"

#include <climits>
#include <limits>

namespace notavio {
namespace {

constexpr int kInitialSegments = 1000;
constexpr int kMinRise = 4;
constexpr int kPairLimitInSpaces = 4;

int TopLine(const TStaffLines& staff)
{
    return std::min(staff.First().Top(), staff.Last().Top());
}

int BottomLine(const TStaffLines& staff)
{
    return std::max(staff.First().Bottom(), staff.Last().Bottom());
}

TRect UnionSegment(const TRect& a, const TRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Edges included.
bool PointInSegment(const TRect& box, int x, int y)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

bool SegmentContains(const TRect& outer, const TRect& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool HasCornerIn(const TRect& a, const TRect& b)
{
    return PointInSegment(b, a.left, a.top) || PointInSegment(b, a.right, a.top) ||
           PointInSegment(b, a.left, a.bottom) || PointInSegment(b, a.right, a.bottom);
}

} // namespace

CSymbolScanner::CSymbolScanner(TPageState& page, CStaffStemLists* collector) : m_page(page), m_collector(collector)
{
    m_segments.reserve(kInitialSegments);
}

CSymbolScanner::~CSymbolScanner() = default;

// The staff bands at odd places, the gaps around them at even ones; each with the height of its staff.
std::vector<TRect> CSymbolScanner::Bands(std::vector<int>& heights) const
{
    const std::vector<TStaffLines>& staves = m_page.staves;
    const int n = static_cast<int>(staves.size());
    std::vector<TRect> bands;
    for (int k = 0; k <= 2 * n; ++k) {
        TRect band;
        int h = 0;
        if (k % 2 == 1) {
            const TStaffLines& staff = staves[k / 2];
            h = staff.First().Height();
            band = {staff.left, TopLine(staff) - (h >> 1), staff.right, BottomLine(staff) + (h >> 1)};
        } else if (k == 0) {
            h = staves[0].First().Height();
            band = {staves[0].left, 0, staves[0].right, TopLine(staves[0])};
        } else if (k == 2 * n) {
            h = staves[n - 1].First().Height();
            band = {staves[n - 1].left, BottomLine(staves[n - 1]), staves[n - 1].right, m_page.Height()};
        } else {
            const TStaffLines& above = staves[k / 2 - 1];
            const TStaffLines& below = staves[k / 2];
            h = (above.First().Height() + below.First().Height()) / 2;
            band = {std::min(above.left, below.left), BottomLine(above), std::max(above.right, below.right),
                    TopLine(below)};
        }
        band.top = std::max(band.top, 0);
        bands.push_back(band);
        heights.push_back(h);
    }
    return bands;
}

bool CSymbolScanner::Run(IProgress& progress)
{
    if (m_page.staves.empty())
        return true;
    CProgressRange range(progress, 2);
    std::vector<int> heights;
    const std::vector<TRect> bands = Bands(heights);
    for (size_t k = 0; k < bands.size(); ++k) {
        const bool isStaff = k % 2 == 1;
        if (m_flags & (isStaff ? kScanStaffBands : kScanGapBands))
            ScanBand(bands[k], heights[k] >> 1);
    }
    if (!range.Step())
        return false;
    const bool finished = Classify(progress);
    range.Step();
    return finished;
}

void CSymbolScanner::CompressSlopes(std::vector<int>& values)
{
    const size_t n = values.size();
    for (size_t i = 0; i < n;) {
        if (values[i] > 0) {
            size_t j = i + 1;
            for (; j < n && values[j] > 0; ++j) {
                values[i] += values[j];
                values[j] = 0;
            }
            i = j;
        } else if (values[i] < 0) {
            size_t j = i;
            for (; j + 1 < n && values[j + 1] < 0; ++j) {
                values[j + 1] += values[j];
                values[j] = 0;
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
}

// Cuts the band where the column counts rise and fall again within the bump width.
void CSymbolScanner::ScanBand(const TRect& band, int maxBumpWidth)
{
    if (band.IsEmpty())
        return;
    m_page.runs.ColumnProjection(band, m_profile);
    const int width = m_profile.Size();
    std::vector<int> slopes(width, 0);
    for (int x = 0; x + 1 < width; ++x)
        slopes[x] = m_profile[x + 1] - m_profile[x];
    CompressSlopes(slopes);

    for (int x = 0; x < width;) {
        if (slopes[x] < kMinRise) {
            ++x;
            continue;
        }
        int best = INT_MAX;
        int bestEnd = -1;
        int sum = slopes[x];
        for (int j = x + 1; j < width && j - x < maxBumpWidth; ++j) {
            sum += slopes[j];
            if (slopes[j] < 0 && std::abs(sum) < best) {
                best = std::abs(sum);
                bestEnd = j;
            }
        }
        if (bestEnd < 0) {
            x += 2;
            continue;
        }
        if (bestEnd - x > 1)
            ScanStripRows({band.left + x, band.top, band.left + bestEnd, band.bottom});
        x = (x + bestEnd) / 2 + 2;
    }
}

std::optional<CSymbolScanner::TSpan> CSymbolScanner::FindProfileSpan(int start, int end, int threshold,
                                                                     const TProfile& profile, int& next)
{
    int s = start;
    while (s < end && profile[s] <= threshold)
        ++s;
    if (s >= end) {
        next = end;
        return std::nullopt;
    }
    for (int e = s + 1; e < end; ++e) {
        if (profile[e] < threshold) {
            next = e;
            return TSpan{s, e};
        }
    }
    next = end;
    return TSpan{s, end - 1};
}

void CSymbolScanner::ScanStripRows(const TRect& strip)
{
    const TProfile rows = m_page.runs.RowProjection(strip);
    for (int next = 0; next < rows.Size();) {
        if (const auto span = FindProfileSpan(next, rows.Size(), 1, rows, next))
            ScanBlockColumns({strip.left, strip.top + span->first, strip.right, strip.top + span->end});
    }
}

void CSymbolScanner::ScanBlockColumns(const TRect& block)
{
    if (block.IsEmpty())
        return;
    const TProfile columns = m_page.runs.ColumnProjection(block);
    for (int next = 0; next < columns.Size();) {
        if (const auto span = FindProfileSpan(next, columns.Size(), columns.min + 2, columns, next))
            ScanPieceRows({block.left + span->first, block.top, block.left + span->end, block.bottom});
    }
}

void CSymbolScanner::ScanPieceRows(const TRect& piece)
{
    if (piece.IsEmpty())
        return;
    const TProfile rows = m_page.runs.RowProjection(piece);
    for (int next = 0; next < rows.Size();) {
        if (const auto span = FindProfileSpan(next, rows.Size(), 1, rows, next))
            AddSegment({piece.left, piece.top + span->first, piece.right, piece.top + span->end}, true);
    }
}

bool CSymbolScanner::SegmentsOverlap(const TRect& a, const TRect& b)
{
    return HasCornerIn(a, b) || HasCornerIn(b, a);
}

void CSymbolScanner::AddSegment(const TRect& box, bool merge)
{
    if (!merge || !MergeSegment(box))
        m_segments.push_back({box, false});
}

bool CSymbolScanner::MergeSegment(const TRect& box)
{
    for (int index = static_cast<int>(m_segments.size()) - 1; index >= 0; --index) {
        if (!SegmentsOverlap(m_segments[index].box, box))
            continue;
        const TRect joined = UnionSegment(m_segments[index].box, box);
        m_segments[index] = m_segments.back();
        m_segments.pop_back();
        AddSegment(joined, true);
        return true;
    }
    return false;
}

int CSymbolScanner::NearestStaff(const TRect& box) const
{
    return notavio::NearestStaff(m_page.staves, box);
}

int CSymbolScanner::FindCompanionAbove(const TRect& box) const
{
    const int w = box.Width();
    const int h = box.Height();
    for (size_t index = 0; index < m_segments.size(); ++index) {
        const TScanSegment& s = m_segments[index];
        if (!s.consumed && s.box.bottom <= box.top && s.box.left >= box.left - w / 2 &&
            s.box.right <= box.right + w / 2 && box.top - s.box.bottom < h / 2)
            return static_cast<int>(index);
    }
    return -1;
}

void CSymbolScanner::ConsumeInside(const TRect& box)
{
    for (TScanSegment& s : m_segments) {
        if (!s.consumed && s.box.left >= box.left && s.box.right <= box.right && s.box.top >= box.top &&
            s.box.bottom <= box.bottom)
            s.consumed = true;
    }
}

void CSymbolScanner::CompactSegments()
{
    std::erase_if(m_segments, [](const TScanSegment& s) { return s.consumed; });
}

bool CSymbolScanner::CanPair(const TRect& a, const TRect& b, int limit) const
{
    if (SegmentContains(a, b) || SegmentContains(b, a))
        return false;
    const TRect joined = UnionSegment(a, b);
    return joined.Width() <= limit && joined.Height() <= limit;
}

bool CSymbolScanner::Classify(IProgress& progress)
{
    if (m_flags & kScanRests)
        m_rests = std::make_unique<CRestRecognizer>(m_page.runs, m_page.staves);
    if (m_flags & kScanDynamics)
        m_dynamics = std::make_unique<CDynamicsMatcher>(m_page);
    if ((m_flags & kScanHeads) && m_collector)
        m_heads = std::make_unique<CHollowHeadFinder>(m_page);
    if (m_flags & kScanMeasureRepeats)
        m_repeats = std::make_unique<CMeasureRepeatTest>(m_page.runs, m_page.staves);
    int spacing = 0;
    for (const TStaffLines& staff : m_page.staves)
        spacing += staff.lineSpacing;
    const int pairLimit = kPairLimitInSpaces * (spacing / m_page.StaffCount());

    bool finished = true;
    {
        CProgressRange range(progress, 2);
        TryAllSegments();
        finished = range.Step();
        if (finished && (m_flags & kScanPairs)) {
            CompactSegments();
            finished = PairSegments(pairLimit, progress);
        }
        range.Step();
    }
    m_rests.reset();
    m_dynamics.reset();
    m_heads.reset();
    m_repeats.reset();
    return finished;
}

void CSymbolScanner::TryAllSegments()
{
    for (size_t index = 0; index < m_segments.size(); ++index) {
        TRect box = m_segments[index].box;
        if (!m_segments[index].consumed && !box.IsEmpty() && TryCandidate(box))
            m_segments[index].consumed = true;
    }
}

bool CSymbolScanner::PairSegments(int limit, IProgress& progress)
{
    const int count = static_cast<int>(m_segments.size());
    if (count < 2)
        return true;
    CProgressRange range(progress, count - 1);
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count && !m_segments[i].consumed; ++j) {
            if (m_segments[j].consumed || !CanPair(m_segments[i].box, m_segments[j].box, limit))
                continue;
            const TRect joined = UnionSegment(m_segments[i].box, m_segments[j].box);
            TRect box = joined;
            if (box.IsEmpty() || !TryCandidate(box))
                continue;
            m_segments[i].consumed = m_segments[j].consumed = true;
            ConsumeInside(box);
            ConsumeInside(joined);
        }
        if (!range.Step())
            return false;
    }
    return true;
}

// Flagged rests often come apart from the hooks above them; a box that joins them is asked again.
bool CSymbolScanner::TryRest(TRect& box, int staff)
{
    int code = 0;
    int value = 0;
    TRect rest = box;
    if (!m_rests->Recognize(rest, staff, code, value))
        return false;
    int restCode = code;
    while (restCode >= kEighthRest && restCode <= kThirtySecondRest) {
        const int companion = FindCompanionAbove(rest);
        if (companion < 0)
            break;
        TRect joined = UnionSegment(rest, m_segments[companion].box);
        if (!m_rests->Recognize(joined, staff, code, value))
            break;
        m_segments[companion].consumed = true;
        rest = joined;
        restCode = code;
    }
    try {
        m_page.locator->GetStaffStems(staff);
        m_page.locator->rests.AddRest(staff, rest, restCode);
        m_page.findings.AddBox("rests", rest, FindingColor::Teal, std::to_string(restCode));
    } catch (const CLocExc&) {
        // The box is used up all the same.
    }
    box = rest;
    return true;
}

bool CSymbolScanner::TryHeads(const TRect& box, int staff)
{
    if (!m_heads->FindHeads(box, staff, m_page.locator->GetStaffStems(staff).params))
        return false;
    for (const TFoundHead& head : m_heads->Heads())
        m_page.findings.AddBox("heads", head.rect, FindingColor::Green, std::to_string(head.position));
    SkipOnLocateFailure([&] { m_collector->AddNoteHeads(staff, m_heads->Heads()); });
    return true;
}

// A piece of a wavy line, whose waves are no longer than a quarter of the staff's height. A full list uses it up all
// the same.
bool CSymbolScanner::TryArpeggio(const TRect& box, int staff)
{
    const int period = m_page.locator->GetStaffStems(staff).params.height / 4;
    const std::optional<TRect> piece = TestWavyLine(m_page, box, std::numeric_limits<int>::max(), period);
    if (!piece)
        return false;
    m_page.locator->arpeggios.AddMark(box, staff, m_page.staves);
    m_page.findings.AddBox("arpeggios", box, FindingColor::Orange);
    return true;
}

// A box that a recogniser cannot handle is left as it was; it never costs the page.
bool CSymbolScanner::TryCandidate(TRect& box)
{
    const int staff = NearestStaff(box);
    try {
        if (m_rests && TryRest(box, staff))
            return true;
        if (m_heads && TryHeads(box, staff))
            return true;
        if ((m_flags & kScanArpeggios) && TryArpeggio(box, staff))
            return true;
        if (m_dynamics) {
            TRect copy = box;
            if (m_dynamics->Try(copy, staff))
                return true;
        }
        bool weak = false;
        if (TRect sign = box; m_repeats && m_repeats->Test(staff, sign, weak)) {
            // A weak sign repeats only a bar that holds nothing else.
            m_page.locator->measureRepeats.Add(staff, sign, weak ? 1 : 0);
            m_page.findings.AddBox("repeats", sign, FindingColor::Brown, weak ? "weak" : "");
            return true;
        }
    } catch (const CLocExc&) {
    }
    return false;
}

} // namespace notavio
