#include "model/midi/midi_object.h"

namespace notavio {

void CMidiRangeSelectionObject::SelectRange(int start, int end, unsigned voiceMask)
{
    Select();
    if (start >= GetSelectableLength()) {
        m_range = {};
        return;
    }
    m_range = {start, end};
    SelectChildrenInRange(voiceMask);
}

void CMidiRangeSelectionObject::SelectChildrenInRange(unsigned voiceMask)
{
    for (CMidiObject* child : GetChildren()) {
        if (auto* container = dynamic_cast<CMidiRangeSelectionObject*>(child))
            container->SelectRange(m_range.start, m_range.end, voiceMask);
    }
}

void CMidiRangeSelectionObject::HighlightAll(bool containersToo)
{
    Visit(containersToo, &CMidiObject::Highlight);
}

void CMidiRangeSelectionObject::UnhighlightAll(bool containersToo)
{
    Visit(containersToo, &CMidiObject::Unhighlight);
}

void CMidiRangeSelectionObject::SelectAll(bool containersToo)
{
    Visit(containersToo, &CMidiObject::Select, true);
}

void CMidiRangeSelectionObject::DeselectAll(bool containersToo)
{
    Visit(containersToo, &CMidiObject::Deselect, true);
}

void CMidiRangeSelectionObject::SetMarkedAll(bool marked, bool containersToo)
{
    Visit(containersToo, [marked](CMidiObject& object) { object.SetMarked(marked); });
}

void CMidiRangeSelectionObject::MarkSelectedAll(bool containersToo)
{
    Visit(containersToo, &CMidiObject::MarkIfSelected);
}

void CMidiRangeSelectionObject::Visit(bool containersToo, const std::function<void(CMidiObject&)>& action,
                                      bool clearRanges)
{
    if (clearRanges)
        m_range = {};
    for (CMidiObject* child : GetChildren()) {
        if (auto* container = dynamic_cast<CMidiRangeSelectionObject*>(child))
            container->Visit(containersToo, action, clearRanges);
        else
            action(*child);
    }
    if (containersToo)
        action(*this);
}

} // namespace notavio
