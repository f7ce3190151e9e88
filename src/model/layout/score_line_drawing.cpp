// Draws a line: what stands in front of its staves, and then its rows.

#include "base/settings/settings.h"
#include "base/text.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/styled_text_painter.h"
#include "model/drawing/text_styles.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/layout/staff_groups.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/barline_chunk.h"

namespace notavio {
namespace {

// Page units between a name and the edge of the paper, and between a name and the staves with their brace.
constexpr int kNameEdgeClearance = 900;
constexpr int kNameStaffClearance = 1300;

struct TRowRun {
    CLineStaff* first;
    CLineStaff* last;
    int group;
};

// The line's rows, with those of one group taken together.
std::vector<TRowRun> ListRowRuns(const CScoreLine& line, int kindShift)
{
    const std::vector<int> groups = ListStaffGroups(line.GetPart().GetSystemManager(), kindShift);
    std::vector<TRowRun> runs;
    for (const auto& row : line.GetRows()) {
        if (row->IsOssia())
            continue;
        const int group = groups[row->GetStaffNumber()];
        if (group != kNoGroup && !runs.empty() && runs.back().group == group)
            runs.back().last = row.get();
        else
            runs.push_back({row.get(), row.get(), group});
    }
    return runs;
}

enum class NameForm { None, Full, Abbreviated };

NameForm GetNameForm(setting::PartNames choice, bool onFirstLine)
{
    using enum setting::PartNames;
    switch (choice) {
    case FullOnAllSystems: return NameForm::Full;
    case FullOnFirstSystem: return onFirstLine ? NameForm::Full : NameForm::None;
    case FullThenAbbreviated: return onFirstLine ? NameForm::Full : NameForm::Abbreviated;
    case AbbreviatedOnFirstSystem: return onFirstLine ? NameForm::Abbreviated : NameForm::None;
    case AbbreviatedOnAllSystems: return NameForm::Abbreviated;
    case Hidden: break;
    }
    return NameForm::None;
}

CStyledTextPainter LayOutName(const CETextStyleMgr& styles, std::string_view text, bool abbreviated)
{
    return {text, styles, kPartNameTextStyle, 100 * (abbreviated ? kAbbreviatedNameScale : 1)};
}

std::string WrapName(const CETextStyleMgr& styles, std::string_view name, bool abbreviated, int width)
{
    std::string wrapped;
    for (const std::string_view word : Split(name, ' ')) {
        if (!wrapped.empty()) {
            const std::string lastLine = wrapped.substr(wrapped.rfind('\n') + 1) + ' ' + std::string(word);
            wrapped += LayOutName(styles, lastLine, abbreviated).GetMaxLineWidth() > width ? '\n' : ' ';
        }
        wrapped += word;
    }
    return wrapped;
}

// At the line's name indent, or further left where it would run into the staves.
void PlaceName(TStaffName& name, const CScoreLine& line)
{
    const CETextStyleMgr& styles = line.GetPart().GetScore()->GetTextStyles();
    const int wantedLeft = line.GetPage()->GetTemplate().marginLeft + line.GetPartNameIndent();
    const int right = line.GetX() - kNameStaffClearance;
    name.text = WrapName(styles, name.text, name.abbreviated, right - std::min(wantedLeft, kNameEdgeClearance));

    const CStyledTextPainter painter = LayOutName(styles, name.text, name.abbreviated);
    const TSize size{static_cast<int>(painter.GetMaxLineWidth()), static_cast<int>(painter.GetHeight())};
    const int left = std::max(std::min(wantedLeft, right - size.width), 0);
    const int top =
        (line.GetRowY(name.row) + line.GetRowY(name.lastRow) + name.lastRow->GetStaffHeight() - size.height) / 2;
    name.rect = {left, top, left + size.width, top + size.height};
}

// Whether the line of an ending passes over the bar: it does from its start to a barline that closes it.
bool IsUnderClosedEnding(const CSystem& bar)
{
    // Endings are short; the limit keeps a long score without any from being searched for every bar.
    constexpr int kLongestEnding = 16;
    const CSystem* earlier = &bar;
    for (int count = 0; earlier && count < kLongestEnding; ++count, earlier = earlier->GetPrev()) {
        const CBarlineChunk& barline = *earlier->GetStartBarline();
        if (barline.GetEndingMask() != 0)
            return !barline.IsHidden() && (count == 0 || barline.FindEndingClose());
        if (barline.EndsEnding())
            break;
    }
    return false;
}

} // namespace

std::vector<TStaffName> CScoreLine::GetStaffNames() const
{
    const NameForm form = GetNameForm(m_part.GetDocumentProperties().Get(setting::kPartNames), IsOnFirstPage());
    std::vector<TStaffName> names;
    if (form == NameForm::None)
        return names;

    const bool abbreviated = form == NameForm::Abbreviated;
    for (const TRowRun& braced : ListRowRuns(*this, bracketing::kBraceShift)) {
        for (int index = IndexOfRow(braced.first); index <= IndexOfRow(braced.last); ++index) {
            CLineStaff* row = GetRow(index);
            if (row->IsOssia())
                continue;
            std::string text = abbreviated ? row->GetStaff()->GetAbbreviation() : row->GetStaff()->GetName();
            if (row != braced.first && (text.empty() || text == names.back().text))
                names.back().lastRow = row;
            else
                names.push_back({row, row, std::move(text), abbreviated});
        }
    }
    std::erase_if(names, [](const TStaffName& name) { return name.text.empty(); });
    for (TStaffName& name : names)
        PlaceName(name, *this);
    // They stay flush with each other when a long one has to move.
    int left = GetX();
    for (const TStaffName& name : names)
        left = std::min(left, name.rect.left);
    for (TStaffName& name : names)
        name.rect = name.rect.Moved(left - name.rect.left, 0);
    return names;
}

std::optional<TStaffName> CScoreLine::HitStaffName(TPoint point) const
{
    for (TStaffName& name : GetStaffNames()) {
        if (name.rect.Contains(point))
            return std::move(name);
    }
    return std::nullopt;
}

void CScoreLine::RegisterLayout(CScoreDrawContext& context) const
{
    context.AddSpace(GetFirstRowTop() - GetTop());
    for (const auto& row : m_rows)
        row->RegisterLayout(context);
    context.AddSpace(m_systemGap - m_systemGap / 2);
}

bool CScoreLine::IsVisible(const CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    if (!options.visible)
        return true;
    // Symbols may stand well outside the room of their row.
    constexpr int kReachInSpaces = 16;
    const TStaffLayout& first = context.GetStaffLayout(GetFirstRow());
    const TStaffLayout& last = context.GetStaffLayout(GetLastRow());
    return first.y0 - first.spaceAbove - kReachInSpaces * first.spacing < options.visible->bottom &&
           last.GetBottom() + last.spaceBelow + kReachInSpaces * last.spacing > options.visible->top;
}

void CScoreLine::DrawGroupSigns(CScoreDrawContext& context) const
{
    const std::vector<TRowRun> bracketed = ListRowRuns(*this, bracketing::kBracketShift);
    for (const TRowRun& run : bracketed) {
        if (run.group != kNoGroup)
            context.DrawBracket(run.first, run.last);
    }
    for (const TRowRun& run : ListRowRuns(*this, bracketing::kBraceShift)) {
        const bool besideBracket = std::ranges::any_of(bracketed, [&](const TRowRun& bracket) {
            return bracket.group != kNoGroup && bracket.first->GetStaffNumber() <= run.last->GetStaffNumber() &&
                   bracket.last->GetStaffNumber() >= run.first->GetStaffNumber();
        });
        if (run.group != kNoGroup)
            context.DrawBrace(run.first, run.last, besideBracket);
    }
}

void CScoreLine::DrawEndingLines(CScoreDrawContext& context) const
{
    context.SelectStaff(GetFirstMainRow() ? GetFirstMainRow() : GetFirstRow());
    for (const TBarEntry& entry : m_bars) {
        if (!IsUnderClosedEnding(*entry.bar))
            continue;
        const CBarlineChunk& end = *entry.bar->GetEndBarline();
        const bool stopsHere = end.EndsEnding() || end.GetEndingMask() != 0;
        const int right = entry.x + entry.width - entry.insets.barlineX;
        context.DrawEndingLine(entry.x + entry.insets.repeatX,
                               right - (stopsHere ? GetFirstRow()->GetLineDistance() : 0));
    }
}

void CScoreLine::Draw(CScoreDrawContext& context, const TPageDrawOptions& options)
{
    if (!IsVisible(context, options))
        return;
    EnsureItems();
    for (const auto& row : m_rows)
        row->DrawStaff(context, options);
    {
        const CSymbolStyle style(context, context.IsMonochrome() ? kDrawBlack : kDrawActiveStaff);
        DrawGroupSigns(context);
        DrawEndingLines(context);
    }
    for (const TStaffName& name : GetStaffNames())
        context.DrawStaffName(name.row, name.lastRow, name.text, name.rect.left, name.abbreviated);
    for (const auto& row : m_rows)
        row->DrawSymbols(context, options);
    if (options.tintedLine == this && options.showRowMarks)
        context.DrawLineMarks(GetFirstRow(), GetLastRow());
}

} // namespace notavio
