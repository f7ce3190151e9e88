#include "ui/view/engine/page_position.h"

#include "base/settings/settings.h"
#include "editing/entry/score_text_editor.h"
#include "model/drawing/insert_preview.h"
#include "model/drawing/score_draw_context.h"
#include "model/layout/page_hit.h"
#include "model/layout/part_layout.h"
#include "model/score/page_image_list.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/selection.h"
#include "ui/view/engine/page_image_painter.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_set.h"

#include <cmath>

namespace notavio {
namespace {

int LimitIndex(int index, int count)
{
    return std::max(0, std::min(index, count - 1));
}

} // namespace

CPagePosition::CPagePosition(CNotavio4View& view)
    : m_view(view),
      m_score(view.GetDocument().GetScore()),
      m_context(std::make_unique<CScoreDrawContext>(m_score.GetTextStyles())),
      m_pageImages(std::make_unique<CPageImagePainter>()),
      m_preview(std::make_unique<CInsertPreview>(*m_context))
{
}

CPagePosition::~CPagePosition() = default;

CNotavio4Doc& CPagePosition::GetDocument() const
{
    return m_view.GetDocument();
}

CUndoTransaction& CPagePosition::GetTransaction() const
{
    return GetDocument().GetTransaction();
}

CScoreDrawContext& CPagePosition::GetContext()
{
    EnsureResolved();
    return *m_context;
}

TEditFilter CPagePosition::GetEditFilter() const
{
    return {PaletteSet().GetModeFlags(), PaletteSet().GetCurrentTool()};
}

bool CPagePosition::Resolve()
{
    if (m_layoutCounter != m_score.GetLayoutCounter()) {
        m_score.LayoutPages(*m_context);
        m_layoutCounter = m_score.GetLayoutCounter();
        m_hotItem = nullptr;
        HideInsertPreview();
    }
    m_pageIndex = LimitIndex(m_pageIndex, m_score.GetPageCount());
    m_page = m_score.GetPage(m_pageIndex);
    m_lineIndex = LimitIndex(m_lineIndex, m_page ? m_page->GetLineCount() : 0);
    m_line = m_page ? m_page->GetLine(m_lineIndex) : nullptr;
    m_rowIndex = LimitIndex(m_rowIndex, m_line ? m_line->GetRowCount() : 0);
    m_row = m_line ? m_line->GetRow(m_rowIndex) : nullptr;
    return m_line != nullptr;
}

bool CPagePosition::EnsureResolved()
{
    return m_layoutCounter == m_score.GetLayoutCounter() ? m_line != nullptr : Resolve();
}

void CPagePosition::Refresh()
{
    m_score.Reformat(m_page ? GetPageOwner() : nullptr);
    Resolve();
}

void CPagePosition::SetZoom(double zoom)
{
    m_context->SetZoom(zoom);
    m_layoutCounter = 0;
    RefreshViewState();
}

CPart* CPagePosition::GetPageOwner()
{
    return GetPage() ? &m_page->GetPart() : nullptr;
}

CScorePage* CPagePosition::GetPage()
{
    EnsureResolved();
    return m_page;
}

CScoreLine* CPagePosition::GetLine()
{
    EnsureResolved();
    return m_line;
}

CLineStaff* CPagePosition::GetRow()
{
    EnsureResolved();
    return m_row;
}

void CPagePosition::SetRow(const CLineStaff& row)
{
    const CScoreLine& line = *row.GetLine();
    m_pageIndex = line.GetPage()->GetIndexInScore();
    m_lineIndex = line.GetPage()->IndexOfLine(&line);
    m_rowIndex = line.IndexOfRow(&row);
    Resolve();
}

int CPagePosition::GetPageOwnerIndex()
{
    return GetPage() ? m_page->GetPart().GetIndex() : 0;
}

int CPagePosition::GetPageIndex()
{
    EnsureResolved();
    return m_pageIndex;
}

int CPagePosition::GetPageNumber()
{
    return GetPage() ? m_page->GetNumber() : 0;
}

int CPagePosition::GetPageCount()
{
    return GetPage() ? m_page->GetPart().GetLayout().GetPageCount() : 0;
}

int CPagePosition::GetPartCount() const
{
    return m_score.GetPartCount();
}

bool CPagePosition::IsLastPage()
{
    return GetPageIndex() >= m_score.GetPageCount() - 1;
}

std::string CPagePosition::GetPageLabel()
{
    const bool metric = AppSettings().Get(setting::kDisplayUnits) == setting::DisplayUnits::Centimetres;
    return GetPage() ? m_page->GetPart().GetPageTemplates().GetPageTemplate(GetPageNumber()).GetDescription(metric)
                     : "?";
}

TSize CPagePosition::GetPageSize()
{
    return GetPage() ? m_page->GetTemplate().GetSize() : TSize{};
}

TPoint CPagePosition::GetPagePoint()
{
    const CScoreDrawContext& context = GetContext();
    return context.GetPagePosition(m_pageIndex);
}

TSize CPagePosition::GetDeskSize()
{
    const CScoreDrawContext& context = GetContext();
    return {static_cast<int>(context.ToDevice(context.GetExtentWidth())),
            static_cast<int>(context.ToDevice(context.GetExtentHeight()))};
}

TRect CPagePosition::GetPageRect()
{
    const CScoreDrawContext& context = GetContext();
    const TRectF rect = context.GetPageRect(m_pageIndex);
    return {int(std::lround(rect.left)), int(std::lround(rect.top)), int(std::lround(rect.right)),
            int(std::lround(rect.bottom))};
}

const CPageImage* CPagePosition::GetPageImage()
{
    return GetPage() ? m_page->GetPart().GetPageImages().GetImageInfo(m_page->GetNumber()) : nullptr;
}

bool CPagePosition::FollowPointer(TPoint point)
{
    const TPageHit hit = HitTestPages(m_score, GetContext(), ToReal(point));
    if (!hit.row || hit.row == m_row || GetEditFilter().IsIn(EditMode::TemporaryNudge))
        return false;
    SetRow(*hit.row);
    return true;
}

} // namespace notavio
