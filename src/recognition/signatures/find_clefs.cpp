#include "recognition/signatures/find_clefs.h"

#include "recognition/page/page_state.h"
#include "recognition/page/profile_peaks.h"
#include "recognition/signatures/clef_scores.h"

#include <cmath>
#include <deque>
#include <functional>

namespace notavio {
namespace {

// Grades above these are clefs at the opening of a staff; anything below all three may be a percussion clef.
constexpr double kMinGScore = 0.64;
constexpr double kMinFScore = 0.66;
constexpr double kMinCScore = 0.55;
// A clef within a staff has to be plainer.
constexpr double kMinChangeScore = 0.86;
constexpr int kMaxListedChanges = 40;

// The rows of the staff at the two ends of the stretch that is searched.
struct TStaffExtent {
    TRect left;
    TRect right;
};

struct TCandidate {
    TRect box;
    double score = -1;
    FoundClef kind = FoundClef::None;
};

// One search over a stretch of a staff: the stretch, its column profile, and what the candidates came to.
class CClefSearch {
public:
    CClefSearch(const TPageState& page, int staff, const TRect& region, const TStaffExtent& extent, ClefPlace place)
        : m_page(page),
          m_scoring{page.runs, page.staves[staff], page.shortUnit},
          m_region(region),
          m_extent(extent),
          m_place(place),
          m_height(region.Height())
    {
    }

    void FindF();
    void FindG();
    void FindC();

    // At the opening: the best candidate so far. Within a staff: every accepted one.
    const TCandidate& Best() const { return m_best; }
    std::vector<TClefFinding>& Changes() { return m_changes; }

private:
    TProfile Columns(int top, int bottom) const
    {
        return m_page.runs.ColumnProjection({m_region.left, top, m_region.right, bottom});
    }
    TRect CandidateBox(int first, int last) const;
    void Offer(const TCandidate& candidate);
    void FlushPending();
    template <class TScore>
    void ScorePeakRuns(const TProfile& profile, int threshold, int lookBack, TScore score,
                       const std::vector<TRect>* skip);

    const TPageState& m_page;
    const TClefScoring m_scoring;
    const TRect m_region;
    const TStaffExtent m_extent;
    const ClefPlace m_place;
    const int m_height;
    TCandidate m_best;
    std::optional<TCandidate> m_pending;
    std::vector<TClefFinding> m_changes;
};

TRect CClefSearch::CandidateBox(int first, int last) const
{
    int top = m_region.top;
    int bottom = m_region.bottom;
    const TRect& a = m_extent.left;
    const TRect& b = m_extent.right;
    if (std::abs(a.top - b.top) > m_height / 8 && m_region.Width() > 0) {
        top = a.top + (b.top - a.top) * first / m_region.Width();
        bottom = a.bottom + (b.bottom - a.bottom) * first / m_region.Width();
    }
    return {m_region.left + first, top, m_region.left + last + 1, bottom};
}

void CClefSearch::Offer(const TCandidate& candidate)
{
    if (m_place == ClefPlace::Opening) {
        if (candidate.score > m_best.score)
            m_best = candidate;
        return;
    }
    if (candidate.score <= kMinChangeScore)
        return;
    if (m_pending && m_pending->box.left < candidate.box.right && candidate.box.left < m_pending->box.right) {
        if (!(m_pending->score > candidate.score))
            m_pending = candidate;
        return;
    }
    FlushPending();
    m_pending = candidate;
}

void CClefSearch::FlushPending()
{
    if (m_pending)
        m_changes.push_back({m_pending->kind, m_pending->box});
    m_pending.reset();
}

// Bass clefs: the profile is cut where it stops rising or falling, into single pieces, and pieces are also joined by
// two and by three, since the dots stand apart from the body.
void CClefSearch::FindF()
{
    TProfile profile = Columns(m_region.top, m_region.bottom);
    std::vector<int>& p = profile.counts;
    const int n = profile.Size();
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 1; c < n - 1; ++c)
            p[c] = (p[c - 1] + 2 * p[c] + p[c + 1] + 2) / 4;
    const int h = m_height;
    const auto at = [&](int c) { return c >= 0 && c < n ? p[c] : 0; };

    int st = 0;
    if (m_place == ClefPlace::Opening) {
        st = n;
        for (int c = 0; c < std::min(n, h / 3); ++c)
            if (p[c] > (h + 2) / 4) {
                st = c;
                break;
            }
    }
    enum class Trend { None, Rising, Falling };
    enum class Kind { None, Single, Several };
    const auto isRising = [&](int c) { return at(c) >= at(c - 2) + 3 || (c >= 3 && at(c) >= at(c - 3) + 3); };
    const auto isFalling = [&](int c) { return at(c) <= at(c - 2) - 3 || (c >= 3 && at(c) <= at(c - 3) - 3); };

    int c = st + 2;
    std::optional<int> prevStart;
    int scanBegin = st;
    std::optional<int> mark;
    Kind lastKind = Kind::None;
    std::deque<std::pair<int, int>> pieces;
    const auto score = [&](int a, int b) {
        TCandidate candidate{CandidateBox(a, b)};
        candidate.kind = FoundClef::F;
        candidate.score = ScoreFClef(m_scoring, candidate.box, m_place);
        Offer(candidate);
    };
    while (st < n) {
        const int near = (h + 8) / 16;
        if (lastKind == Kind::Single && pieces.size() == 3 && pieces[1].first <= pieces[0].second + near &&
            pieces[2].first <= pieces[1].second + near) {
            score(pieces[0].first, c);
            lastKind = Kind::Several;
            continue;
        }
        if (prevStart && *prevStart < st && st - scanBegin <= h / 8 + 1 && !pieces.empty()) {
            score(*prevStart, c);
            prevStart = st = pieces.back().first;
            lastKind = Kind::Several;
            continue;
        }
        prevStart = st;
        scanBegin = c;
        st = c;
        // The scan of one piece.
        std::optional<int> pieceEnd;
        bool endsLoop = false;
        while (!pieceEnd && !endsLoop) {
            if (c >= n) {
                pieceEnd = c;
                break;
            }
            Trend trend = Trend::None;
            int s = n;
            for (int x = c; x < n; ++x) {
                if (isRising(x)) {
                    if (trend == Trend::Falling) {
                        s = x;
                        break;
                    }
                    trend = Trend::Rising;
                    mark.reset();
                } else if (isFalling(x)) {
                    trend = Trend::Falling;
                    mark.reset();
                } else if (st <= scanBegin + 2 && prevStart && at(x) >= at(*prevStart) + 3) {
                    if (!mark)
                        mark = x;
                } else if (trend == Trend::None) {
                    st = x;
                    mark = x;
                } else if (trend == Trend::Falling && mark && x - *mark > 2) {
                    s = x - 2;
                    break;
                } else if (!mark) {
                    mark = x;
                } else if (x - *mark > 2 && 3 * std::abs(at(x) - at(st)) < x - *mark) {
                    trend = Trend::None;
                    st = x;
                    mark = x;
                }
            }
            if (s == st || (s == st + 1 && s >= n))
                endsLoop = true;
            else if (s < st + h / 8 - 1)
                c = s;
            else
                pieceEnd = s - 1;
            if (c >= n && !pieceEnd && !endsLoop)
                endsLoop = true;
        }
        if (endsLoop)
            break;
        score(st, *pieceEnd);
        pieces.push_back({st, *pieceEnd});
        if (pieces.size() > 3)
            pieces.pop_front();
        c = std::max(*pieceEnd, c + 1);
        lastKind = Kind::Single;
    }
    FlushPending();
}

// Runs of tall columns, alone and joined with the one or two runs before them.
template <class TScore>
void CClefSearch::ScorePeakRuns(const TProfile& profile, int threshold, int lookBack, TScore score,
                                const std::vector<TRect>* skip)
{
    const int h = m_height;
    std::vector<TPeakRun> found;
    for (int x = 0; x < profile.Size(); ++x) {
        const std::optional<TPeakRun> run = FindPeakRun(profile, threshold, x);
        if (!run)
            continue;
        found.push_back(*run);
        x = run->last;
        std::vector<std::pair<int, int>> candidates{{run->first, run->last}};
        int first = run->first;
        for (int back = 2; back <= lookBack + 1 && back <= std::ssize(found); ++back) {
            const TPeakRun& earlier = found[found.size() - back];
            const TPeakRun& next = found[found.size() - back + 1];
            if (run->last - earlier.first > h || next.first - earlier.last > h / 2)
                break;
            first = earlier.first;
            candidates.push_back({first, run->last});
        }
        for (const auto& [a, b] : candidates) {
            if (b - a < h / 4 || b - a > h)
                continue;
            const TRect box = CandidateBox(a, b);
            if (skip && std::ranges::any_of(*skip, [&](const TRect& other) {
                    return other.left < box.right && box.left < other.right;
                }))
                continue;
            score(a, b);
        }
    }
}

void CClefSearch::FindG()
{
    const int h = m_height;
    const int threshold = (5 * h + 8) / 16 + (h < 30 ? 1 : 0);
    std::vector<TRect> accepted;
    const auto score = [&](int a, int b) {
        TCandidate candidate{CandidateBox(a, b)};
        candidate.kind = FoundClef::G;
        candidate.score = ScoreGClef(m_scoring, candidate.box, m_place);
        if (m_place == ClefPlace::Change && candidate.score > kMinChangeScore &&
            std::ssize(accepted) < kMaxListedChanges)
            accepted.push_back(candidate.box);
        Offer(candidate);
    };
    ScorePeakRuns(Columns(m_region.top, m_region.bottom), threshold, 2, score, nullptr);
    FlushPending();

    // The lower part holds the clef's bowl, which stands clear of what crowds its upper part.
    const TProfile lower = Columns(m_region.top + (5 * h + 4) / 8, m_region.bottom);
    const int lowerThreshold = std::max({(threshold - 1) / 2 - 2, (h + 5) / 10 + 1, lower.min + 1});
    const std::vector<TRect> firstPass = accepted;
    ScorePeakRuns(lower, lowerThreshold, 2, score, m_place == ClefPlace::Change ? &firstPass : nullptr);
    FlushPending();
}

void CClefSearch::FindC()
{
    const int h = m_height;
    const int inset = (h + 2) / 4;
    const auto score = [&](int a, int b) {
        TCandidate candidate{CandidateBox(a, b)};
        const int staffTop = candidate.box.top;
        const int staffBottom = candidate.box.bottom;
        candidate.score = ScoreCClef(m_scoring, candidate.box);
        const int fromTop = candidate.box.top - staffTop;
        const int fromBottom = staffBottom - candidate.box.bottom;
        if (std::abs(fromTop - fromBottom) >= (h + 2) / 4)
            candidate.kind = fromTop < fromBottom ? FoundClef::CFourthLine : FoundClef::CSecondLine;
        else
            candidate.kind = FoundClef::CThirdLine;
        Offer(candidate);
    };
    ScorePeakRuns(Columns(m_region.top + inset, m_region.bottom - inset), (5 * h + 8) / 16, 3, score, nullptr);
    FlushPending();
}

// Two short thick uprights that span the two middle spaces.
std::optional<TRect> ScorePercussionClef(const TPageState& page, const TRect& region)
{
    const TProfile profile = page.runs.ColumnProjection(region);
    const int sp = region.Height() / 4;
    const int lo = static_cast<int>(1.8 * sp);
    const int hi = static_cast<int>(2.2 * sp);
    const int near = static_cast<int>(0.4 * sp);
    const int top = region.top;
    double score = 0;
    TRect box;
    int reference = -sp;
    const auto fits = [&](int column) {
        const TRun run = page.runs.FindColumnRun(region.left + column, top + sp);
        const int last = run.end - 1;
        return run.ink && run.start > top + sp - 0.5 * sp && run.start < top + sp + 0.2 * sp &&
               last > top + 3 * sp - 0.2 * sp && last < top + 3 * sp + 0.5 * sp;
    };
    for (int i = 0; i < profile.Size(); ++i) {
        if (profile[i] <= lo || profile[i] >= hi)
            continue;
        if (i - reference <= near || i - reference >= sp) {
            reference = i;
            continue;
        }
        if (fits(i))
            score = 0.5;
        if (fits(reference))
            score += 0.5;
        box = {region.left + reference, top + sp, region.left + i, top + 3 * sp};
        if (score > 0)
            reference = i;
    }
    return score > 0 ? std::optional(box) : std::nullopt;
}

// Moves the left side past a brace or barline and the gap behind it.
int FindClefStart(const TProfile& profile, int height)
{
    std::optional<int> candidate;
    std::optional<int> gapStart;
    for (int k = 0; k <= profile.Size() - 2; ++k) {
        if (!candidate && profile[k] > (height + 4) / 8)
            candidate = k;
        if (profile[k] >= 2) {
            gapStart.reset();
        } else if (!gapStart) {
            gapStart = k;
        } else if (candidate && k - *gapStart >= (height + 8) / 16 && k < (height + 2) / 3) {
            candidate.reset();
        }
    }
    return candidate.value_or(0);
}

} // namespace

TClefFinding FindStaffClef(const TPageState& page, int staff)
{
    const TStaffLines& lines = page.staves[staff];
    const int top = lines.First().Top();
    const int bottom = lines.First().Bottom();
    const int height = bottom - top;
    if (height < 8)
        return {};
    const int c0 = lines.left;
    TRect region{std::max(0, c0 - (height + 2) / 4), top, std::min(c0 + 9 * height / 8, page.Width() - 1), bottom};
    region.left += FindClefStart(page.runs.ColumnProjection(region), height);
    if (region.Width() < height / 4)
        return {};

    const TStaffExtent extent{region, region};
    const auto search = [&](void (CClefSearch::*find)()) {
        CClefSearch clefs(page, staff, region, extent, ClefPlace::Opening);
        (clefs.*find)();
        return clefs.Best();
    };
    const TCandidate f = search(&CClefSearch::FindF);
    const TCandidate g = search(&CClefSearch::FindG);
    const TCandidate c = search(&CClefSearch::FindC);

    TClefFinding found;
    if (g.score <= kMinGScore && f.score <= kMinFScore && c.score <= kMinCScore) {
        if (const std::optional<TRect> box = ScorePercussionClef(page, region))
            found = {FoundClef::Percussion, *box};
    } else if (g.score > kMinGScore && g.score >= f.score && g.score >= c.score) {
        found = {FoundClef::G, g.box};
    } else if (f.score > kMinFScore && f.score >= c.score) {
        found = {FoundClef::F, f.box};
    } else if (c.score > kMinCScore) {
        found = {c.kind, c.box};
    }
    found.box.left = std::max(found.box.left, c0);
    return found;
}

std::vector<TClefFinding> FindClefChanges(const TPageState& page, int staff, const TRect& gap)
{
    const TStaffLines& lines = page.staves[staff];
    const TStaffSample atLeft = lines.GetLinesAt(gap.left);
    const TStaffSample atRight = lines.GetLinesAt(gap.right);
    const int height = (atLeft.Height() + atRight.Height() + page.shortUnit + 1) / 2;
    const TStaffExtent extent{{std::max(gap.left, 0), std::max(atLeft.Top(), 0), std::min(gap.right, page.Width()),
                               std::min(atLeft.Bottom(), page.Height())},
                              {std::max(gap.left, 0), std::max(atRight.Top(), 0), std::min(gap.right, page.Width()),
                               std::min(atRight.Bottom(), page.Height())}};
    const int top = (extent.left.top + extent.right.top) / 2;
    const int bottom = (extent.left.bottom + extent.right.bottom) / 2;
    TRect probe{0, top, std::min(extent.left.right + 3 * height / 8, page.Width() - 1), bottom};
    probe.left = std::max(extent.left.left, probe.right - height);
    const TProfile columns = page.runs.ColumnProjection(probe);
    for (int x = columns.Size() - 1; x >= 0; --x)
        if (columns[x] > (height + 10) / 20) {
            probe.right = probe.left + x;
            break;
        }
    probe.left = extent.left.left;
    if (probe.Width() < height / 4 || height < 8)
        return {};

    CClefSearch search(page, staff, probe, extent, ClefPlace::Change);
    search.FindF();
    search.FindG();
    search.FindC();
    std::vector<TClefFinding> changes = std::move(search.Changes());
    std::ranges::sort(changes, {}, [](const TClefFinding& clef) { return clef.box.left; });
    return changes;
}

} // namespace notavio
