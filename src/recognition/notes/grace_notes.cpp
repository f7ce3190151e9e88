#include "ocr/classifiers/linear_glyph_classifier.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/line_tracing.h"
#include "recognition/page/page_state.h"

namespace notavio {

namespace {

constexpr int kClearanceFromStem = 5;
// In line spacings.
constexpr double kMinColumnInk = 1.6;
constexpr double kMinStemLength = 1.5;
constexpr double kMaxStemLength = 3.1;
constexpr double kMaxTracedLength = 3.5;

// The rows of a short upright stroke in the region, over the width of a head.
std::optional<TRect> FindGraceStem(const TRect& region, const TStaveParams& params)
{
    const int headWidth = params.hollowWidth.mean;
    const int spacing = params.LineSpacing();
    const TProfile columns = params.Runs().ColumnProjection(region);
    if (columns.Sum() < headWidth * headWidth || columns.max < kMinColumnInk * spacing)
        return std::nullopt;
    const int x = region.left + static_cast<int>(std::ranges::max_element(columns.counts) - columns.counts.begin());
    int longest = 0;
    for (const TInkRun& run : params.Runs().GetColumnRecord(x)) {
        if (run.end > region.top && run.start < region.bottom)
            longest = std::max(longest, run.Length());
    }
    if (longest < kMinStemLength * spacing || longest > kMaxStemLength * spacing)
        return std::nullopt;
    const TTracedLine line = TraceVerticalLine(*params.page, {x, region.top, x + 1, region.bottom}, region.Width() / 5);
    if (line.end.y - line.start.y > kMaxTracedLength * spacing)
        return std::nullopt;
    return TRect{x - headWidth / 2, line.start.y, x + headWidth / 2, line.end.y};
}

std::optional<TRect> CutGraceCandidate(const CLocStem& stem, const TStaveParams& params)
{
    // The grace note stands before the chord's heads and their accidentals, which may lie left of the stem.
    const int left =
        std::min(stem.rect.left, stem.groupWithAccidentals.IsEmpty() ? stem.rect.left : stem.groupWithAccidentals.left);
    TRect region{left - 3 * params.hollowWidth.mean / 2, 0, left - kClearanceFromStem, 0};
    // A grace note beside heads above or below the staff reaches as far beyond them as its stem is long.
    const int reach = static_cast<int>(kMaxStemLength * params.LineSpacing());
    region.top = std::min({stem.rect.top, params.TopAt(region.Center().x), stem.group.top - reach});
    region.bottom = std::max({stem.rect.bottom, params.BottomAt(region.Center().x), stem.group.bottom + reach});
    const auto grace = FindGraceStem(region, params);
    if (!grace || grace->IsEmpty())
        return std::nullopt;
    return grace;
}

bool IsGraceNote(const CImage& page, const TRect& candidate)
{
    const char kind = CNoteGlyphClassifier().Classify(page.Crop(candidate));
    return kind == CNoteGlyphClassifier::kPlainGraceNote || kind == CNoteGlyphClassifier::kSlashedGraceNote;
}

// The note search may have taken the small note for a chord of its own.
void DropStemOfGraceNote(CSymbolLocator& locator, const TGraceCandidate& grace)
{
    constexpr int kColumnTolerance = 2;
    const CStaffStemTable& table = locator.stemTables[grace.staff];
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        const TRect& stroke = table.stems[i].rect;
        if (std::abs(stroke.Center().x - grace.box.Center().x) <= kColumnTolerance && stroke.Intersects(grace.box))
            locator.RemoveStem(grace.staff, i);
    }
}

} // namespace

std::vector<TGraceCandidate> ListGraceCandidates(const TPageState& page)
{
    std::vector<TGraceCandidate> candidates;
    for (int staff = 0; staff < std::ssize(page.locator->stemTables); ++staff) {
        const CStaffStemTable& table = page.locator->stemTables[staff];
        for (const CLocStem& stem : table.stems) {
            if (const auto box = CutGraceCandidate(stem, table.params))
                candidates.push_back({staff, *box});
        }
    }
    return candidates;
}

void FindGraceNotes(TPageState& page)
{
    for (const TGraceCandidate& candidate : ListGraceCandidates(page)) {
        if (!IsGraceNote(page.image, candidate.box))
            continue;
        const TStaveParams& params = page.locator->stemTables[candidate.staff].params;
        const TRect& grace = candidate.box;
        const TRect head{grace.left, grace.bottom - params.hollowWidth.mean / 2, grace.right, grace.bottom};
        page.locator->graceNotes.AddUnique(candidate.staff, grace, RowToPosition(params, head));
        DropStemOfGraceNote(*page.locator, candidate);
    }
}

} // namespace notavio
