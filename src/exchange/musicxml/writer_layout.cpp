// Page formats, line and page breaks, and the distances between systems and staves, as far as the settings ask.

#include "exchange/musicxml/musicxml_writer.h"

#include "base/settings/settings.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/layout/score_page.h"
#include "model/score/part.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"

namespace notavio {

namespace {

constexpr int kUnitsPerTenth = CMusicXmlWriter::kUnitsPerTenth;

void WriteTenths(CXmlWriter& xml, std::string_view name, int pageUnits)
{
    xml.WriteDoubleElement(name, double(pageUnits) / kUnitsPerTenth);
}

void WritePageSize(CXmlWriter& xml, const CPageTemplate& format)
{
    WriteTenths(xml, "page-height", format.height);
    WriteTenths(xml, "page-width", format.width);
}

void WritePageMargins(CXmlWriter& xml, const CPageTemplate& format, std::string_view type)
{
    const CXmlScope margins(xml, "page-margins", {{"type", type}});
    WriteTenths(xml, "left-margin", format.marginLeft);
    WriteTenths(xml, "right-margin", format.marginRight);
    WriteTenths(xml, "top-margin", format.marginTop);
    WriteTenths(xml, "bottom-margin", format.marginBottom);
}

void WritePageLayout(CXmlWriter& xml, const CPageTemplate& format, std::string_view marginType)
{
    const CXmlScope layout(xml, "page-layout");
    WritePageSize(xml, format);
    WritePageMargins(xml, format, marginType);
}

void WriteDefaultPageLayout(CXmlWriter& xml, const CPartPageTemplates& templates)
{
    switch (templates.mode) {
    case PageLayoutMode::FromRecognition: break;
    case PageLayoutMode::LooseLeaf:
    case PageLayoutMode::LooseLeafWithHeader:
        WritePageLayout(xml, templates.GetDefault(PageSlot::Centered), "both");
        break;
    case PageLayoutMode::Facing:
    case PageLayoutMode::FacingWithHeader: {
        const CXmlScope layout(xml, "page-layout");
        WritePageSize(xml, templates.GetDefault(PageSlot::Left));
        WritePageMargins(xml, templates.GetPageTemplate(2), "odd");
        WritePageMargins(xml, templates.GetPageTemplate(1), "even");
        break;
    }
    case PageLayoutMode::CenterOnPage: WritePageLayout(xml, templates.GetPageTemplate(0), "both"); break;
    }
}

void WriteSystemDistance(CXmlWriter& xml, const CScoreLine& line, bool startsPage)
{
    const CLineStaff* firstRow = line.GetFirstMainRow();
    long long distance =
        line.GetSystemSpacing() / 2LL + line.GetTopOffset() + (firstRow ? firstRow->GetSpaceAbove() : 0);
    if (startsPage) {
        distance += line.GetPage()->GetTitleHeight() + line.GetPage()->GetComposerHeight();
    } else if (const CScoreLine* above = line.GetPrevious()) {
        distance += above->GetSystemSpacing() / 2 + (above->GetLastRow() ? above->GetLastRow()->GetSpaceBelow() : 0);
    }
    xml.WriteIntElement(startsPage ? "top-system-distance" : "system-distance", distance / kUnitsPerTenth);
}

} // namespace

void CMusicXmlWriter::WriteDefaults()
{
    constexpr double kStaffMillimetres = 6;
    constexpr int kStaffTenths = 40;
    const CXmlScope defaults(m_xml, "defaults");
    {
        const CXmlScope scaling(m_xml, "scaling");
        m_xml.WriteDoubleElement("millimeters", kStaffMillimetres);
        m_xml.WriteIntElement("tenths", kStaffTenths);
    }
    WriteDefaultPageLayout(m_xml, m_part.GetPageTemplates());
}

void CMusicXmlWriter::WritePrint(const CSystem& bar)
{
    if (const CScoreLine* line = bar.GetStartBarline()->FindLineStart())
        WriteLinePrint(*line);
    else if (AppSettings().Get(setting::kExportSystemBreaks))
        m_xml.WriteTextElement("print", "", {{"new-system", "no"}});
}

void CMusicXmlWriter::WriteLinePrint(const CScoreLine& line)
{
    const bool startsPage = line.GetPage()->IsFirstLine(&line);
    const bool withPageLayout = startsPage && AppSettings().Get(setting::kExportPageLayout);
    const bool withPageBreak = startsPage && AppSettings().Get(setting::kExportPageBreaks);
    const bool withLineBreak = AppSettings().Get(setting::kExportSystemBreaks);
    const bool withDistances = AppSettings().Get(setting::kExportSystemLayout);
    if (!withPageLayout && !withPageBreak && !withLineBreak && !withDistances)
        return;

    const bool isBreak = !line.IsOnFirstPage();
    const CXmlScope print(
        m_xml, "print",
        {{"new-system", isBreak && withLineBreak ? "yes" : ""}, {"new-page", isBreak && withPageBreak ? "yes" : ""}});
    if (withPageLayout)
        WritePageLayout(m_xml, line.GetPage()->GetTemplate(), "");
    if (withLineBreak || withDistances) {
        const CXmlScope layout(m_xml, "system-layout");
        if (withLineBreak) {
            const CXmlScope margins(m_xml, "system-margins");
            m_xml.WriteIntElement("left-margin", line.GetLeftIndent() / kUnitsPerTenth);
            m_xml.WriteIntElement("right-margin", line.GetRightIndent() / kUnitsPerTenth);
        }
        if (withDistances)
            WriteSystemDistance(m_xml, line, startsPage);
    }
    if (withDistances)
        WriteStaffLayouts(line);
}

// Each MusicXML part gives the distances above its own staves, which it numbers from 1.
void CMusicXmlWriter::WriteStaffLayouts(const CScoreLine& line)
{
    const CLineStaff* above = nullptr;
    for (const auto& row : line.GetRows()) {
        if (row->IsOssia())
            continue;
        const auto staff = std::ranges::find(m_current->staves, row->GetStaff());
        if (above && staff != m_current->staves.end()) {
            const CXmlScope layout(m_xml, "staff-layout", {{"number", int(staff - m_current->staves.begin()) + 1}});
            m_xml.WriteIntElement("staff-distance", (row->GetSpaceAbove() + above->GetSpaceBelow()) / kUnitsPerTenth);
        }
        above = row.get();
    }
}

} // namespace notavio
