// What the stages saw on a page, as labelled boxes and lines in page pixels. A broken detector looks just like a page
// without its symbol, so detectors are judged by drawing their findings over the page.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

// Values are 0xRRGGBB.
enum class FindingColor : uint32_t {
    Red = 0xE01010,
    Orange = 0xF08000,
    Green = 0x009020,
    Teal = 0x009090,
    Blue = 0x1040F0,
    Purple = 0x9010D0,
    Pink = 0xF020A0,
    Brown = 0x905020,
};

struct TFinding {
    std::string stage;
    FindingColor color = FindingColor::Red;
    bool isLine = false;
    TPoint from; // The ends of a line, or the corners of a box.
    TPoint to;
    std::string label;
};

class CFindings {
public:
    // Nothing is recorded until this is called. Ask IsEnabled() before composing a costly label.
    void Enable() { m_enabled = true; }
    bool IsEnabled() const { return m_enabled; }

    // The stage is a lower-case word, such as "staves" or "clefs", by which findings are chosen for drawing.
    void AddBox(std::string_view stage, const TRect& box, FindingColor color, std::string_view label = {});
    void AddLine(std::string_view stage, TPoint from, TPoint to, FindingColor color, std::string_view label = {});

    const std::vector<TFinding>& Items() const { return m_items; }

private:
    bool m_enabled = false;
    std::vector<TFinding> m_items;
};

} // namespace notavio
