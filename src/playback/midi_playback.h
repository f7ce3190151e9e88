// The program's one way to the speakers: the engine, the devices, and the one player that may use them at a time.
// It also sounds single notes for the editor. It belongs to the thread that owns the documents.

#pragma once

#include "playback/device_manager.h"

namespace notavio {

class CMidiPlayer;

// Runs a function on the documents' thread, after a delay that may be zero. Any thread may call it, and no function
// may be run once the playback is gone.
using TCallLater = std::function<void(std::chrono::milliseconds delay, std::function<void()> function)>;

class CMidiPlayback {
public:
    // Whoever owns it also lets its engine's time pass, with a CEngineThread or by hand.
    CMidiPlayback(IMidiPorts& ports, const IEngineClock& clock, TCallLater callLater);
    ~CMidiPlayback();

    CMidiEngine& GetEngine() { return m_engine; }
    CMidiDeviceManager& GetDevices() { return m_devices; }

    // Whatever plays keeps its position, and every note ends.
    void Stop();
    // Stops, and also silences what the program does not know of, such as a note that a device was left holding:
    // every channel of every chosen port lifts its pedal and ends its notes.
    void Panic();

    // The duration is in the ticks of the instrument's song; a held note sounds until it is stopped.
    void PlayPreviewNote(int key, int duration, CMidiInstrument* instrument, bool held);
    void StopPreviewNote();

private:
    friend class CMidiPlayer;

    CStatus Acquire(CMidiPlayer& player, CMidi& midi);
    void Release();
    void AskForNews();

    const TCallLater m_callLater;
    CMidiEngine m_engine;
    CMidiDeviceManager m_devices;
    CMidiPlayer* m_player = nullptr;

    std::optional<TShortMessage> m_previewNoteOff;
    int m_previewCount = 0;
    bool m_previewsAreSilent = false; // A port that would not open is not tried again on every click.
};

// Null where the program runs without sound, as most tests do.
CMidiPlayback* GetMidiPlayback();

} // namespace notavio
