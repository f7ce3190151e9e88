// Draws a row: its staff, and then its symbols.

#include "base/settings/settings.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/line_staff.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/score_line.h"
#include "model/score/measure.h"
#include "model/score/system.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {
namespace {

const TRectF* GetClip(const TPageDrawOptions& options)
{
    return options.visible ? &*options.visible : nullptr;
}

bool IsInView(const CScoreDrawContext& context, const CMeasure& measure, const TPageDrawOptions& options)
{
    const int left = measure.GetOriginX();
    return measure.IsVisible() && context.IsXRangeVisible(left, left + measure.GetDisplayWidth(), GetClip(options));
}

// A rest of several bars, or the sign that repeats the bar before.
void DrawWholeBarSign(CScoreDrawContext& context, const CMeasure& measure)
{
    const int width = measure.GetNoteAreaWidth();
    const int middle = measure.GetOriginX() + measure.GetStartInset() + width / 2;
    if (const int count = measure.GetSystem()->GetMultiRestCount(); count >= 2)
        context.DrawMultiMeasureRest(middle, count, width - 4 * measure.GetLineDistance());
    else if (measure.RepeatsLast())
        context.DrawMeasureRepeat(middle);
}

} // namespace

void CLineStaff::RegisterLayout(CScoreDrawContext& context) const
{
    context.AddStaff(this, m_geometry);
}

unsigned CLineStaff::GetDrawFlags(const CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    if (context.IsMonochrome())
        return kDrawBlack;
    return !options.isRowActive || options.isRowActive(*this) ? kDrawActiveStaff : 0;
}

void CLineStaff::DrawStaff(CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    context.SelectStaff(this);
    const CSymbolStyle style(context, GetDrawFlags(context, options));
    if (m_geometry.partial)
        context.ClipToStaffRanges();

    const bool onScreen = !context.IsPrintOutput();
    const bool showErrors = onScreen && m_firstShown->GetDocumentProperties().Get(setting::kShowErrorMeasures);
    for (const CMeasure* measure : m_measures) {
        if (IsInView(context, *measure, options)) {
            context.DrawStaffBackground(measure->GetOriginX(), measure->GetDisplayWidth(),
                                        onScreen && measure->IsWholeSelected(),
                                        showErrors && measure->HasRhythmError());
        }
    }

    // Measures with the same lines share their strokes, so that no seams show.
    const auto getLines = [&](const CMeasure& measure) {
        return std::array{IsInView(context, measure, options) ? measure.GetLineCount() : 0, measure.GetBottomLine(),
                          measure.GetParam(MeasureParam::HiddenLineMask)};
    };
    for (auto first = m_measures.begin(); first != m_measures.end();) {
        const auto lines = getLines(**first);
        const auto end =
            std::find_if(first, m_measures.end(), [&](const CMeasure* each) { return getLines(*each) != lines; });
        const int left = (*first)->GetOriginX();
        const int right = end == m_measures.end() ? GetWidth() : (*end)->GetOriginX();
        context.DrawStaffLines(left, right - left, lines[0], lines[1], lines[2]);
        first = end;
    }
    context.ResetClip();
}

void CLineStaff::DrawLyrics(CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    if (m_firstShown->GetDocumentProperties().Get(setting::kLyrics) == setting::Lyrics::Hidden)
        return;
    for (const CMeasure* measure : m_measures) {
        if (!IsInView(context, *measure, options))
            continue;
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            if (event->CountLyrics() > 0)
                event->DrawLyrics(context, *this);
        }
    }
}

void CLineStaff::DrawSymbols(CScoreDrawContext& context, const TPageDrawOptions& options)
{
    context.SelectStaff(this);
    const unsigned flags = GetDrawFlags(context, options);
    const CSymbolStyle style(context, flags);
    const auto drawItems = [&](bool barlines) {
        for (const CGraphicItem& item : GetItems()) {
            const CChunk* owner = item.GetOwner();
            if (owner && (owner->GetTag() == tag::kBarline) == barlines &&
                (!owner->IsHidden() || options.showHiddenSymbols) &&
                context.IsXRangeVisible(item.left, item.right, GetClip(options)))
                item.Draw(context, flags);
        }
    };

    if (IsOssia() && m_geometry.partial)
        context.ClipToStaffRanges();
    for (const CMeasure* measure : m_measures) {
        if (IsInView(context, *measure, options))
            DrawWholeBarSign(context, *measure);
    }
    drawItems(false);
    DrawLyrics(context, options);
    context.ResetClip();
    // A barline runs through all rows, whichever of them holds the item that draws it.
    drawItems(true);
}

} // namespace notavio
