#include "recognition/page/findings.h"

namespace notavio {

void CFindings::AddBox(std::string_view stage, const TRect& box, FindingColor color, std::string_view label)
{
    if (m_enabled)
        m_items.push_back(
            {std::string(stage), color, false, {box.left, box.top}, {box.right, box.bottom}, std::string(label)});
}

void CFindings::AddLine(std::string_view stage, TPoint from, TPoint to, FindingColor color, std::string_view label)
{
    if (m_enabled)
        m_items.push_back({std::string(stage), color, true, from, to, std::string(label)});
}

} // namespace notavio
