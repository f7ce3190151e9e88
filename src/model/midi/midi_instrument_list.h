// All instruments of a song.

#pragma once

#include "model/libraries/instrument_names.h"
#include "model/midi/midi_devices.h"
#include "model/midi/midi_instrument.h"

namespace notavio {

class CMidiInstrumentList {
public:
    explicit CMidiInstrumentList(CMidi& midi) : m_midi(midi) {}

    CMidi& GetMidi() const { return m_midi; }
    const std::vector<std::unique_ptr<CMidiInstrument>>& GetInstruments() const { return m_instruments; }
    // The names by which programs are shown.
    NameSet GetNameTableSelector() const { return m_nameSet; }
    void SetNameTableSelector(NameSet nameSet) { m_nameSet = nameSet; }

    CMidiInstrument& CreateInstrument(TMidiInstrumentSettings settings = {});
    // An instrument without an id is given one.
    CMidiInstrument& AddInstrument(std::unique_ptr<CMidiInstrument> instrument);
    // Deletes the instrument, unless events still use it.
    bool RemoveInstrument(CMidiInstrument& instrument);
    // Deletes all instruments that no event uses.
    void Clear();
    void RemoveUnused(CUndoTransaction& transaction);

    CMidiInstrument* FindById(int id) const;
    CMidiInstrument* FindByChannel(int channel);
    // The one instrument of drum staves and the automatic drum track.
    CMidiInstrument& GetPercussionInstrument();
    // The instrument for new events: by voice in the track of a staff, by channel in a free track, where one with the
    // given program is inserted if need be.
    CMidiInstrument* GetInstrumentFor(CUndoTransaction& transaction, CMidiTrack& track, int voiceOrChannel, int program,
                                      bool percussion);

    CMidiInstrument* GetSoloInstrument() const { return m_solo; }
    void SetSoloInstrument(CMidiInstrument* instrument);

    void MarkAllForAllocation() { m_needsAllocation = true; }
    // Hands out ports and channels anew when instruments have come into use or gone out of it. False when they do not
    // suffice, and while playback holds the present ones.
    bool UpdateAllocation();
    // The same, unconditionally and on the given ports.
    bool AllocateOn(const std::vector<TMidiPort>& ports);

    void RefreshFromData(int time);
    void SendAllSettings() const;

private:
    CMidi& m_midi;
    std::vector<std::unique_ptr<CMidiInstrument>> m_instruments;
    CMidiInstrument* m_solo = nullptr;
    CMidiInstrument* m_percussion = nullptr;
    NameSet m_nameSet = NameSet::GeneralMidi;
    bool m_needsAllocation = false;
};

} // namespace notavio
