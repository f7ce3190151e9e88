#include "recognition/notes/beam_manager.h"

#include <algorithm>
#include <climits>

namespace notavio {

namespace {

constexpr StemEnd kBothEnds[] = {StemEnd::Top, StemEnd::Bottom};

bool HasBottomEnd(const CLocBeamPage& beam)
{
    return std::ranges::count(beam.stems, StemEnd::Bottom, &TStemRef::end) > 0;
}

bool HeightsAreAlike(int a, int b)
{
    return (5 * a + 3) / 6 < b && b < (7 * a + 3) / 6 && (5 * b + 3) / 6 < a && a < (7 * b + 3) / 6;
}

class CBeamAnalysis {
public:
    CBeamAnalysis(TStemTables& tables, std::vector<CLocBeamPage>& beams) : m_tables(tables), m_beams(beams) {}

    void Run()
    {
        ForEachStem([&](int staff, int stem) { AddStemSegments(staff, stem); });
        if (m_beams.empty())
            return;
        for (CLocBeamPage& beam : m_beams)
            beam.seedCount = beam.StemCount();
        ForEachStem([&](int staff, int stem) { AttachReachingStem(staff, stem); });
        MergeOverlappingBeams();
        ClipToStems();
        DropFragments();
        MergeStackedBeams();
        UnifyBeamThickness();
        CorrectBeamCounts();
        BindStems();
    }

private:
    template <class TVisit>
    void ForEachStem(TVisit visit)
    {
        for (int staff = 0; staff < std::ssize(m_tables); ++staff) {
            for (int stem = 0; stem < m_tables[staff].GetCount(); ++stem)
                visit(staff, stem);
        }
    }

    CLocStem& Stem(const TStemRef& ref) const { return m_tables[ref.staff].GetAt(ref.stem); }
    const TStaveParams& Params(const CLocBeamPage& beam) const { return m_tables[beam.stems.front().staff].params; }
    std::pair<int, int> StemColumns(const CLocBeamPage& beam) const;

    void AddStemSegments(int staff, int stem);
    void AddPiece(const TStemRef& ref, const TBeamSegment& piece);
    void KeepSorted(std::vector<CLocBeamPage>::iterator beam);
    bool HasStemInColumns(const CLocBeamPage& beam, int staff, const TRect& rect) const;
    void AttachReachingStem(int staff, int stem);
    bool IsSubBeam(const CLocBeamPage& outer, const CLocBeamPage& inner) const;
    void MergeOverlappingBeams();
    void ClipToStems();
    void DropFragments();
    void ExtendToStems(CLocBeamPage& beam) const;
    std::optional<size_t> MergeSharedStems(size_t first, size_t second);
    void MergeStackedBeams();
    void UnifyBeamThickness();
    void CorrectBeamCounts();
    void BindStems();

    TStemTables& m_tables;
    std::vector<CLocBeamPage>& m_beams;
};

std::pair<int, int> CBeamAnalysis::StemColumns(const CLocBeamPage& beam) const
{
    std::pair columns{INT_MAX, INT_MIN};
    for (const TStemRef& ref : beam.stems)
        columns = {std::min(columns.first, Stem(ref).rect.left), std::max(columns.second, Stem(ref).rect.right)};
    return columns;
}

void CBeamAnalysis::AddStemSegments(int staff, int stem)
{
    for (const StemEnd end : kBothEnds) {
        const TStemRef ref{staff, stem, end};
        if (const auto& piece = Stem(ref).End(end).piece)
            AddPiece(ref, *piece);
    }
}

void CBeamAnalysis::AddPiece(const TStemRef& ref, const TBeamSegment& piece)
{
    const TStaveParams& params = m_tables[ref.staff].params;
    const int tolerance = params.height / 6;
    const int lastStart = std::max(piece.end.x, Stem(ref).rect.right) + tolerance;
    for (auto beam = m_beams.begin(); beam != m_beams.end(); ++beam) {
        if (beam->segment.start.x > lastStart || beam->HasStem(ref.staff, ref.stem))
            break;
        if (beam->segment.Merge(piece, tolerance, params.Runs())) {
            beam->stems.push_back(ref);
            KeepSorted(beam);
            return;
        }
    }
    m_beams.push_back({piece, {ref}});
    KeepSorted(m_beams.end() - 1);
}

// A beam only ever moves to the left.
void CBeamAnalysis::KeepSorted(std::vector<CLocBeamPage>::iterator beam)
{
    const auto startColumn = [](const CLocBeamPage& other) { return other.segment.start.x; };
    std::rotate(std::ranges::upper_bound(m_beams.begin(), beam, startColumn(*beam), {}, startColumn), beam, beam + 1);
}

// A beam meets a staff's stroke only once in each column. A stroke in line with one that the beam already holds, like
// the note beneath the leg of a down-bow, reaches it only through the other.
bool CBeamAnalysis::HasStemInColumns(const CLocBeamPage& beam, int staff, const TRect& rect) const
{
    return std::ranges::any_of(beam.stems, [&](const TStemRef& ref) {
        const TRect& other = Stem(ref).rect;
        return ref.staff == staff && other.left < rect.right && rect.left < other.right;
    });
}

void CBeamAnalysis::AttachReachingStem(int staff, int stem)
{
    const TStaveParams& params = m_tables[staff].params;
    const TRect& rect = m_tables[staff].GetAt(stem).rect;
    const int tolerance = params.height / 4;
    for (CLocBeamPage& beam : m_beams) {
        if (rect.right < beam.segment.start.x - tolerance)
            break;
        if (beam.HasStem(staff, stem) || HasStemInColumns(beam, staff, rect))
            continue;
        if (const auto end = beam.StemReachesBeam(rect, tolerance, params))
            beam.stems.push_back({staff, stem, *end});
    }
}

bool CBeamAnalysis::IsSubBeam(const CLocBeamPage& outer, const CLocBeamPage& inner) const
{
    const TBeamSegment& a = outer.segment;
    const TBeamSegment& b = inner.segment;
    const int reach = a.thickness + b.thickness;
    if (a.start.x > b.start.x || b.end.x > a.end.x)
        return false;
    if (a.Span().top > b.Span().bottom + reach || b.Span().top > a.Span().bottom + reach)
        return false;
    if (VerticalDistance(b.start, a.start, a.slope) > reach || VerticalDistance(b.end, a.start, a.slope) > reach)
        return false;
    const int tolerance = Params(inner).Space();
    return std::ranges::any_of(outer.stems, [&](const TStemRef& ref) {
        return Stem(ref).rect.left < b.end.x + tolerance && Stem(ref).rect.right > b.start.x - tolerance;
    });
}

void CBeamAnalysis::MergeOverlappingBeams()
{
    for (size_t i = 0; i < m_beams.size(); ++i) {
        CLocBeamPage& beam = m_beams[i];
        for (size_t j = i + 1; j < m_beams.size(); ++j) {
            const int tolerance = (3 * beam.segment.thickness + 1) / 2;
            const CLocBeamPage& other = m_beams[j];
            if (other.segment.start.x >= beam.segment.end.x + tolerance)
                break;
            if (beam.segment.Merge(other.segment, tolerance, Params(beam).Runs()) || IsSubBeam(beam, other)) {
                beam.MergeStems(other);
                m_beams.erase(m_beams.begin() + j);
                j = i;
            }
        }
    }
}

void CBeamAnalysis::ClipToStems()
{
    for (CLocBeamPage& beam : m_beams) {
        const auto [left, right] = StemColumns(beam);
        const TRect span = beam.segment.Span();
        beam.segment.ClipTo(std::clamp(left, span.left, span.right), std::clamp(right, span.left, span.right));
    }
}

void CBeamAnalysis::DropFragments()
{
    std::erase_if(m_beams, [&](const CLocBeamPage& beam) {
        const int height = Params(beam).height;
        const int minLength = beam.seedCount < 2 ? (height + 1) / 2 : (height + 2) / 3;
        return beam.StemCount() < 2 || beam.segment.end.x - beam.segment.start.x <= minLength;
    });
}

void CBeamAnalysis::ExtendToStems(CLocBeamPage& beam) const
{
    const auto [left, right] = StemColumns(beam);
    beam.segment.ClipTo(std::min(left, beam.segment.start.x), std::max(right, beam.segment.end.x));
}

// Of two beams on the same stems the one farther from the heads stands for both. Returns the other.
std::optional<size_t> CBeamAnalysis::MergeSharedStems(size_t first, size_t second)
{
    const CLocBeamPage& a = m_beams[first];
    const CLocBeamPage& b = m_beams[second];
    const auto shared = std::ranges::count_if(a.stems, [&](const TStemRef& ref) { return b.HasStemEnd(ref); });
    if (shared == 0)
        return std::nullopt;
    const int drop = b.segment.YAt(a.segment.start.x) - a.segment.start.y;
    const bool secondIsOuter = HasBottomEnd(a) || HasBottomEnd(b) ? drop > 0 : drop < 0;
    CLocBeamPage& outer = m_beams[secondIsOuter ? second : first];
    const size_t inner = secondIsOuter ? first : second;
    if (shared < m_beams[inner].StemCount()) {
        outer.segment.BlendSlopes(m_beams[inner].segment);
        outer.MergeStems(m_beams[inner]);
        ExtendToStems(outer);
    }
    return inner;
}

void CBeamAnalysis::MergeStackedBeams()
{
    for (size_t i = 0; i < m_beams.size(); ++i) {
        for (size_t j = i + 1; j < m_beams.size(); ++j) {
            if (m_beams[j].segment.start.x - 2 * m_beams[j].segment.thickness >= m_beams[i].segment.end.x)
                break;
            if (const auto inner = MergeSharedStems(i, j)) {
                m_beams.erase(m_beams.begin() + *inner);
                j = *inner == i ? i : j - 1;
            }
        }
    }
}

// Staves of one size were engraved with one beam thickness, so those with few beams learn from the others.
void CBeamAnalysis::UnifyBeamThickness()
{
    TRunningMean thickness;
    for (const CStaffStemTable& table : m_tables) {
        if (!HeightsAreAlike(m_tables.front().params.height, table.params.height))
            return;
        if (table.params.beamThickness.count > 1)
            thickness.Add(table.params.beamThickness.mean);
    }
    if (thickness.count == 0)
        return;
    for (CStaffStemTable& table : m_tables)
        table.params.beamThickness.Set(thickness.mean);
}

void CBeamAnalysis::CorrectBeamCounts()
{
    for (const CLocBeamPage& beam : m_beams) {
        for (const TStemRef& ref : beam.stems) {
            if (auto& piece = Stem(ref).End(ref.end).piece)
                piece->CorrectCount(m_tables[ref.staff].params.beamThickness.mean);
        }
    }
}

void CBeamAnalysis::BindStems()
{
    for (CLocBeamPage& beam : m_beams) {
        beam.SortStems();
        beam.segment.UpdateSlope();
        const TBeamSegment& line = beam.segment;
        std::erase_if(beam.stems, [&](const TStemRef& ref) {
            CLocStem& stem = Stem(ref);
            const int thickness = (line.thickness + 1 + 2 * m_tables[ref.staff].params.beamThickness.mean) / 3;
            const int row = line.YAt(stem.rect.Center().x);
            return !stem.SetBeamEnd(ref.end, row, line.start.x, line.end.x, thickness, line.slope);
        });
    }
    std::erase_if(m_beams, [](const CLocBeamPage& beam) { return beam.stems.empty(); });
}

} // namespace

void CLocMgrBeam::Sort()
{
    CBeamAnalysis(m_tables, m_beams).Run();
}

} // namespace notavio
