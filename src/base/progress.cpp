#include "base/progress.h"

#include <algorithm>

namespace notavio {

void CProgress::BeginSubRange(int stepCount)
{
    const std::lock_guard lock(m_mutex);
    const TRange outer = m_ranges.back();
    const double share = outer.step < outer.stepCount ? outer.stepSize : 0;
    stepCount = std::max(stepCount, 1);
    m_ranges.push_back({.start = outer.Fraction(), .stepSize = share / stepCount, .stepCount = stepCount});
}

void CProgress::EndSubRange()
{
    const std::lock_guard lock(m_mutex);
    if (m_ranges.size() > 1)
        m_ranges.pop_back();
}

void CProgress::Step(int count)
{
    const std::lock_guard lock(m_mutex);
    MoveTo(m_ranges.back().step + count);
}

void CProgress::SetPos(int step)
{
    const std::lock_guard lock(m_mutex);
    MoveTo(step);
}

void CProgress::SetText(std::string text)
{
    const std::lock_guard lock(m_mutex);
    m_text = std::move(text);
}

void CProgress::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_ranges.assign(1, {});
    m_fraction = 0;
    m_text.clear();
}

double CProgress::GetFraction() const
{
    const std::lock_guard lock(m_mutex);
    return m_fraction;
}

std::string CProgress::GetText() const
{
    const std::lock_guard lock(m_mutex);
    return m_text;
}

void CProgress::MoveTo(int step)
{
    TRange& range = m_ranges.back();
    range.step = std::clamp(step, 0, range.stepCount);
    m_fraction = std::clamp(range.Fraction(), m_fraction, 1.0);
}

} // namespace notavio
