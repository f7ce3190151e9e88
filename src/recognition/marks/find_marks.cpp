#include "recognition/marks/find_marks.h"

#include "recognition/marks/mark_detectors.h"
#include "recognition/marks/wavy_mark.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/convex_blob.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

using enum StemMark;

// The ink of the lines is a fair measure on old, heavy prints, but marks do not shrink when the lines get finer.
TMarkSearch MakeSearch(const TStaveParams& params)
{
    const int spacing = params.LineSpacing();
    return {params.Runs(), std::clamp(params.LineInk(), 3 * spacing / 4, spacing), params.blackWidth.mean};
}

// The areas above and below a symbol in which its marks can stand.
class CMarkAreas {
public:
    CMarkAreas(const TRect& symbol, const TStaveParams& params, int size)
        : m_symbol(symbol),
          m_top(std::min(symbol.top, params.TopAt(symbol.Center().x))),
          m_bottom(std::max(symbol.bottom, params.BottomAt(symbol.Center().x))),
          m_far(6 * size)
    {
    }

    // Within a distance of the symbol itself.
    TRect Near(Heading side, int distance) const
    {
        return side == Heading::Up ? Rows(m_symbol.top - distance, m_symbol.top)
                                   : Rows(m_symbol.bottom, m_symbol.bottom + distance);
    }
    TRect OutsideStaff(Heading side) const
    {
        return side == Heading::Up ? Rows(m_top - m_far, m_top) : Rows(m_bottom, m_bottom + m_far);
    }
    // From the symbol to beyond the staff.
    TRect Whole(Heading side) const { return Near(side, 1).United(OutsideStaff(side)); }

private:
    TRect Rows(int top, int bottom) const { return {m_symbol.left, top, m_symbol.right, bottom}; }

    TRect m_symbol;
    int m_top;
    int m_bottom;
    int m_far;
};

std::optional<TRect> FindDotMark(const TMarkSearch& search, const TRect& area)
{
    const int smallest = std::max(4, (search.size + 4) / 8);
    const int largest = search.size - (search.size + 2) / 4;
    const std::optional<TConvexBlob> dot = FindConvexBlob(search.runs, area, smallest, largest, smallest);
    return dot ? std::optional(dot->box) : std::nullopt;
}

// How far the ink of the stem's columns goes on beyond its tip, through a beam for instance.
int FindInkedTip(const CRunLengthImage& runs, const CLocStem& stem)
{
    const int middle = stem.rect.Center().y;
    int tip = middle;
    for (int x = stem.rect.left; x < stem.rect.right; ++x)
        if (const TRun run = runs.FindColumnRun(x, middle); run.ink)
            tip = stem.isUp ? std::min(tip, run.start) : std::max(tip, run.end);
    return tip;
}

void FindWavyMark(CLocStem& stem, const TRect& chord, const TStaveParams& params)
{
    std::vector<std::pair<TPoint, Heading>> starts{{{chord.Center().x, chord.top}, Heading::Up},
                                                   {{chord.Center().x, chord.bottom}, Heading::Down}};
    if (!stem.stemless)
        starts.push_back(
            {{stem.rect.Center().x, FindInkedTip(params.Runs(), stem)}, stem.isUp ? Heading::Up : Heading::Down});

    const CWavyMarkTracer tracer(params.Runs(), *params.staff);
    for (const auto& [start, heading] : starts) {
        if (const std::optional<TWavyMark> mark = tracer.Trace(start, heading);
            mark && StandsFree(MakeSearch(params), mark->box)) {
            const StemMark above = mark->hasStroke ? InvertedMordentAbove : MordentAbove;
            const StemMark below = mark->hasStroke ? InvertedMordentBelow : MordentBelow;
            const bool isAbove = heading == Heading::Up;
            stem.marks[isAbove ? above : below] = mark->box;
            // The corners of the zigzag are as round as a dot.
            std::optional<TRect>& dot = stem.marks[isAbove ? StaccatoAbove : StaccatoBelow];
            if (dot && dot->Intersects(mark->box))
                dot.reset();
            return;
        }
    }
}

} // namespace

TStemMarks FindArchMarks(const TRect& symbol, const TStaveParams& params)
{
    const TMarkSearch search = MakeSearch(params);
    const CMarkAreas areas(symbol, params, search.size);
    TStemMarks marks;
    marks[FermataAbove] = FindArchWithDot(search, areas.OutsideStaff(Heading::Up), Heading::Up);
    marks[FermataBelow] = FindArchWithDot(search, areas.OutsideStaff(Heading::Down), Heading::Down);
    return marks;
}

void FindArticulations(CLocStem& stem, const TStaveParams& params)
{
    const TRect chord = stem.rect.United(stem.group);
    const TMarkSearch search = MakeSearch(params);
    const CMarkAreas areas(chord, params, search.size);
    TStemMarks& marks = stem.marks = FindArchMarks(chord, params);
    const bool hasFermata = marks[FermataAbove] || marks[FermataBelow];

    if (params.page->options.findBowings) {
        marks[DownBow] = FindBracketMark(search, areas.OutsideStaff(Heading::Up));
        marks[UpBow] = FindForkMark(search, areas.Whole(Heading::Up), Heading::Down);
    }
    for (const Heading side : {Heading::Up, Heading::Down}) {
        const bool above = side == Heading::Up;
        marks[above ? AccentAbove : AccentBelow] = FindWedgeMark(search, areas.Whole(side));
        marks[above ? SoftAccentAbove : SoftAccentBelow] = FindForkMark(search, areas.Whole(side), side);
        marks[above ? TenutoAbove : TenutoBelow] = FindDashMark(search, areas.Near(side, 3 * search.size), side);
        if (!hasFermata)
            marks[above ? StaccatoAbove : StaccatoBelow] =
                FindDotMark(search, areas.Near(side, (3 * search.size + 1) / 2));
    }
    FindWavyMark(stem, chord, params);
}

const char* NameOf(StemMark mark)
{
    constexpr const char* kPairs[] = {"up-bow", "fermata",  "accent", "marcato",
                                      "tenuto", "staccato", "prall",  "mordent"};
    return mark == DownBow ? "down-bow" : kPairs[static_cast<int>(mark) / 2];
}

} // namespace notavio
