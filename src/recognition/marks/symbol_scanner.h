// Finds the signs that stand free of stems and beams: rests, dynamics and pedal marks. It does not look for shapes
// first; it cuts bands of the page into small boxes of ink along their column and row projections, joins boxes that
// touch, and offers each box, and then each close pair of boxes, to the recognisers in turn. The first that accepts a
// box files the sign with the locator and uses the box up. Page pixels throughout.
#pragma once

#include "base/geometry.h"
#include "recognition/page/profile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace notavio {

class CDynamicsMatcher;
class CHollowHeadFinder;
class CMeasureRepeatTest;
class CStaffStemLists;
class CRestRecognizer;
class IProgress;
struct TPageState;

// What a run looks at and which recognisers take part.
enum ScanFlags : uint32_t {
    kScanStaffBands = 0x0001,
    kScanGapBands = 0x0002, // Above the first staff, between staves and below the last.
    kScanRests = 0x0004,
    kScanHeads = 0x0008, // Hollow heads without a stem, for the collector.
    kScanArpeggios = 0x0010,
    kScanDynamics = 0x0040, // Dynamics and pedal marks.
    kScanMeasureRepeats = 0x0080,
    kScanPairs = 0x4000, // After the single boxes, the unions of close pairs.
    kScanAll = 0xFFFFFFFF,
};

struct TScanSegment {
    TRect box;
    bool consumed = false;
};

class CSymbolScanner {
public:
    // The collector takes the hollow heads; without one they are not looked for.
    explicit CSymbolScanner(TPageState& page, CStaffStemLists* collector = nullptr);
    ~CSymbolScanner();

    void SetFlags(uint32_t flags) { m_flags = flags; }
    // False when the user cancelled.
    bool Run(IProgress& progress);

    const std::vector<TScanSegment>& Segments() const { return m_segments; }

    // The pieces of the scan, open to tests.
    void ScanBand(const TRect& band, int maxBumpWidth);
    void AddSegment(const TRect& box, bool merge);
    int NearestStaff(const TRect& box) const;

    // A row or column profile, cut into runs: a run starts above the threshold and ends below it.
    struct TSpan {
        int first = 0;
        int end = 0;
    };
    static std::optional<TSpan> FindProfileSpan(int start, int end, int threshold, const TProfile& profile, int& next);
    static void CompressSlopes(std::vector<int>& values);
    static bool SegmentsOverlap(const TRect& a, const TRect& b);

private:
    std::vector<TRect> Bands(std::vector<int>& heights) const;
    void ScanStripRows(const TRect& strip);
    void ScanBlockColumns(const TRect& block);
    void ScanPieceRows(const TRect& piece);
    bool MergeSegment(const TRect& box);
    int FindCompanionAbove(const TRect& box) const;
    void ConsumeInside(const TRect& box);
    void CompactSegments();
    bool CanPair(const TRect& a, const TRect& b, int limit) const;
    bool TryCandidate(TRect& box);
    bool TryRest(TRect& box, int staff);
    bool TryHeads(const TRect& box, int staff);
    bool TryArpeggio(const TRect& box, int staff);
    void TryAllSegments();
    bool PairSegments(int limit, IProgress& progress);
    bool Classify(IProgress& progress);

    TPageState& m_page;
    uint32_t m_flags = kScanAll;
    std::vector<TScanSegment> m_segments;
    TProfile m_profile; // Reused by every projection.
    std::unique_ptr<CRestRecognizer> m_rests;
    std::unique_ptr<CDynamicsMatcher> m_dynamics;
    std::unique_ptr<CHollowHeadFinder> m_heads;
    std::unique_ptr<CMeasureRepeatTest> m_repeats;
    CStaffStemLists* m_collector = nullptr;
};

} // namespace notavio
