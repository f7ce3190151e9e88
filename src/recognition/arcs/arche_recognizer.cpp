#include "recognition/arcs/arche_recognizer.h"

#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_rects.h"
#include "recognition/page/page_state.h"

#include <cstdlib>

namespace notavio {
namespace {

// A staff with an ossia over it, or an ossia itself, has no neighbour to share the gap with.
bool HasOssiaLink(const TPageState& page, int staff)
{
    return page.staves[staff].isOssia || (staff > 0 && page.staves[staff - 1].isOssia);
}

constexpr int kFirstLinesTested = 5;

} // namespace

void CArcheRecognizer::RemoveAll()
{
    m_arcs.clear();
    m_tuplets.clear();
    m_endings.clear();
}

const CRunLengthImage& CArcheRecognizer::Runs() const
{
    return m_page->runs;
}

int CArcheRecognizer::StaffCount() const
{
    return m_page->StaffCount();
}

const TStaveParams& CArcheRecognizer::ParamsOf(int staff) const
{
    return m_page->locator->GetStaffStems(staff).params;
}

int CArcheRecognizer::S() const
{
    return m_params.staff->lineSpacing;
}

int CArcheRecognizer::T() const
{
    return m_params.staff->lineInk;
}

bool CArcheRecognizer::FindTuplets() const
{
    return m_page->options.findTuplets;
}

CArcheInfo CArcheRecognizer::NewArc() const
{
    return CArcheInfo(&m_page->runs, m_page->locator.get());
}

void CArcheRecognizer::SelectStaff(int staff)
{
    m_params = ParamsOf(staff);
    m_staff = staff;
    m_halfHeadWidth = H() / 2;
}

// Each staff searches halfway to its neighbours, or two staff heights out where it has none.
void CArcheRecognizer::LocatePage(TPageState& page)
{
    RemoveAll();
    m_page = &page;
    if (FindTuplets())
        SkipOnLocateFailure([&] { LocateBeamedTuplets(); });

    const int count = StaffCount();
    for (int staff = 0; staff < count; ++staff) {
        SkipOnLocateFailure([&] {
            SelectStaff(staff);
            const int left = m_page->staves[staff].left;
            const int right = m_page->staves[staff].right;
            int top = std::max(0, Top(left) - 2 * Hs());
            if (staff > 0 && !HasOssiaLink(page, staff))
                top = (ParamsOf(staff - 1).BottomAt(left) + Top(left)) / 2;
            int bottom = std::min(page.Height(), Bottom(left) + 2 * Hs());
            if (staff + 1 < count && !HasOssiaLink(page, staff + 1))
                bottom = (Bottom(left) + ParamsOf(staff + 1).TopAt(left)) / 2;
            ScanBand({left, top, right, bottom});
        });
    }
    RemoveCrossedArcs();
    if (FindTuplets())
        CompleteTuplets();
    AddFindings(page.findings);
}

// Top down the seeds are the upper edges of strokes, bottom up their lower edges.
void CArcheRecognizer::ScanBand(const TRect& band)
{
    const TProfile counts = Runs().RowProjection(band);
    const int height = band.Height();
    const auto seedsOfRow = [&](int r) {
        std::vector<TRect> seeds;
        if (counts[r] <= H())
            return seeds;
        const int row = band.top + r;
        for (const TInkRun run : Runs().GetRowRecord(row)) {
            if (run.end > band.left && run.start < band.right && run.Length() > H())
                seeds.push_back({run.start, row, run.end, row});
        }
        return seeds;
    };
    for (int r = 0; r < height; ++r) {
        for (const TRect& seed : seedsOfRow(r))
            TrySeed(seed, true);
    }
    for (int r = height - 1; r >= 1; --r) {
        for (const TRect& seed : seedsOfRow(r))
            TrySeed(seed, false);
    }
}

void CArcheRecognizer::TrySeed(const TRect& seed, bool topDown)
{
    const TStaffSample lines = m_params.staff->GetLinesAt((seed.left + seed.right) / 2);
    const int tolerance = (T() / 5 + 2) / 2;
    for (int line = 0; line < std::min(lines.lineCount, kFirstLinesTested); ++line) {
        if (std::abs(lines.rows[line] - seed.top) <= tolerance)
            return;
    }
    for (const auto& arc : m_arcs) {
        if (BoxesMeet(arc->apex, seed))
            return;
    }

    if (topDown) {
        TryEnding(seed);
        if (FindTuplets())
            TryTupletSeed(seed);
    }
    if (TryCrescendo(seed) || TryDecrescendo(seed))
        return;
    TryArc(seed, topDown);
}

bool CArcheRecognizer::IsSkippedArc(int index) const
{
    const CArcheInfo& arc = *m_arcs[index];
    return IsInsideTuplet(arc.bounds) || m_page->locator->HitsFermata(arc.bounds) || IsDuplicateHairpin(index);
}

// Ties first, so that an arc that is no tie may still become a slur once it is known which notes the ties took.
void CArcheRecognizer::ApplyToScore(CScoreBuilder& builder)
{
    if (!m_page)
        return;
    for (int i = 0; i < std::ssize(m_arcs); ++i) {
        if (!IsSkippedArc(i))
            ApplyArc(*m_arcs[i], builder, false);
    }
    for (int i = 0; i < std::ssize(m_arcs); ++i) {
        CArcheInfo& arc = *m_arcs[i];
        if (arc.made || m_page->locator->HitsLongPedal(arc.bounds))
            continue;
        bool tieAbove = false;
        bool tieBelow = false;
        for (const auto& tie : m_arcs) {
            if (tie->kind != ArcheKind::Tie || tie->staff != arc.staff || !ShortRectsOverlapX(tie->bounds, arc.bounds))
                continue;
            tieAbove |= tie->apex.top < arc.apex.top;
            tieBelow |= tie->apex.bottom > arc.apex.bottom;
        }
        if (!IsSkippedArc(i))
            ApplyArc(arc, builder, !(tieAbove && tieBelow));
    }

    for (const TupletKind kind : {TupletKind::Square, TupletKind::Beamed, TupletKind::Round})
        OutputTuplets(builder, kind);

    for (const CEnding& ending : m_endings) {
        TRect rect = ending.rect;
        if (!m_page->locator->HitsGuitarFrame(rect))
            builder.MakeEnding(ending.staff, ending.rect, ending.leftHook, ending.rightHook, ending.numbers);
    }
}

} // namespace notavio
