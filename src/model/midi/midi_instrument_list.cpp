#include "model/midi/midi_instrument_list.h"

#include "model/midi/channel_allocation.h"
#include "model/midi/midi.h"
#include "model/midi/midi_track.h"
#include "model/operations/midi_operation.h"

#include <limits>

namespace notavio {

namespace {

std::vector<CMidiInstrument*> ListUnused(const CMidiInstrumentList& list)
{
    std::vector<CMidiInstrument*> unused;
    for (const auto& instrument : list.GetInstruments()) {
        if (!instrument->HasUsers())
            unused.push_back(instrument.get());
    }
    return unused;
}

} // namespace

CMidiInstrument& CMidiInstrumentList::CreateInstrument(TMidiInstrumentSettings settings)
{
    return AddInstrument(std::make_unique<CMidiInstrument>(kNoMidiId, std::move(settings)));
}

CMidiInstrument& CMidiInstrumentList::AddInstrument(std::unique_ptr<CMidiInstrument> instrument)
{
    instrument->m_list = this;
    if (instrument->GetId() == kNoMidiId)
        instrument->SetId(m_midi.NewId());
    return *m_instruments.emplace_back(std::move(instrument));
}

bool CMidiInstrumentList::RemoveInstrument(CMidiInstrument& instrument)
{
    if (instrument.HasUsers())
        return false;
    if (m_solo == &instrument)
        m_solo = nullptr;
    if (m_percussion == &instrument)
        m_percussion = nullptr;
    return std::erase_if(m_instruments, [&](const auto& held) { return held.get() == &instrument; }) > 0;
}

void CMidiInstrumentList::Clear()
{
    for (CMidiInstrument* instrument : ListUnused(*this))
        RemoveInstrument(*instrument);
}

void CMidiInstrumentList::RemoveUnused(CUndoTransaction& transaction)
{
    const CUndoGroup group(transaction, "Delete instrument");
    for (CMidiInstrument* instrument : ListUnused(*this)) {
        // A voice keeps its settings while it happens to be empty.
        if (instrument != m_percussion && !instrument->GetScoreLink())
            instrument->Delete(transaction);
    }
}

CMidiInstrument* CMidiInstrumentList::FindById(int id) const
{
    const auto found = std::ranges::find(m_instruments, id, &CMidiInstrument::GetId);
    return found == m_instruments.end() ? nullptr : found->get();
}

CMidiInstrument* CMidiInstrumentList::FindByChannel(int channel)
{
    UpdateAllocation();
    const auto found = std::ranges::find(m_instruments, channel, &CMidiInstrument::GetChannel);
    return found == m_instruments.end() ? nullptr : found->get();
}

CMidiInstrument& CMidiInstrumentList::GetPercussionInstrument()
{
    if (!m_percussion)
        m_percussion = &CreateInstrument({.program = 0, .transposition = 0, .percussion = true, .name = "Percussion"});
    return *m_percussion;
}

CMidiInstrument* CMidiInstrumentList::GetInstrumentFor(CUndoTransaction& transaction, CMidiTrack& track,
                                                       int voiceOrChannel, int program, bool percussion)
{
    if (track.IsLinked())
        return &track.GetVoiceInstrument(std::clamp(voiceOrChannel, 0, kVoiceCount - 1));

    const int channel = std::clamp(voiceOrChannel, 0, kMidiChannelCount - 1);
    if (CMidiInstrument* instrument = FindByChannel(channel))
        return instrument;
    return InsertMidiInstrument(transaction, m_midi,
                                {.program = program,
                                 .transposition = 0,
                                 .port = GetSelectedMidiPorts().front().number,
                                 .channel = channel,
                                 .locked = true,
                                 .percussion = percussion});
}

void CMidiInstrumentList::SetSoloInstrument(CMidiInstrument* instrument)
{
    if (!instrument || instrument->GetList() == this)
        m_solo = instrument;
}

bool CMidiInstrumentList::UpdateAllocation()
{
    if (!m_needsAllocation)
        return true;
    const IMidiDevices* devices = GetMidiDevices();
    if (devices && std::ranges::any_of(m_instruments, [&](const auto& held) { return devices->IsAllocated(*held); }))
        return false;
    m_needsAllocation = false;
    return AllocateOn(GetSelectedMidiPorts());
}

bool CMidiInstrumentList::AllocateOn(const std::vector<TMidiPort>& ports)
{
    std::unordered_map<const CMidiInstrument*, int> trackNumbers;
    for (const CMidiTrack* track : m_midi.GetAllTracks()) {
        for (const CMidiInstrument* instrument : track->GetUsedInstruments())
            trackNumbers.emplace(instrument, track->GetGlobalIndex());
    }
    const auto staffNumberOf = [&](const CMidiInstrument& instrument) -> std::optional<int> {
        const auto found = trackNumbers.find(&instrument);
        return instrument.GetScoreLink() && found != trackNumbers.end() ? std::optional(found->second) : std::nullopt;
    };

    // The voices from the top of the score to its bottom, then the free instruments by their outputs.
    std::ranges::stable_sort(m_instruments, {}, [&](const auto& instrument) {
        if (!instrument->GetScoreLink())
            return std::tuple(true, instrument->GetPort(), instrument->GetChannel());
        return std::tuple(false, staffNumberOf(*instrument).value_or(std::numeric_limits<int>::max()),
                          instrument->GetVoiceSlot());
    });

    std::vector<TMidiChannelRequest> requests;
    for (const auto& instrument : m_instruments) {
        if (instrument->HasUsers())
            requests.push_back({instrument.get(), staffNumberOf(*instrument)});
    }
    return AllocateInstruments(requests, ports);
}

void CMidiInstrumentList::RefreshFromData(int time)
{
    std::unordered_map<const CMidiInstrument*, const CMidiTrack*> tracks;
    for (const CMidiTrack* track : m_midi.GetAllTracks()) {
        for (const CMidiInstrument* instrument : track->GetUsedInstruments())
            tracks[instrument] = track;
    }
    for (const auto& instrument : m_instruments) {
        if (const CMidiTrack* track = tracks[instrument.get()]) {
            instrument->ReadPanFromTrack(*track, time);
            instrument->ReadVolumeFromTrack(*track, time);
            instrument->ReadProgramFromTrack(*track, time);
        }
    }
}

void CMidiInstrumentList::SendAllSettings() const
{
    for (const auto& instrument : m_instruments) {
        if (instrument->HasUsers())
            instrument->SendSettings();
    }
}

} // namespace notavio
