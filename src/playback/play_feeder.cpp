#include "playback/play_feeder.h"

#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_note.h"
#include "playback/device_manager.h"
#include "playback/engine_messages.h"
#include "playback/play_hints.h"

#include <algorithm>

namespace notavio {

namespace {

// The tempo, programs and controllers in force at a position, in the order in which they were set.
std::vector<const CMidiTrackEvent*> ListSettingsBefore(std::span<const CPlayedBars> parts, int position)
{
    const auto channelOf = [](const CMidiTrackEvent& event) {
        return event.IsChannelEvent() ? ToShortMessage(event.GetMessage(1)).to : TPortChannel{};
    };
    std::vector<const CMidiTrackEvent*> settings;
    CMidiFlatIterator records(parts, PlayDirection::Forward, 0);
    for (; position > 0 && records.Current() && records.Current()->time < position; records.Step()) {
        const CMidiTrackEvent* event = records.Current()->event;
        if (!event || event->IsNote() || event->IsNoteOff() || !IsPlayed(*event))
            continue;
        std::erase_if(settings, [&](const CMidiTrackEvent* earlier) {
            return earlier->Is(event->GetKind()) && channelOf(*earlier) == channelOf(*event);
        });
        settings.push_back(event);
    }
    return settings;
}

ObjectId GetScoreSymbolId(CMidiNote& note)
{
    const auto* symbol = dynamic_cast<const CScoreObject*>(note.GetHead().GetScoreTwin());
    return symbol ? symbol->GetId() : kNoId;
}

} // namespace

CMidiPlayFeeder::CMidiPlayFeeder(CMidi& midi, std::span<const CPlayedBars> parts, CMidiEngine& engine,
                                 CMidiDeviceManager& devices, const TPlaySpan& span)
    : m_midi(midi), m_parts(parts), m_engine(engine), m_devices(devices), m_span(span)
{
    m_engine.ClearBuffer();
    BeginAt(span.position);
    Feed();
}

CMidiPlayFeeder::~CMidiPlayFeeder()
{
    for (const ObjectId id : m_highlighted)
        m_midi.SendHint(CPlayHighlight(id, false));
}

void CMidiPlayFeeder::Feed()
{
    while (!m_finished && !m_engine.IsBufFull()) {
        const TMidiRecord* record = m_iterator->Current();
        if (record && record->time <= m_span.end) {
            FeedRecord(*record);
            m_iterator->Step();
        } else {
            EndSpan();
        }
    }
}

void CMidiPlayFeeder::OnTaken(TCookie cookie)
{
    while (!m_inFlight.empty() && m_inFlight.front().cookie <= cookie) {
        Show(m_inFlight.front());
        m_inFlight.pop_front();
    }
}

void CMidiPlayFeeder::BeginAt(int position)
{
    const CMidiTempo* openingTempo = m_midi.GetDefaultTempo();
    m_engine.PutEvent({position, TTempoMessage{openingTempo ? openingTempo->GetTempo() : CMidiTempo::kDefaultTempo}});
    for (const CMidiTrackEvent* setting : ListSettingsBefore(m_parts, position))
        FeedSetting(position, *setting);
    m_iterator.emplace(m_parts, PlayDirection::Forward, position);
}

void CMidiPlayFeeder::FeedRecord(const TMidiRecord& record)
{
    CMidiTrackEvent* event = record.event;
    if (!event) {
        EndNotes(record.time, [&](const THeldNote& held) { return held.partIndex == record.partIndex; });
    } else if (event->IsNoteOff()) {
        const CMidiNote* first = &static_cast<CMidiDurationEndEvent*>(event)->GetOwner().GetFirstTied();
        EndNotes(record.time, [first](const THeldNote& held) { return held.first == first; });
    } else if (IsPlayed(*event)) {
        if (CMidiNote* note = AsMidiNote(event))
            StartNote(record, *note);
        else
            FeedSetting(record.time, *event);
    }
}

void CMidiPlayFeeder::FeedSetting(int time, const CMidiTrackEvent& event)
{
    Put(time, GetEngineMessage(event, 1), {.setting = &event});
    for (int index = 2; index <= event.GetMessageCount(); ++index)
        m_engine.PutEvent({time, GetEngineMessage(event, index)});
}

// A tied note is struck after all when playback begins on it, or comes to it by a jump.
void CMidiPlayFeeder::StartNote(const TMidiRecord& record, CMidiNote& note)
{
    const CMidiNote* first = &note.GetFirstTied();
    const bool continuesTie = note.GetPrevTie() && std::ranges::count(m_heldNotes, first, &THeldNote::first) > 0;
    if (continuesTie || record.time >= m_span.end)
        return;
    const ObjectId symbolId = GetScoreSymbolId(note);
    m_heldNotes.push_back({first, record.partIndex, symbolId, ToShortMessage(note.GetMessage(-1))});
    Put(record.time, GetEngineMessage(note, 1), {.symbolId = symbolId, .highlight = true});
}

// A key that another voice still holds stays down.
void CMidiPlayFeeder::EndNotes(int time, const std::function<bool(const THeldNote&)>& isEnded)
{
    for (auto held = m_heldNotes.begin();
         (held = std::find_if(held, m_heldNotes.end(), isEnded)) != m_heldNotes.end();) {
        const THeldNote ended = *held;
        held = m_heldNotes.erase(held);
        const bool isStillHeld = std::ranges::any_of(m_heldNotes, [&](const THeldNote& other) {
            return other.noteOff.to == ended.noteOff.to && other.noteOff.data1 == ended.noteOff.data1;
        });
        Put(time, isStillHeld ? TEngineMessage() : ended.noteOff, {.symbolId = ended.symbolId});
    }
}

void CMidiPlayFeeder::EndSpan()
{
    EndNotes(m_span.end, [](const THeldNote&) { return true; });
    m_finished = !m_span.loop || m_span.start >= m_span.end;
    if (m_finished) {
        Put(m_span.end, {}, {}); // The rests at the end take their time too.
        return;
    }
    Put(m_span.end, TLoopJump{m_span.start}, {});
    BeginAt(m_span.start);
}

void CMidiPlayFeeder::Put(int time, const TEngineMessage& message, TInFlight shown)
{
    shown.cookie = ++m_lastCookie;
    m_inFlight.push_back(shown);
    m_engine.PutEvent({.time = time, .forward = message, .cookie = shown.cookie});
}

void CMidiPlayFeeder::Show(const TInFlight& record)
{
    if (record.setting)
        m_devices.OnSettingPlayed(*record.setting);
    if (record.symbolId == kNoId)
        return;
    std::erase(m_highlighted, record.symbolId);
    if (record.highlight)
        m_highlighted.push_back(record.symbolId);
    m_midi.SendHint(CPlayHighlight(record.symbolId, record.highlight));
}

void Scrub(std::span<const CPlayedBars> parts, CMidiEngine& engine, int from, int to)
{
    const bool forward = to > from;
    CMidiFlatIterator records(parts, forward ? PlayDirection::Forward : PlayDirection::Backward, from);
    for (; records.Current() && (records.Current()->time < to) == forward; records.Step()) {
        const CMidiTrackEvent* event = records.Current()->event;
        const CMidiNote* note = AsMidiNote(event);
        if (!event || !IsPlayed(*event) || event->IsConductorEvent() || (note && note->GetPrevTie()))
            continue;
        for (int index = 1; index <= event->GetMessageCount(); ++index)
            engine.PutEvent(
                {records.Current()->time, GetEngineMessage(*event, index), GetEngineMessage(*event, -index)});
    }
    engine.GoToTime(to, forward);
}

} // namespace notavio
