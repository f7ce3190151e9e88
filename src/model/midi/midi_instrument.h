// An output setting that events share: port and channel, program, transposition, pan and volume. An instrument that
// belongs to a voice of a staff takes from the staff whatever it does not set itself; a free one has only its own.

#pragma once

#include "model/midi/midi_object.h"

#include <memory>
#include <optional>
#include <string>

namespace notavio {

class CMidi;
class CMidiInstrumentList;
class CMidiTrack;
class CStaff;
class CUndoTransaction;

// What a staff and its instrument template give to the instruments of its voices.
struct TMidiStaffDefaults {
    std::string name;
    int program = 0;
    int transposition = 0;
    bool percussion = false;
    std::uint32_t color = 0; // 0xRRGGBB
};

struct TMidiInstrumentSettings {
    static constexpr int kDefaultPan = 64;
    static constexpr int kDefaultVolume = 100;

    std::optional<int> program;       // Empty follows the staff.
    std::optional<int> transposition; // Semitones; empty follows the staff.
    int port = 0;
    int channel = 0;
    bool locked = false; // Keeps its port and channel when channels are handed out.
    bool percussion = false;
    bool muted = false;
    int pan = kDefaultPan;
    int volume = kDefaultVolume;
    std::string name;

    bool operator==(const TMidiInstrumentSettings&) const = default;
};

class CMidiInstrument : public CMidiObject {
public:
    explicit CMidiInstrument(int id = kNoMidiId, TMidiInstrumentSettings settings = {});
    CMidiInstrument(const CMidiInstrument&) = delete;

    // A free instrument with the same id, in no list, that sounds as this one does.
    std::unique_ptr<CMidiInstrument> Clone() const;
    // Program, transposition, port, channel, lock and percussion.
    void CopySettings(const CMidiInstrument& other);
    const TMidiInstrumentSettings& GetOwnSettings() const { return m_own; }

    CMidiInstrumentList* GetList() const { return m_list; }
    CMidi* GetMidi() const;
    int GetUserCount() const { return m_userCount; }
    bool HasUsers() const { return m_userCount > 0; }
    bool HasNotes() const { return m_noteCount > 0; }

    // A null staff makes the instrument a free one again.
    void SetScoreLink(CStaff* staff, int voice);
    CStaff* GetScoreLink() const { return m_staff; }
    int GetVoiceSlot() const { return m_voiceSlot; }
    int GetVoiceOrChannel() const { return m_staff ? m_voiceSlot : m_own.channel; }
    void SetStaffDefaults(TMidiStaffDefaults defaults);

    int GetProgram() const { return m_own.program.value_or(m_staffDefaults.program); }
    bool HasProgram() const { return m_own.program.has_value(); }
    void SetProgram(std::optional<int> program) { m_own.program = program; }
    // The program in force at the playing position.
    int GetCurrentProgram() const { return m_currentProgram.value_or(GetProgram()); }
    void SetCurrentProgram(std::optional<int> program);

    int GetTranspose() const { return m_own.transposition.value_or(m_staffDefaults.transposition); }
    bool HasOwnTranspose() const { return m_own.transposition.has_value(); }
    void SetTranspose(int semitones);

    int GetPort() const { return m_own.port; }
    void SetPort(int port) { m_own.port = port; }
    int GetChannel() const { return m_own.channel; }
    void SetChannel(int channel) { m_own.channel = channel; }
    bool IsSameOutput(const CMidiInstrument* other) const;
    bool IsLocked() const { return m_own.locked; }
    void SetAutoAssign(bool locked);
    bool IsPercussion() const { return m_staff ? m_staffDefaults.percussion : m_own.percussion; }
    void SetPercussion(bool percussion) { m_own.percussion = percussion; }

    int GetPan() const { return m_own.pan; }
    void SetPan(int pan);
    bool IsPanChanged() const { return m_panChanged; }
    int GetVolume() const { return m_own.volume; }
    void SetVolume(int volume);
    bool IsVolumeChanged() const { return m_volumeChanged; }

    // Muting and soloing go by port and channel, and so affect every instrument that shares them.
    bool IsMuted() const;
    void SetMute(bool muted);
    bool IsSolo() const;
    void SetSolo(bool solo);

    const std::string& GetName() const { return m_staff ? m_staffDefaults.name : m_own.name; }
    void SetName(std::string name) { m_own.name = std::move(name); }
    std::uint32_t GetColor() const; // 0xRRGGBB

    // The state that the track's events have brought about by the given time.
    void ReadPanFromTrack(const CMidiTrack& track, int time);
    void ReadVolumeFromTrack(const CMidiTrack& track, int time);
    void ReadProgramFromTrack(const CMidiTrack& track, int time);
    void ReadFromDevice();

    void SendAllNotesOff() const;
    void SendSettings() const;
    void SendMixerState() const;

    // Does nothing while events use the instrument.
    void Delete(CUndoTransaction& transaction);
    void ChangeProgram(CUndoTransaction& transaction, int program);
    // Sets a controller at a time in every track that uses the instrument.
    void ChangeController(CUndoTransaction& transaction, int time, int controller, int value);

private:
    friend class CMidiInstrumentList;
    friend class CMidiTrackEvent;

    void CountUsers(int change, bool isNote);
    void RequestAllocation();
    void StoreTranspose(int semitones);
    int ReadController(const CMidiTrack& track, int time, int controller, int fallback) const;
    void SendController(int controller, int value) const;

    CMidiInstrumentList* m_list = nullptr;
    TMidiInstrumentSettings m_own;
    CStaff* m_staff = nullptr;
    int m_voiceSlot = -1;
    TMidiStaffDefaults m_staffDefaults;
    std::optional<int> m_currentProgram;
    bool m_panChanged = false;
    bool m_volumeChanged = false;
    int m_userCount = 0;
    int m_noteCount = 0;
};

CMidiInstrument* InsertMidiInstrument(CUndoTransaction& transaction, CMidi& midi,
                                      const TMidiInstrumentSettings& settings);

std::uint32_t GetMidiChannelColor(int channel); // 0xRRGGBB

} // namespace notavio
