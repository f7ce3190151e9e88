#include "recognition/notes/stave_params.h"

#include "recognition/locator/loc_exc.h"
#include "recognition/page/page_state.h"

#include <cmath>

namespace notavio {

namespace {

constexpr int kFewestLinesToMeasure = 3;

int MeasureHeight(const TStaffLines& staff)
{
    const TStaffSample& middle = staff.samples[staff.samples.size() / 2];
    return middle.Height() + (middle.lineCount <= 3 ? 2 * middle.spacing : 0);
}

// Between half a space and what the thickness of the staff lines suggests.
int EstimateBeamThickness(const TStaffLines& staff, int height)
{
    const int lines = staff.LineCount();
    const bool fewLines = lines < kFewestLinesToMeasure;
    const int byInk = std::max(staff.lineInk, fewLines ? 2 * staff.lineSpacing / 5 : (height + lines) / (2 * lines));
    const int halfSpace = fewLines ? (staff.lineSpacing + 1) / 2 : (height + lines - 1) / (2 * lines - 2);
    return (halfSpace + (3 * byInk + 2) / 5 + 2) / 2;
}

} // namespace

void TRunningMean::Add(int value, int weight)
{
    if (weight <= 0)
        return;
    sum += weight * value;
    count += weight;
    mean = (sum + count / 2) / count;
}

void TStaveParams::Init(const TPageState& pageState, int staffIndex)
{
    const TStaffLines& lines = pageState.staves[staffIndex];
    if (lines.samples.size() < 2 || lines.left >= lines.right)
        throw CLocExc_BadStaveParamsCut();
    page = &pageState;
    staff = &lines;
    height = MeasureHeight(lines);
    slope = double(lines.Last().Top() - lines.First().Top()) / lines.Width();

    if (lines.LineCount() < kFewestLinesToMeasure) {
        blackWidth.Set(lines.lineSpacing + (lines.lineSpacing + 1) / 2);
        hollowWidth.Set(lines.lineSpacing + (lines.lineSpacing + 2) / 4);
    } else {
        const int startHeight = lines.First().Height();
        blackWidth.Set((startHeight + 2) / 4 + (startHeight + 16) / 32);
        hollowWidth.Set((startHeight + 2) / 4 + (startHeight + 8) / 16);
    }
    const int thickness = std::max(1, EstimateBeamThickness(lines, height));
    beamThickness.Set(pageState.options.heavyBeams ? 13 * thickness / 10 : thickness);
}

const CRunLengthImage& TStaveParams::Runs() const
{
    return page->runs;
}

int TStaveParams::LineCount() const
{
    return staff->LineCount();
}

int TStaveParams::LineSpacing() const
{
    return staff->lineSpacing;
}

int TStaveParams::LineInk() const
{
    return staff->lineInk;
}

int TStaveParams::TopAt(int x) const
{
    return static_cast<int>((x - staff->left) * slope) + staff->First().Top();
}

int RowToPosition(const TStaveParams& params, const TRect& rect)
{
    const TStaffSample lines = params.staff->GetLinesAt(rect.Center().x);
    const double spacing = lines.lineCount > 1 ? double(lines.Height()) / (lines.lineCount - 1) : params.LineSpacing();
    const double middleRow = (lines.Top() + lines.Bottom()) / 2.0;
    return kMiddleLinePosition + std::lround((middleRow - rect.Center().y) * 2 / std::max(spacing, 1.0));
}

} // namespace notavio
