#include "model/score/page_template.h"

#include "base/text.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff_position.h"

#include <tuple>

namespace notavio {

namespace {

constexpr int kPageUnitsPerMillimetre = 360;
constexpr int kVersionWithWideMargins = 518;
constexpr int kVersionWithFourLayoutValues = 578;

constexpr int kPlainMargin = kPageUnitsPerInch * 3 / 4;
constexpr int kBindingMargin = kPageUnitsPerInch * 3 / 2;
constexpr int kHeaderMargin = kPageUnitsPerInch * 5 / 2;

struct TStandardPaper {
    PaperKind kind;
    TSize portrait;
};

struct TStandardPage {
    PageSlot slot;
    const char* name;
};

constexpr TStandardPaper kStandardPapers[] = {
    {PaperKind::A4, {75600, 106920}},
    {PaperKind::Letter, {77724, 100584}},
    {PaperKind::Legal, {77724, 128016}},
};

constexpr TStandardPage kStandardPages[] = {
    {PageSlot::Header, "Default Header Page"},
    {PageSlot::Centered, "Default Centered"},
    {PageSlot::Left, "Default Left"},
    {PageSlot::Right, "Default Right"},
};

constexpr int kPagesPerPaper = std::size(kStandardPages);
constexpr int kPaperCount = std::size(kStandardPapers);

std::size_t IndexOf(PageSlot slot)
{
    return slot == PageSlot::None ? 0 : static_cast<std::size_t>(slot);
}

} // namespace

void CPageTemplate::InitStandard(int row)
{
    row = std::clamp(row, 0, kStandardCount - 1);
    const TStandardPaper& standard = kStandardPapers[row / kPagesPerPaper % kPaperCount];
    const TStandardPage& page = kStandardPages[row % kPagesPerPaper];

    SetDefault();
    name = page.name;
    paper = standard.kind;
    orientation = row < kPagesPerPaper * kPaperCount ? Orientation::Portrait : Orientation::Landscape;
    width = standard.portrait.width;
    height = standard.portrait.height;
    if (orientation == Orientation::Landscape)
        std::swap(width, height);

    marginTop = page.slot == PageSlot::Header ? kHeaderMargin : kPlainMargin;
    marginBottom = kPlainMargin;
    marginLeft = page.slot == PageSlot::Right ? kBindingMargin : kPlainMargin;
    marginRight = page.slot == PageSlot::Left ? kBindingMargin : kPlainMargin;
    if (paper == PaperKind::Legal)
        std::swap(marginLeft, marginRight);
}

void CPageTemplate::SetSizeFromPixels(int pixelWidth, int pixelHeight, int dpi)
{
    width = Scale(pixelWidth, kPageUnitsPerInch, dpi);
    height = Scale(pixelHeight, kPageUnitsPerInch, dpi);
}

std::string CPageTemplate::GetDescription(bool inMillimetres) const
{
    std::vector<std::string> details;
    if (paper == PaperKind::Custom && inMillimetres)
        details.push_back(Format("%d x %d mm", width / kPageUnitsPerMillimetre, height / kPageUnitsPerMillimetre));
    else if (paper == PaperKind::Custom)
        details.push_back(Format("%.1f x %.1f in.", 1.0 * width / kPageUnitsPerInch, 1.0 * height / kPageUnitsPerInch));
    else if (paper != PaperKind::NotChosen)
        details.push_back(paper == PaperKind::A4 ? "A4" : paper == PaperKind::Letter ? "Letter" : "Legal");
    if (orientation != Orientation::NotChosen)
        details.push_back(orientation == Orientation::Landscape ? "Landscape" : "Portrait");

    if (details.empty())
        return name;
    return name + " (" + details.front() + (details.size() > 1 ? ", " + details.back() : "") + ")";
}

void CPageTemplate::Read(CENFReadStream& stream, bool inDocument)
{
    const bool isEarly = inDocument && stream.GetVersion() < kVersionWithWideMargins;
    width = std::max(stream.ReadDistance(), 1);
    height = std::max(stream.ReadDistance(), 1);
    for (int* margin : {&marginTop, &marginBottom, &marginLeft, &marginRight})
        *margin = isEarly ? stream.ReadU16() : stream.ReadDistance();
    paper = stream.ReadEnum(1, PaperKind::Letter, PaperKind::NotChosen, "paper kind");
    orientation = stream.ReadEnum(1, Orientation::Portrait, Orientation::NotChosen, "page orientation");
    name = stream.ReadString();
    const auto storedSlot = static_cast<PageSlot>(stream.ReadU8());
    slot = storedSlot <= PageSlot::Right ? storedSlot : PageSlot::None;

    layoutValues = {};
    const std::size_t count = isEarly ? 0 : stream.GetVersion() < kVersionWithFourLayoutValues ? 2 : 4;
    for (std::size_t i = 0; i < count; ++i)
        layoutValues[i] = stream.ReadI32();
}

void CPageTemplate::ReadLegacy(CENFReadStream& stream, int& dpi)
{
    constexpr std::size_t kUnusedWord = 2;
    stream.Skip(kUnusedWord);
    orientation = stream.ReadU16() == 0 ? Orientation::Portrait : Orientation::Landscape;
    stream.Skip(kUnusedWord);
    dpi = stream.ReadU16();
    stream.Require(dpi > 0, "resolution");
    stream.Skip(kUnusedWord);
    for (int* length : {&width, &height, &marginTop, &marginBottom, &marginLeft, &marginRight})
        *length = Scale(stream.ReadU16(), kPageUnitsPerInch, dpi);
}

void CPageTemplate::Write(CENFWriteStream& stream) const
{
    for (const int length : {width, height, marginTop, marginBottom, marginLeft, marginRight})
        stream.WriteI32(length);
    stream.WriteEnum(paper, 1);
    stream.WriteEnum(orientation, 1);
    stream.WriteString(name);
    stream.WriteEnum(slot, 1);
    for (const int value : layoutValues)
        stream.WriteI32(value);
}

bool CPageTemplate::operator==(const CPageTemplate& other) const
{
    const auto fields = [](const CPageTemplate& page) {
        return std::tie(page.width, page.height, page.marginTop, page.marginBottom, page.marginLeft, page.marginRight,
                        page.layoutValues, page.paper, page.orientation, page.name);
    };
    return fields(*this) == fields(other);
}

CPartPageTemplates::CPartPageTemplates()
{
    UseStandardLayouts(paper, orientation);
}

void CPartPageTemplates::UseStandardLayouts(PaperKind kind, Orientation turned)
{
    paper = kind;
    orientation = turned;
    const auto standard = std::ranges::find(kStandardPapers, kind, &TStandardPaper::kind);
    const int block =
        static_cast<int>(standard - kStandardPapers) + (turned == Orientation::Landscape ? kPaperCount : 0);
    for (int page = 0; page < kPagesPerPaper; ++page) {
        CPageTemplate format;
        format.InitStandard(block * kPagesPerPaper + page);
        AssignSlot(kStandardPages[page].slot, format);
    }
}

const CPageTemplate& CPartPageTemplates::GetDefault(PageSlot slot) const
{
    return m_defaults[IndexOf(slot)];
}

void CPartPageTemplates::AssignSlot(PageSlot slot, CPageTemplate format)
{
    format.slot = slot;
    m_defaults[IndexOf(slot)] = std::move(format);
}

void CPartPageTemplates::AddRecognizedPage(CPageTemplate format)
{
    format.name = Format("Recognized page %i", static_cast<int>(m_recognized.size()) + 1);
    m_recognized.push_back(std::move(format));
}

const CPageTemplate& CPartPageTemplates::TemplateOfPage(int page) const
{
    // Music that has outgrown its scans goes on in the format of the last one.
    if (mode == PageLayoutMode::FromRecognition && !m_recognized.empty())
        return m_recognized[static_cast<std::size_t>(std::clamp(page, 0, static_cast<int>(m_recognized.size()) - 1))];

    const bool hasHeader = mode == PageLayoutMode::LooseLeafWithHeader || mode == PageLayoutMode::FacingWithHeader;
    if (hasHeader && page == 0)
        return GetDefault(PageSlot::Header);
    if (mode == PageLayoutMode::Facing || mode == PageLayoutMode::FacingWithHeader)
        return GetDefault(page % 2 == 0 ? PageSlot::Right : PageSlot::Left);
    return GetDefault(PageSlot::Centered);
}

CPageTemplate CPartPageTemplates::GetPageTemplate(int page) const
{
    return TemplateOfPage(page);
}

CPageTemplate& CPartPageTemplates::EditPageTemplate(int page)
{
    return const_cast<CPageTemplate&>(TemplateOfPage(page));
}

void CPartPageTemplates::Read(CENFReadStream& stream)
{
    mode = stream.ReadEnum(1, PageLayoutMode::FromRecognition, PageLayoutMode::CenterOnPage, "page layout mode");
    paper = stream.ReadEnum(1, PaperKind::Letter, PaperKind::NotChosen, "paper kind");
    orientation = stream.ReadEnum(1, Orientation::Portrait, Orientation::NotChosen, "page orientation");
    for (CPageTemplate& format : m_defaults)
        format.Read(stream, true);
    m_recognized.clear();
    for (int count = stream.ReadCount(); count > 0; --count)
        m_recognized.emplace_back().Read(stream, true);
}

void CPartPageTemplates::Write(CENFWriteStream& stream) const
{
    stream.WriteEnum(mode, 1);
    stream.WriteEnum(paper, 1);
    stream.WriteEnum(orientation, 1);
    for (const CPageTemplate& format : m_defaults)
        format.Write(stream);
    stream.WriteCount(m_recognized.size());
    for (const CPageTemplate& format : m_recognized)
        format.Write(stream);
}

} // namespace notavio
