#include "recognition/marks/jump_signs.h"

#include "ocr/classifiers/linear_glyph_classifier.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/page/staff_zones.h"

#include <algorithm>
#include <vector>

namespace notavio {
namespace {

// In line spacings: how far either side of the measure's start a sign is sought, and how big it may grow.
constexpr int kReach = 4;
constexpr int kMaxSize = 6;
constexpr double kMinHeight = 1.5;
// The stroke of a coda runs through the circle from above it to below; a letter C has none in its middle.
constexpr double kCodaStroke = 0.8;

// Pulls in the ink that touches the box on any side. False when the box gets as wide or as tall as maxSize.
bool GrowToBlankBorder(const CRunLengthImage& runs, TRect& box, int maxSize)
{
    for (bool grown = true; grown;) {
        grown = false;
        const auto grow = [&](int& edge, int step, bool column) {
            while (box.Width() < maxSize && box.Height() < maxSize) {
                const int line = step < 0 ? edge - 1 : edge;
                const int ink = column ? runs.CountColumnInk(line, box.top, box.bottom)
                                       : runs.CountRowInk(line, box.left, box.right);
                if (ink == 0)
                    return;
                edge += step;
                grown = true;
            }
        };
        grow(box.left, -1, true);
        grow(box.right, 1, true);
        grow(box.top, -1, false);
        grow(box.bottom, 1, false);
        if (box.Width() >= maxSize || box.Height() >= maxSize)
            return false;
    }
    return true;
}

int Area(const TRect& rect)
{
    return rect.Width() * rect.Height();
}

bool HasCodaStroke(const CRunLengthImage& runs, const TRect& box)
{
    const TPoint centre = box.Center();
    for (int x = centre.x - 3; x <= centre.x + 2; ++x) {
        const TRun run = runs.FindColumnRun(x, centre.y);
        if (run.ink && run.Length() > kCodaStroke * box.Width())
            return true;
    }
    return false;
}

} // namespace

void FindJumpSign(TPageState& page, int staff, TRect box, int& searchedTo)
{
    const int s = page.staves[staff].lineSpacing;
    if (box.Height() < kMinHeight * s)
        return;
    if (!GrowToBlankBorder(page.runs, box, kMaxSize * s) || box.Width() < s || box.Height() < s)
        return;
    // A bigger sign found before keeps its place; smaller pieces of this one give way to it.
    std::vector<TLocMgrData>& jumps = page.locator->jumps.Items();
    bool dropped = false;
    for (auto item = jumps.begin(); item != jumps.end();) {
        if (!item->rect.Intersects(box)) {
            ++item;
        } else if (Area(item->rect) > Area(box)) {
            dropped = true;
            break;
        } else {
            item = jumps.erase(item);
        }
    }
    searchedTo = box.right;
    if (dropped)
        return;
    const char kind = CJumpSignClassifier().Classify(page.image.Crop(box));
    if (kind == CJumpSignClassifier::kNoSign || (kind == CJumpSignClassifier::kCoda && !HasCodaStroke(page.runs, box)))
        return;
    page.locator->jumps.Add(staff, box, kind);
}

void FindJumpSigns(TPageState& page, int staff, const TRect& zoneAbove, int& searchedTo)
{
    const int s = page.staves[staff].lineSpacing;
    if (s <= 0)
        return;
    const TRect window{std::max(searchedTo + 1, zoneAbove.left - kReach * s), zoneAbove.top,
                       zoneAbove.left + kReach * s, std::max(0, zoneAbove.bottom - s / 2)};
    searchedTo = window.right;
    if (window.IsEmpty())
        return;
    const TProfile columns = page.runs.ColumnProjection(window);
    if (columns.max <= s)
        return;
    for (int a = 0; a < columns.Size();) {
        if (columns[a] <= s) {
            ++a;
            continue;
        }
        int b = a;
        while (b < columns.Size() && columns[b] > s)
            ++b;
        const TProfile rows = page.runs.RowProjection({window.left + a, window.top, window.left + b, window.bottom});
        for (int top = 0; top < rows.Size();) {
            if (rows[top] == 0) {
                ++top;
                continue;
            }
            int bottom = top;
            while (bottom < rows.Size() && rows[bottom] > 0)
                ++bottom;
            FindJumpSign(page, staff, {window.left + a, window.top + top, window.left + b, window.top + bottom},
                         searchedTo);
            top = bottom;
        }
        a = b;
    }
}

void FindJumpSignsOnStaff(TPageState& page, int staff)
{
    int searchedTo = 0;
    for (const TStaffZones& zones : ListMeasureZones(page, staff))
        FindJumpSigns(page, staff, zones.above, searchedTo);
    for (const TLocMgrData& sign : page.locator->jumps.Items()) {
        if (sign.staff == staff)
            page.findings.AddBox("jumps", sign.rect, FindingColor::Pink,
                                 sign.value == CJumpSignClassifier::kSegno ? "segno" : "coda");
    }
}

} // namespace notavio
