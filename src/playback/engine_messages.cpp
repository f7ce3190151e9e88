#include "playback/engine_messages.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi.h"

namespace notavio {

TShortMessage ToShortMessage(TMidiMessage message)
{
    const auto field = [message](int shift, int mask) { return static_cast<int>(message >> shift) & mask; };
    return {TShortMessage::Kind(field(0, 0xF0)), {field(24, 0x7F), field(0, 0x0F)}, field(8, 0x7F), field(16, 0x7F)};
}

TEngineMessage GetEngineMessage(const CMidiTrackEvent& event, int index)
{
    if (event.Is(CMidiTempo::kKind))
        return TTempoMessage{static_cast<const CMidiTempo&>(event).GetTempo()};
    if (event.IsChannelEvent() || event.IsNoteOff())
        return ToShortMessage(event.GetMessage(index));
    return {};
}

bool IsPlayed(const CMidiTrackEvent& event)
{
    if (!event.IsAudible(false))
        return false;
    if (event.Is(CMidiTempo::kKind))
        return event.GetTrack() == event.GetMidi()->GetFirstTrack();
    return event.IsChannelEvent() || event.IsNoteOff();
}

} // namespace notavio
