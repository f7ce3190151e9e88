#include "recognition/notes/accidental_locators.h"
#include "recognition/notes/loc_stem.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <utility>

namespace notavio {

namespace {

constexpr int kMaxOverlapPermille = 500;
constexpr int kNeighbourHeads = 2;
constexpr int kStepsThatClear = 6; // Accidentals this far apart can stand in one column.

int OverlapPermille(const TRect& a, const TRect& b)
{
    const TRect shared = a.Intersected(b);
    return Scale(shared.Width() * shared.Height(), 1000, a.Width() * a.Height());
}

// A flat, with a second flat or a cancelling natural close before it.
TFoundAccidental LocateFlats(const CRunLengthImage& runs, TAccidentalSite site)
{
    const TFoundAccidental flat = LocateFlatBeforeNote(runs, site);
    if (!flat)
        return {};
    site.right = flat.box.left - 1;
    const auto standsClose = [&](const TFoundAccidental& other) {
        return other && flat.box.left - other.box.right <= flat.box.Width() / 4;
    };
    if (const TFoundAccidental second = LocateFlatBeforeNote(runs, site); standsClose(second))
        return {Accidental::DoubleFlat, flat.box.United(second.box), std::max(flat.score, second.score)};
    if (const TFoundAccidental second = LocateSharpOrNatural(runs, site); standsClose(second))
        return {Accidental::Flat, flat.box.United(second.box), (flat.score + second.score) / 2};
    return flat;
}

// A flat has no stroke that goes on below its bowl.
bool HasStrokeBelow(const CRunLengthImage& runs, const TRect& flat, const TRect& crossed)
{
    const TRect both = flat.United(crossed);
    const TRect below{both.left, flat.bottom - flat.Height() / 4, both.right, crossed.bottom};
    return runs.ColumnProjection(below).max >= below.Height() / 2 + below.Height() / 4;
}

TFoundAccidental SettleAccidental(const CRunLengthImage& runs, const TAccidentalSite& site)
{
    if (const TFoundAccidental doubleSharp = ScoreDoubleSharp(runs, site))
        return doubleSharp;
    const TFoundAccidental crossed = LocateSharpOrNatural(runs, site);
    const TFoundAccidental flat = LocateFlats(runs, site);
    if (crossed && flat.kind == Accidental::Flat && HasStrokeBelow(runs, flat.box, crossed.box))
        return crossed;
    return crossed.score < flat.score ? flat : crossed;
}

// The accidentals of a chord stand staggered, so the search for one goes on to the left of its neighbours'.
class CChordAccidentals {
public:
    CChordAccidentals(const CLocStem& stem, const TStaveParams& params);

    void Find();
    const TFoundAccidental& Result(int head) const { return m_heads[head].found; }

private:
    struct THead {
        TAccidentalSite site;
        TFoundAccidental found;
        bool isDue = true;

        void SearchBefore(int column)
        {
            isDue |= column < site.right;
            site.right = std::min(site.right, column);
        }
    };

    void SettleOverlaps();
    void MovePastNeighbours();

    const CRunLengthImage& m_runs;
    std::vector<THead> m_heads;
};

CChordAccidentals::CChordAccidentals(const CLocStem& stem, const TStaveParams& params) : m_runs(params.Runs())
{
    const TStaffSample lines = params.staff->GetLinesAt(stem.rect.left);
    for (const TLocNote& note : stem.notes) {
        const int left = note.isLeft || stem.stemless ? note.head.left : stem.rect.left;
        m_heads.push_back({{left, note.CenterRow(), note.position, lines.Top(), params.height}, {}});
    }
}

void CChordAccidentals::Find()
{
    while (std::ranges::any_of(m_heads, &THead::isDue)) {
        for (THead& head : m_heads) {
            if (std::exchange(head.isDue, false))
                head.found = SettleAccidental(m_runs, head.site);
        }
        SettleOverlaps();
        MovePastNeighbours();
    }
}

void CChordAccidentals::SettleOverlaps()
{
    for (auto a = m_heads.begin(); a != m_heads.end(); ++a) {
        for (auto b = a + 1; b != m_heads.end() && a->found; ++b) {
            if (!b->found || OverlapPermille(a->found.box, b->found.box) <= kMaxOverlapPermille)
                continue;
            const auto merit = [&](const THead& head) {
                return std::pair(head.found.score, m_runs.ColumnProjection(head.found.box).max);
            };
            const auto [loser, winner] = merit(*a) <= merit(*b) ? std::pair(a, b) : std::pair(b, a);
            loser->found = {};
            loser->SearchBefore(winner->found.box.left);
        }
    }
}

void CChordAccidentals::MovePastNeighbours()
{
    const int count = static_cast<int>(m_heads.size());
    for (int i = 0; i < count; ++i) {
        const THead& head = m_heads[i];
        for (int k = std::max(0, i - kNeighbourHeads); k < std::min(count, i + kNeighbourHeads + 1); ++k) {
            THead& other = m_heads[k];
            if (!other.found && std::abs(other.site.position - head.site.position) < kStepsThatClear)
                other.SearchBefore(head.found ? head.found.box.left - 1 : head.site.right);
        }
    }
}

} // namespace

int CLocStem::FindAccidentals(const TStaveParams& params, bool isLate)
{
    CChordAccidentals search(*this, params);
    search.Find();
    int count = 0;
    for (int i = 0; i < NoteCount(); ++i) {
        const TFoundAccidental& found = search.Result(i);
        if (!found)
            continue;
        notes[i].accidental = found.kind;
        notes[i].accidentalRect = found.box;
        notes[i].accidentalFoundLate = isLate;
        bounds = bounds.United(found.box);
        ++count;
    }
    return count;
}

} // namespace notavio
