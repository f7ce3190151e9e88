#include "model/layout/score_page.h"

#include "model/drawing/score_draw_context.h"
#include "model/layout/page_draw_options.h"
#include "model/layout/part_layout.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/symbols/barline_chunk.h"

namespace notavio {

int CScorePage::GetIndexInScore() const
{
    int index = m_number;
    for (int part = 0; part < m_part.GetIndex(); ++part)
        index += m_part.GetScore()->GetPart(part)->GetLayout().GetPageCount();
    return index;
}

CScoreLine* CScorePage::GetLine(int index) const
{
    return index >= 0 && index < GetLineCount() ? m_lines[index] : nullptr;
}

int CScorePage::IndexOfLine(const CScoreLine* line) const
{
    const auto found = std::ranges::find(m_lines, line);
    return found == m_lines.end() ? -1 : static_cast<int>(found - m_lines.begin());
}

CScoreLine* CScorePage::FindNearestLine(int y) const
{
    for (CScoreLine* line : m_lines) {
        if (y < line->GetTop() + line->GetHeight())
            return line;
    }
    return GetLine(GetLineCount() - 1);
}

CScoreLine* CScorePage::HitTestLine(int y) const
{
    CScoreLine* line = FindNearestLine(y);
    return line && y >= line->GetTop() && y < line->GetTop() + line->GetHeight() ? line : nullptr;
}

void CScorePage::Reset(int number, const CPageTemplate& format)
{
    m_number = number;
    m_template = format;
    m_titleHeight = number == 0 && m_part.GetParam(PartParam::ShowTitle) ? kTitleHeight : 0;
    m_composerHeight = number == 0 && m_part.GetParam(PartParam::ShowComposer) ? kComposerHeight : 0;
    m_lines.clear();
}

int CScorePage::GetContentBottom() const
{
    if (m_lines.empty())
        return m_template.marginTop + m_titleHeight + m_composerHeight;
    return m_lines.back()->GetTop() + m_lines.back()->GetHeight();
}

bool CScorePage::AddLine(CScoreLine& line)
{
    const int top = GetContentBottom();
    const int room = m_template.height - m_template.marginBottom - top;
    const bool breaksPage = line.GetFirstBar()->GetStartBarline()->GetPageLayout() == BarlineBreak::BreakPage;
    if (!m_lines.empty() && (breaksPage || line.GetHeight() > room))
        return false;
    if (line.GetHeight() > room)
        line.Squeeze(room);
    line.m_page = this;
    line.m_top = top;
    m_lines.push_back(&line);
    return true;
}

void CScorePage::UpdateHeight()
{
    m_template.height = GetContentBottom() + m_template.marginBottom;
}

void CScorePage::RegisterLayout(CScoreDrawContext& context) const
{
    const CPageTemplate& format = m_template;
    context.AddPage(this, {format.width, format.height, format.marginLeft, format.marginTop, format.marginRight,
                           format.marginBottom, m_titleHeight + m_composerHeight, format.EndsSpread()});
    for (const CScoreLine* line : m_lines)
        line->RegisterLayout(context);
}

void CScorePage::DrawHeadings(CScoreDrawContext& context) const
{
    const CScore& score = *m_part.GetScore();
    if (m_titleHeight > 0)
        context.DrawPageTitle(this, m_titleHeight + m_part.GetParam(PartParam::TitleGap), score.GetTitle());
    if (m_composerHeight > 0) {
        context.DrawPageComposer(this, m_titleHeight + m_composerHeight + m_part.GetParam(PartParam::ComposerGap),
                                 score.GetComposer());
    }
    if (m_number > 0) {
        constexpr int kLowestNumber = 1800;
        context.DrawPageNumber(this, false, std::max(m_template.marginBottom * 2 / 3, kLowestNumber),
                               m_template.marginLeft, m_template.marginRight, 0, m_number + 1);
    }
}

void CScorePage::Draw(CScoreDrawContext& context, const TPageDrawOptions& options) const
{
    const int index = context.FindPage(this);
    if (index < 0 || (options.visible && !options.visible->Intersects(context.GetPageRectWithShadow(index))))
        return;
    if (options.showPaper)
        context.DrawPageFrame(this, false);
    if (IndexOfLine(options.tintedLine) >= 0)
        context.DrawLineBackground(options.tintedLine->GetFirstRow(), options.tintedLine->GetLastRow());
    if (options.showMargins)
        context.DrawMargins(this);
    DrawHeadings(context);
    for (CScoreLine* line : m_lines)
        line->Draw(context, options);
}

void CScorePage::ReleaseItems() const
{
    for (CScoreLine* line : m_lines)
        line->ReleaseItems();
}

} // namespace notavio
