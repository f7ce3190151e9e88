#include "model/midi/midi_styles.h"

namespace notavio {

void CMidiStylesGroup::AddStyle(std::shared_ptr<CMidiStyle> style)
{
    const auto place = style->GetKind() == MidiGroupKind::Random ? m_styles.end() : m_styles.begin();
    m_styles.insert(place, std::move(style));
}

void CMidiStylesGroup::RemoveStyle(MidiGroupKind kind)
{
    const auto found = std::ranges::find(m_styles, kind, &CMidiStyle::GetKind);
    if (found != m_styles.end())
        m_styles.erase(found);
}

CMidiStyle* CMidiStylesGroup::FindStyle(MidiGroupKind kind) const
{
    const auto found = std::ranges::find(m_styles, kind, &CMidiStyle::GetKind);
    return found == m_styles.end() ? nullptr : found->get();
}

void CMidiStylesGroup::PreApply(CMidiMeasure& measure) const
{
    for (const auto& style : m_styles)
        style->PreApply(measure);
}

void CMidiStylesGroup::PostApply(CMidiMeasure& measure) const
{
    for (const auto& style : m_styles)
        style->PostApply(measure);
}

} // namespace notavio
