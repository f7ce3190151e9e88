// The time grid of a part: where bars start, in which order they are played, and positions as the user sees them.

#include "base/settings/settings.h"
#include "base/text.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/score/part.h"
#include "model/score/play_order.h"
#include "model/score/system.h"

namespace notavio {

namespace {

bool ShowsPlainTicks()
{
    return AppSettings().Get(setting::kTimeDisplay) == setting::TimeDisplay::Ticks;
}

CMidiSystem* GetMidiSystem(const CSystem& bar)
{
    return dynamic_cast<CMidiSystem*>(bar.GetMidiTwin());
}

} // namespace

void CMidiPart::InvalidateStarts(int first)
{
    m_validStartCount = std::min(m_validStartCount, first);
    m_validDrumBarCount = std::min(m_validDrumBarCount, first);
}

void CMidiPart::ComputeStarts(int count) const
{
    for (; m_validStartCount < count; ++m_validStartCount) {
        CMidiSystem& system = *m_systems[m_validStartCount];
        const CMidiSystem* previous = system.GetPrev();
        system.m_start = previous ? ClampMidiTime(previous->m_start + previous->GetLength()) : 0;
        system.m_firstBarNumber = previous ? ClampMidiTime(previous->m_firstBarNumber + previous->GetBarCount()) : 0;
    }
}

CMidiSystem* CMidiPart::FindSystemAt(int time, OnBarline rule) const
{
    if (m_systems.empty())
        return nullptr;
    const auto later = std::partition_point(m_systems.begin() + 1, m_systems.end(), [&](const auto& system) {
        return rule == OnBarline::NextBar ? system->GetStart() <= time : system->GetStart() < time;
    });
    return std::prev(later)->get();
}

int CMidiPart::GetEndTime() const
{
    return m_systems.empty() ? 0 : m_systems.back()->GetEndTime();
}

int CMidiPart::GetLastBarNumber() const
{
    return m_systems.empty() ? 0 : m_systems.back()->GetFirstBarNumber() + 1;
}

std::unique_ptr<CPlayOrder> CMidiPart::CreatePlayOrder() const
{
    const CPart* scorePart = GetScorePart();
    if (!scorePart)
        return nullptr;
    auto order = std::make_unique<CPlayOrder>();
    scorePart->BuildPlayOrder(*order);
    order->SetBarLengths([](const CSystem& bar) {
        const CMidiSystem* system = GetMidiSystem(bar);
        return system ? system->GetLength() : 0;
    });
    return order;
}

std::vector<CMidiSystem*> CMidiPart::ListPlayedSystems() const
{
    const std::unique_ptr<CPlayOrder> order = CreatePlayOrder();
    if (!order)
        return PointersTo(m_systems);
    std::vector<CMidiSystem*> played;
    for (const TPlayedBar& entry : order->GetEntries()) {
        if (CMidiSystem* system = GetMidiSystem(*entry.bar))
            played.push_back(system);
    }
    return played;
}

TMidiPosition CMidiPart::TimeToPosition(int time) const
{
    const CMidiSystem* system = FindSystemAt(time);
    if (!system)
        return {};
    TMidiPosition position = system->TimeToPositionInRun(std::max(time - system->GetStart(), 0));
    position.bar += system->GetFirstBarNumber();
    return position;
}

int CMidiPart::PositionToTime(const TMidiPosition& position) const
{
    if (m_systems.empty() || position.bar < 0 || position.beat < 0 || position.tick < 0)
        return 0;
    const auto later = std::partition_point(m_systems.begin() + 1, m_systems.end(), [&](const auto& system) {
        return system->GetFirstBarNumber() <= position.bar;
    });
    const CMidiSystem* system = std::prev(later)->get();

    // Beats that the bar does not have count on into the following bars.
    std::int64_t bar = position.bar - system->GetFirstBarNumber();
    std::int64_t beat = position.beat;
    for (; system->GetNext(); system = system->GetNext(), bar = 0) {
        const std::int64_t beatsLeft = (system->GetBarCount() - bar) * system->GetTimeSignature().numerator;
        if (beat < beatsLeft)
            break;
        beat -= beatsLeft;
    }
    const int beatsPerBar = system->GetTimeSignature().numerator;
    return ClampMidiTime(system->GetStart() + (bar + beat / beatsPerBar) * system->GetBarLength() +
                         beat % beatsPerBar * system->GetBeatLength() + position.tick);
}

std::string CMidiPart::FormatTime(int time) const
{
    return ShowsPlainTicks() ? std::to_string(time) : FormatPosition(TimeToPosition(time));
}

std::string CMidiPart::FormatPosition(const TMidiPosition& position) const
{
    if (ShowsPlainTicks())
        return std::to_string(PositionToTime(position));
    return Format("%d:%d:%04d", position.bar + 1, position.beat + 1, position.tick);
}

std::optional<int> CMidiPart::ParseTime(std::string_view text) const
{
    if (ShowsPlainTicks()) {
        const std::optional<int> ticks = ParseInt(text);
        return ticks >= 0 ? ticks : std::nullopt;
    }
    const std::optional<TMidiPosition> position = ParseTimeParts(text);
    return position ? std::optional(PositionToTime(*position)) : std::nullopt;
}

std::optional<TMidiPosition> CMidiPart::ParseTimeParts(std::string_view text) const
{
    if (ShowsPlainTicks()) {
        const std::optional<int> ticks = ParseTime(text);
        return ticks ? std::optional(TimeToPosition(*ticks)) : std::nullopt;
    }
    const std::vector<std::string_view> fields = Split(text, ':');
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    const int bar = ParseInt(fields[0]).value_or(0);
    const int beat = ParseInt(fields[1]).value_or(0);
    const int tick = fields.size() == 3 ? ParseInt(fields[2]).value_or(-1) : 0;
    if (bar < 1 || beat < 1 || tick < 0)
        return std::nullopt;
    return TMidiPosition{bar - 1, beat - 1, tick};
}

} // namespace notavio
