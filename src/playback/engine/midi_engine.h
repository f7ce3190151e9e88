// The clock of playback. The player puts records into the engine's buffer ahead of time; the engine sends each when
// it falls due, and reports back how far it has come. Times are ticks of play time.
//
// Any thread may call any function. Time passes only through Advance(), which CEngineThread calls for real playback
// and which tests and the wave renderer call themselves.

#pragma once

#include "playback/engine/channel_mixer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace notavio {

using TEngineTime = std::chrono::duration<double, std::micro>;

class IEngineClock {
public:
    virtual ~IEngineClock() = default;
    virtual TEngineTime Now() const = 0;
};

class CSteadyClock : public IEngineClock {
public:
    TEngineTime Now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
};

class CManualClock : public IEngineClock {
public:
    TEngineTime Now() const override { return m_now; }
    void Pass(TEngineTime time) { m_now += time; }

private:
    TEngineTime m_now{};
};

struct TTempoMessage {
    int microsecondsPerQuarter = 0;
};

// Ends all notes and goes on from an earlier position.
struct TLoopJump {
    int position = 0;
};

using TEngineMessage = std::variant<std::monostate, TShortMessage, TTempoMessage, TLoopJump>;

// Names a record to the player. It is a serial number, not an address, so an edit cannot leave it dangling.
using TCookie = std::uint64_t;
constexpr TCookie kNoCookie = 0;

struct TEngineRecord {
    int time = 0;
    TEngineMessage forward;
    TEngineMessage backward; // for scrubbing back over the record
    TCookie cookie = kNoCookie;
};

// What has happened since the player last asked.
struct TEngineNews {
    std::optional<int> position;
    TCookie lastTaken = kNoCookie;
    bool wantsMore = false; // the buffer has run low, or empty
};

class CMidiEngine {
public:
    static constexpr std::size_t kBufferSize = 4096;

    // `onNews` is called from Advance() when there is news, and not again until TakeNews() has fetched it. It should
    // only queue a call for the player's thread.
    CMidiEngine(IMidiPorts& ports, const IEngineClock& clock, std::function<void()> onNews = {});
    ~CMidiEngine();

    void PutEvent(const TEngineRecord& record);
    bool IsBufFull() const;
    bool IsBufEmpty() const;
    void ClearBuffer();

    void StartTimer(int position);
    // Stops the clock and ends all notes. The answer is the position reached.
    int StopTimer();
    // Scrubbing, with the clock stopped: plays the buffer's records up to the position, or back down to it.
    void GoToTime(int position, bool forward);

    void SetDivision(int ticksPerQuarter);
    // The tempo that the music has here; its tempo records replace it.
    void SetTempo(int microsecondsPerQuarter);
    // The user's tempo, which the music's gives way to until the next SetTempo.
    void OverrideTempo(int microsecondsPerQuarter);
    // Speeds up and slows down by percentages, 100 leaving the tempo as it is.
    void ScaleTempo(int speedUp, int slowDown);

    // Opening can take a while, but does not hold up the music.
    CStatus OpenPort(int port) { return m_ports.Open(port); }
    // Ends what sounds on one channel, and sends its queued records to another.
    void MoveChannel(TPortChannel from, TPortChannel to);
    // For what goes out at once, also while the clock is stopped.
    void WithMixer(const std::function<void(CChannelMixer&)>& action);

    // Sends what has fallen due.
    void Advance();
    TEngineNews TakeNews();

private:
    friend class CEngineThread;

    // These expect the lock to be held.
    void CatchUp();
    void Play(const TEngineMessage& message, int time);
    void PlayFrontRecord(bool forward);
    TEngineTime TickLength() const;
    TEngineTime TimeUntilNextWork() const;
    bool ShouldAnnounceNews();
    void ChangeTiming(const std::function<void()>& change);

    IMidiPorts& m_ports;
    const IEngineClock& m_clock;
    const std::function<void()> m_onNews;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    CChannelMixer m_mixer;
    std::deque<TEngineRecord> m_buffer;

    bool m_running = false;
    double m_position = 0;
    TEngineTime m_positionTime{}; // when the clock stood at m_position
    int m_division = 120;
    int m_tempo = 500'000;
    bool m_tempoIsOverridden = false;
    double m_tempoScale = 1;

    TEngineNews m_news;
    bool m_newsAnnounced = false;
    TEngineTime m_nextReportTime{};
};

// Runs an engine in real time for as long as it exists, whatever the windows are busy with.
class CEngineThread {
public:
    explicit CEngineThread(CMidiEngine& engine);
    ~CEngineThread();

private:
    void Run();

    CMidiEngine& m_engine;
    bool m_quit = false; // under the engine's lock
    std::thread m_thread;
};

} // namespace notavio
