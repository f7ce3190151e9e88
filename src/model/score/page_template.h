#pragma once

// Page formats, in page units of 1/9144 inch, and the rule by which a part chooses one for each of its pages.

#include "base/geometry.h"

#include <array>
#include <string>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

enum class PaperKind { Letter, A4, Legal, Custom, NotChosen };
enum class Orientation { Portrait, Landscape, NotChosen };
enum class PageSlot { Centered, Header, Left, Right, None = 5 };
enum class PageLayoutMode { FromRecognition, LooseLeaf, LooseLeafWithHeader, Facing, FacingWithHeader, CenterOnPage };

class CPageTemplate {
public:
    static constexpr int kStandardCount = 24;

    int width = 77724;
    int height = 100584;
    int marginTop = 4572;
    int marginBottom = 4572;
    int marginLeft = 4572;
    int marginRight = 4572;
    PaperKind paper = PaperKind::NotChosen;
    Orientation orientation = Orientation::NotChosen;
    std::string name;
    PageSlot slot = PageSlot::None;
    std::array<int, 4> layoutValues{}; // Kept for files that have them.

    // One of the standard layouts: A4, Letter and Legal in portrait, then in landscape, each as header page,
    // centred, left and right page.
    void InitStandard(int row);
    void SetDefault() { *this = {}; }
    void SetSizeFromPixels(int pixelWidth, int pixelHeight, int dpi);

    TSize GetSize() const { return {width, height}; }
    int GetPrintableWidth() const { return width - marginLeft - marginRight; }
    int GetPrintableHeight() const { return height - marginTop - marginBottom; }
    // A right-hand page, which ends its row when pages are shown in pairs.
    bool EndsSpread() const { return slot == PageSlot::Header || slot == PageSlot::Right; }
    // The name with paper and orientation.
    std::string GetDescription(bool inMillimetres) const;

    void Read(CENFReadStream& stream, bool inDocument);
    // The page record of files below version 512, whose lengths are in dots; gives their resolution.
    void ReadLegacy(CENFReadStream& stream, int& dpi);
    void Write(CENFWriteStream& stream) const;

    // The slot does not count.
    bool operator==(const CPageTemplate& other) const;
};

class CPartPageTemplates {
public:
    // Letter portrait, loose leaf.
    CPartPageTemplates();
    // Gives the four slots the standard layouts of Letter, A4 or Legal paper.
    void UseStandardLayouts(PaperKind kind, Orientation turned);

    PageLayoutMode mode = PageLayoutMode::LooseLeaf;
    PaperKind paper = PaperKind::Letter;
    Orientation orientation = Orientation::Portrait;

    const CPageTemplate& GetDefault(PageSlot slot) const;
    void AssignSlot(PageSlot slot, CPageTemplate format);

    const std::vector<CPageTemplate>& GetRecognizedPages() const { return m_recognized; }
    void AddRecognizedPage(CPageTemplate format);

    // The format of a page, counted from 0, under the current mode.
    CPageTemplate GetPageTemplate(int page) const;
    // The template behind a page, for changing its margins.
    CPageTemplate& EditPageTemplate(int page);

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CPartPageTemplates&) const = default;

private:
    const CPageTemplate& TemplateOfPage(int page) const;

    std::array<CPageTemplate, 4> m_defaults;
    std::vector<CPageTemplate> m_recognized;
};

} // namespace notavio
