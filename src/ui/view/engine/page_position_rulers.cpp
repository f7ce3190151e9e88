#include "base/settings/properties.h"
#include "model/layout/line_layout_keeper.h"
#include "model/layout/score_page.h"
#include "model/operations/undo_transaction.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "ui/framework/view_ruler.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"

namespace notavio {
namespace {

constexpr std::string_view kUndoTitle = "Change position";
constexpr int kRowMask = 0xFF;
constexpr int kMinLineDistance = 2;

// No drag leaves a line, or the printable part of a page, smaller than an inch.
constexpr int kMinRoom = 9144;

constexpr QRgb kRowColor = 0xE0483C;
constexpr QRgb kStaffSizeColor = 0x3C6FE0;

int GetCode(LayoutMarker marker, int row = 0)
{
    return static_cast<int>(marker) + row;
}

int Limit(int value, int maximum)
{
    return std::max(0, std::min(value, maximum));
}

bool ShowsPartNames(setting::PartNames names, const CScoreLine& line)
{
    using enum setting::PartNames;
    const bool firstOnly = names == FullOnFirstSystem || names == AbbreviatedOnFirstSystem;
    return firstOnly ? line.IsOnFirstPage() : names != Hidden;
}

void AddRowMarkers(CViewRuler& ruler, const CScoreLine& line)
{
    for (int index = 0; const CLineStaff* row = line.GetRow(index); ++index) {
        const int top = line.GetRowY(row);
        const int bottom = top + row->GetStaffHeight();
        ruler.AddMarker({top, GetCode(LayoutMarker::RowTop, index), MarkerShape::InnerArrow, kRowColor});
        ruler.AddMarker({bottom, GetCode(LayoutMarker::StaffSize, index), MarkerShape::OuterArrow, kStaffSizeColor});
        if (row == line.GetLastRow()) {
            ruler.AddMarker({bottom + row->GetSpaceBelow(), GetCode(LayoutMarker::RowBottom, index),
                             MarkerShape::InnerArrow, kRowColor});
        }
    }
}

} // namespace

void CPagePosition::UpdateRulerMarkers(CViewRuler& vertical, CViewRuler& horizontal)
{
    vertical.ClearMarkers();
    horizontal.ClearMarkers();
    if (!EnsureResolved())
        return;
    if (!m_display.printPreview && !GetEditFilter().IsIn(EditMode::Zoom, EditMode::Hand))
        AddLayoutMarkers(vertical, horizontal);
    else if (m_display.printPreview && GetPageOwner()->GetPageTemplates().mode == PageLayoutMode::CenterOnPage)
        AddMarginMarkers(vertical, horizontal);
}

void CPagePosition::AddLayoutMarkers(CViewRuler& vertical, CViewRuler& horizontal)
{
    using enum LayoutMarker;
    const CPageTemplate& format = m_page->GetTemplate();
    horizontal.AddMarker({format.marginLeft + m_line->GetLeftIndent(), GetCode(LeftIndent)});
    horizontal.AddMarker({format.width - format.marginRight - m_line->GetRightIndent(), GetCode(RightIndent)});
    if (ShowsPartNames(GetDocument().GetProperties().Get(setting::kPartNames), *m_line)) {
        horizontal.AddMarker(
            {format.marginLeft + m_line->GetPartNameIndent(), GetCode(PartNameIndent), MarkerShape::OuterArrow});
    }

    const CPart& part = m_page->GetPart();
    const int titleBottom = format.marginTop + m_page->GetTitleHeight();
    if (m_page->GetTitleHeight() != 0)
        vertical.AddMarker({titleBottom + part.GetParam(PartParam::TitleGap), GetCode(Title), MarkerShape::OuterBlock});
    if (m_page->GetComposerHeight() != 0) {
        vertical.AddMarker({titleBottom + m_page->GetComposerHeight() + part.GetParam(PartParam::ComposerGap),
                            GetCode(Composer), MarkerShape::OuterBlock});
    }
    vertical.AddMarker({m_line->GetFirstRowTop(), GetCode(LineTop)});
    AddRowMarkers(vertical, *m_line);
}

void CPagePosition::AddMarginMarkers(CViewRuler& vertical, CViewRuler& horizontal)
{
    const CPageTemplate& format = m_page->GetTemplate();
    vertical.AddMarker({format.marginTop, GetCode(LayoutMarker::TopMargin)});
    vertical.AddMarker({format.height - format.marginBottom, GetCode(LayoutMarker::BottomMargin)});
    horizontal.AddMarker({format.marginLeft, GetCode(LayoutMarker::LeftMargin)});
    horizontal.AddMarker({format.width - format.marginRight, GetCode(LayoutMarker::RightMargin)});
}

void CPagePosition::ApplyRulerDrag(int code, int position)
{
    using enum LayoutMarker;
    if (!EnsureResolved())
        return;
    const auto marker = static_cast<LayoutMarker>(code & ~kRowMask);
    if (marker == LeftIndent || marker == RightIndent)
        return SetLineIndent(marker, position);

    {
        CUndoTransaction& transaction = GetTransaction();
        const CUndoGroup group(transaction, kUndoTitle);
        const CPageTemplate& format = m_page->GetTemplate();
        const int belowTitle = position - format.marginTop - m_page->GetTitleHeight();
        switch (marker) {
        case PartNameIndent: m_line->SetPartNameIndent(transaction, position - format.marginLeft); break;
        case Title: GetPageOwner()->ChangeParam(transaction, PartParam::TitleGap, belowTitle); break;
        case Composer:
            GetPageOwner()->ChangeParam(transaction, PartParam::ComposerGap, belowTitle - m_page->GetComposerHeight());
            break;
        case LineTop:
            m_line->SetTopSpace(transaction, position - m_line->GetTop());
            ClearRecognizedLayout();
            break;
        case RowTop:
        case StaffSize:
        case RowBottom: SetRowMarker(marker, code & kRowMask, position); break;
        default: SetPageMargin(marker, position);
        }
    }
    GetDocument().FinishEdit();
}

void CPagePosition::SetLineIndent(LayoutMarker side, int position)
{
    const CPageTemplate format = m_page->GetTemplate();
    const bool left = side == LayoutMarker::LeftIndent;
    const int wanted = left ? position - format.marginLeft : format.width - format.marginRight - position;
    const int otherIndent = left ? m_line->GetRightIndent() : m_line->GetLeftIndent();
    const int indent = std::min(wanted, format.GetPrintableWidth() - otherIndent - kMinRoom);
    const bool keepLines = GetDocument().GetProperties().Get(setting::kKeepLines);

    GetDocument().RunEditJob(kUndoTitle, [&](IProgress&) {
        CLineLayoutKeeper keeper(*GetPageOwner());
        if (keepLines)
            keeper.Capture();
        if (left)
            GetLine()->SetLeftIndent(GetTransaction(), indent);
        else
            GetLine()->SetRightIndent(GetTransaction(), indent);
        if (keepLines)
            keeper.Restore(GetTransaction());
        else
            ClearRecognizedLayout();
        return CStatus();
    });
}

void CPagePosition::SetRowMarker(LayoutMarker marker, int rowIndex, int position)
{
    CLineStaff* row = m_line->GetRow(rowIndex);
    if (!row)
        return;
    CUndoTransaction& transaction = GetTransaction();
    const int distance = position - m_line->GetRowY(row);
    if (marker == LayoutMarker::RowTop) {
        CLineStaff* above = m_line->GetRow(rowIndex - 1);
        const int gap = std::max(0, distance + row->GetSpaceAbove() + (above ? above->GetSpaceBelow() : 0));
        row->SetSpaceAbove(transaction, above ? gap / 2 : gap);
        if (above)
            above->SetSpaceBelow(transaction, gap / 2);
    } else if (marker == LayoutMarker::RowBottom) {
        row->SetSpaceBelow(transaction, std::max(0, distance - row->GetStaffHeight()));
    } else if (const int steps = row->GetTopStep() - row->GetBottomStep(); steps > 0) {
        row->SetLineDistance(transaction, std::max(kMinLineDistance, 2 * distance / steps));
    }
    ClearRecognizedLayout();
}

void CPagePosition::SetPageMargin(LayoutMarker side, int position)
{
    using enum LayoutMarker;
    CPartPageTemplates templates = GetPageOwner()->GetPageTemplates();
    CPageTemplate& format = templates.EditPageTemplate(GetPageNumber());
    const int spareWidth = format.GetPrintableWidth() - kMinRoom;
    const int spareHeight = format.GetPrintableHeight() - kMinRoom;
    switch (side) {
    case TopMargin: format.marginTop = Limit(position, format.marginTop + spareHeight); break;
    case BottomMargin: format.marginBottom = Limit(format.height - position, format.marginBottom + spareHeight); break;
    case LeftMargin: format.marginLeft = Limit(position, format.marginLeft + spareWidth); break;
    case RightMargin: format.marginRight = Limit(format.width - position, format.marginRight + spareWidth); break;
    default: return;
    }
    const bool keepLines =
        (side == LeftMargin || side == RightMargin) && GetDocument().GetProperties().Get(setting::kKeepLines);
    ChangePageTemplates(GetTransaction(), *GetPageOwner(), templates, keepLines);
    ClearRecognizedLayout();
}

void CPagePosition::ClearRecognizedLayout()
{
    m_score.ChangeParam(GetTransaction(), ScoreParam::RecognizedLayout, 0);
}

} // namespace notavio
