#include "editing/format_score.h"

#include "model/drawing/text_styles.h"
#include "model/layout/part_layout.h"
#include "model/layout/score_page.h"
#include "model/operations/score_operations.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"

#include <algorithm>
#include <cstdint>

namespace notavio {
namespace {

constexpr std::int64_t kReferenceWidth = 68400; // The printable area at which the optimal scale is 100 percent.
constexpr std::int64_t kReferenceHeight = 91440;

// The widest printable line of the part's pages, or of its first page format before it has any.
int GetWidestLine(CPart& part)
{
    int widest = 0;
    const CPartLayout& layout = part.GetLayout();
    for (int page = 0; page < layout.GetPageCount(); ++page)
        widest = std::max(widest, layout.GetPage(page)->GetTemplate().GetPrintableWidth());
    return widest > 0 ? widest : part.GetPageTemplates().GetPageTemplate(0).GetPrintableWidth();
}

} // namespace

void SetFirstIndent(CUndoTransaction& transaction, CPart& part, int indent)
{
    for (const auto& bar : part.GetSystemManager().GetSystems()) {
        const int left = bar->IsFirst() ? indent : 0;
        if (bar->GetParam(BarParam::LeftIndent) != left)
            bar->ChangeParam(transaction, BarParam::LeftIndent, left);
        if (bar->GetParam(BarParam::RightIndent) != 0)
            bar->ChangeParam(transaction, BarParam::RightIndent, 0);
    }
}

void SetBarsPerLine(CUndoTransaction& transaction, CPart& part, int count, int firstBar, int lastBar)
{
    const auto& bars = part.GetSystemManager().GetSystems();
    const std::int64_t widest = GetWidestLine(part);
    count = std::max(count, 1);
    const std::size_t stop = std::min(bars.size(), static_cast<std::size_t>(std::max(lastBar, firstBar)) + 1);
    for (auto first = static_cast<std::size_t>(std::max(firstBar, 0)); first < stop;
         first += static_cast<std::size_t>(count)) {
        const std::size_t end = std::min(stop, first + static_cast<std::size_t>(count));
        const CSystem& lead = *bars[first];
        const std::int64_t available = std::max<std::int64_t>(
            widest - lead.GetParam(BarParam::LeftIndent) - lead.GetParam(BarParam::RightIndent), count);
        std::int64_t total = 0;
        for (std::size_t bar = first; bar < end; ++bar)
            total += std::max(bars[bar]->GetWidth(), 1);
        // The last line keeps its widths when it has fewer bars than the others.
        if (end - first < static_cast<std::size_t>(count) && total <= available)
            break;
        std::int64_t given = 0;
        for (std::size_t bar = first; bar < end; ++bar) {
            const std::int64_t width =
                bar + 1 == end ? available - given : std::max(bars[bar]->GetWidth(), 1) * available / total;
            given += width;
            bars[bar]->ChangeWidth(transaction, static_cast<int>(std::max<std::int64_t>(width, 1)));
        }
    }
}

void ApplyLayoutToAllBars(CUndoTransaction& transaction, CPart& part, const TFormatRequest::TSpacing& spacing)
{
    CSystemManager& grid = part.GetSystemManager();
    grid.SetBarParam(transaction, BarParam::SystemGap, spacing.betweenSystems);
    for (const auto& staff : grid.GetStaves())
        for (const auto& measure : staff->GetMeasures()) {
            if (measure->GetParam(MeasureParam::SpaceAbove) != spacing.overStaff)
                measure->ChangeParam(transaction, MeasureParam::SpaceAbove, spacing.overStaff);
            if (measure->GetParam(MeasureParam::SpaceBelow) != spacing.belowStaff)
                measure->ChangeParam(transaction, MeasureParam::SpaceBelow, spacing.belowStaff);
        }
}

void ScaleAll(CUndoTransaction& transaction, CScore& score, int percent)
{
    percent = std::max(percent, kMinScalePercent);
    CETextStyleMgr styles = score.GetTextStyles();
    for (int index = kStandardTextStyleCount; index < styles.GetCount(); ++index) {
        tagETextStyle style = styles.GetStyle(index);
        style.height = static_cast<int>(std::int64_t{style.height} * percent / 100);
        styles.ReplaceStyle(index, style);
    }
    if (!(styles == score.GetTextStyles()))
        transaction.Do<COpScoreTextStylesChange>(score, styles);
    for (const auto& part : score.GetParts()) {
        CSystemManager& grid = part->GetSystemManager();
        grid.ScaleWidths(transaction, percent);
        for (const auto& staff : grid.GetStaves())
            for (const auto& measure : staff->GetMeasures()) {
                const int distance = measure->GetLineDistance();
                measure->ChangeParam(
                    transaction, MeasureParam::LineDistance,
                    static_cast<int>(std::max<std::int64_t>(std::int64_t{distance} * percent / 100, 1)));
            }
    }
}

void AddEmptyLines(CUndoTransaction& transaction, CPart& part, int lineCount, int barsPerLine)
{
    CSystemManager& grid = part.GetSystemManager();
    barsPerLine = std::max(barsPerLine, 1);
    const CSystem& last = *grid.GetLastSystem();
    const int available = std::max(GetWidestLine(part) - last.GetParam(BarParam::RightIndent), barsPerLine);
    for (int line = 0; line < lineCount; ++line)
        for (int bar = 0; bar < barsPerLine; ++bar) {
            CSystem* added = grid.InsertSystem(transaction, CSystemManager::kEnd);
            if (!added)
                return;
            const int width = bar + 1 < barsPerLine ? available / barsPerLine
                                                    : available - available / barsPerLine * (barsPerLine - 1);
            added->ChangeWidth(transaction, width);
        }
}

int FindOptimalScale(const CScore& score)
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (int index = 0; index < score.GetPageCount(); ++index) {
        const CPageTemplate& format = score.GetPage(index)->GetTemplate();
        width = std::max<std::int64_t>(width, format.GetPrintableWidth());
        height = std::max<std::int64_t>(height, format.GetPrintableHeight());
    }
    if (width <= 0 || height <= 0)
        return 100;
    const std::int64_t scale = std::min(kReferenceWidth * 100 / width, kReferenceHeight * 100 / height);
    return static_cast<int>(std::clamp<std::int64_t>(scale, kMinScalePercent, kMaxScalePercent));
}

CStatus FormatScore(CUndoTransaction& transaction, CPart& part, const TFormatRequest& request, IProgress& progress)
{
    progress.SetText("Format score");
    CProgressRange range(progress, 5);
    const auto step = [&] { return range.Step() ? CStatus() : CStatus(TError::Cancelled()); };
    if (request.firstIndent)
        SetFirstIndent(transaction, part, *request.firstIndent);
    if (CStatus status = step(); !status)
        return status;
    if (request.barsPerLine)
        SetBarsPerLine(transaction, part, *request.barsPerLine);
    if (CStatus status = step(); !status)
        return status;
    if (request.spacing)
        ApplyLayoutToAllBars(transaction, part, *request.spacing);
    if (CStatus status = step(); !status)
        return status;
    if (request.scalePercent)
        ScaleAll(transaction, *part.GetScore(), *request.scalePercent);
    if (CStatus status = step(); !status)
        return status;
    CScore& score = *part.GetScore();
    if (score.GetParam(ScoreParam::RecognizedLayout) != 0)
        score.ChangeParam(transaction, ScoreParam::RecognizedLayout, 0);
    return step();
}

} // namespace notavio
