#include "playback/engine/midi_engine.h"

#include <algorithm>
#include <utility>

namespace notavio {

using namespace std::chrono_literals;

namespace {

constexpr TEngineTime kReportPeriod = 30ms;
// Asking at half leaves the player's thread many seconds of music in which to answer.
constexpr std::size_t kLowWater = CMidiEngine::kBufferSize / 2;

} // namespace

CMidiEngine::CMidiEngine(IMidiPorts& ports, const IEngineClock& clock, std::function<void()> onNews)
    : m_ports(ports), m_clock(clock), m_onNews(std::move(onNews)), m_mixer(ports)
{
}

CMidiEngine::~CMidiEngine()
{
    m_mixer.EndAllNotes();
}

void CMidiEngine::PutEvent(const TEngineRecord& record)
{
    const std::lock_guard lock(m_mutex);
    m_buffer.push_back(record);
    if (m_buffer.size() == 1)
        m_changed.notify_all();
}

bool CMidiEngine::IsBufFull() const
{
    const std::lock_guard lock(m_mutex);
    return m_buffer.size() >= kBufferSize;
}

bool CMidiEngine::IsBufEmpty() const
{
    const std::lock_guard lock(m_mutex);
    return m_buffer.empty();
}

void CMidiEngine::ClearBuffer()
{
    const std::lock_guard lock(m_mutex);
    m_buffer.clear();
}

void CMidiEngine::StartTimer(int position)
{
    const std::lock_guard lock(m_mutex);
    m_running = true;
    m_position = position;
    m_positionTime = m_nextReportTime = m_clock.Now();
    m_changed.notify_all();
}

int CMidiEngine::StopTimer()
{
    const std::lock_guard lock(m_mutex);
    m_running = false;
    m_news = {};
    m_mixer.EndAllNotes();
    return static_cast<int>(m_position);
}

void CMidiEngine::GoToTime(int position, bool forward)
{
    const std::lock_guard lock(m_mutex);
    while (!m_buffer.empty() && (forward ? m_buffer.front().time <= position : m_buffer.front().time >= position))
        PlayFrontRecord(forward);
    m_position = position;
}

void CMidiEngine::SetDivision(int ticksPerQuarter)
{
    ChangeTiming([&] { m_division = std::max(ticksPerQuarter, 1); });
}

void CMidiEngine::SetTempo(int microsecondsPerQuarter)
{
    ChangeTiming([&] {
        m_tempoIsOverridden = false;
        Play(TTempoMessage{microsecondsPerQuarter}, 0);
    });
}

void CMidiEngine::OverrideTempo(int microsecondsPerQuarter)
{
    ChangeTiming([&] {
        m_tempoIsOverridden = true;
        if (microsecondsPerQuarter > 0)
            m_tempo = microsecondsPerQuarter;
    });
}

void CMidiEngine::ScaleTempo(int speedUp, int slowDown)
{
    ChangeTiming([&] { m_tempoScale = double(std::max(speedUp, 1)) / std::max(slowDown, 1); });
}

void CMidiEngine::MoveChannel(TPortChannel from, TPortChannel to)
{
    const std::lock_guard lock(m_mutex);
    m_mixer.EndNotes(from);
    for (TEngineRecord& record : m_buffer)
        for (TEngineMessage* message : {&record.forward, &record.backward})
            if (auto* shortMessage = std::get_if<TShortMessage>(message); shortMessage && shortMessage->to == from)
                shortMessage->to = to;
}

void CMidiEngine::WithMixer(const std::function<void(CChannelMixer&)>& action)
{
    const std::lock_guard lock(m_mutex);
    action(m_mixer);
}

void CMidiEngine::Advance()
{
    std::unique_lock lock(m_mutex);
    CatchUp();
    const bool announce = ShouldAnnounceNews();
    lock.unlock();
    if (announce && m_onNews)
        m_onNews();
}

TEngineNews CMidiEngine::TakeNews()
{
    const std::lock_guard lock(m_mutex);
    m_newsAnnounced = false;
    if (m_running) {
        m_news.position = static_cast<int>(m_position);
        m_news.wantsMore = m_buffer.size() < kLowWater;
    }
    return std::exchange(m_news, {});
}

// Goes from record to record at the time each was due, not the time it was sent, so lateness never adds up.
void CMidiEngine::CatchUp()
{
    if (!m_running)
        return;
    const TEngineTime now = m_clock.Now();
    while (!m_buffer.empty()) {
        const double ticksAhead = std::max(m_buffer.front().time - m_position, 0.0);
        const TEngineTime due = m_positionTime + ticksAhead * TickLength();
        if (due > now + 1us)
            break;
        m_position = std::max<double>(m_position, m_buffer.front().time);
        m_positionTime = due;
        PlayFrontRecord(true);
    }
    m_position += (now - m_positionTime) / TickLength();
    m_positionTime = now;
}

void CMidiEngine::PlayFrontRecord(bool forward)
{
    const TEngineRecord& record = m_buffer.front();
    Play(forward ? record.forward : record.backward, record.time);
    if (record.cookie != kNoCookie)
        m_news.lastTaken = record.cookie;
    m_buffer.pop_front();
}

void CMidiEngine::Play(const TEngineMessage& message, int time)
{
    if (const auto* shortMessage = std::get_if<TShortMessage>(&message)) {
        m_mixer.Play(*shortMessage);
    } else if (const auto* tempo = std::get_if<TTempoMessage>(&message)) {
        if (!m_tempoIsOverridden && tempo->microsecondsPerQuarter > 0)
            m_tempo = tempo->microsecondsPerQuarter;
    } else if (const auto* jump = std::get_if<TLoopJump>(&message)) {
        m_mixer.EndAllNotes();
        m_position += jump->position - time;
    }
}

TEngineTime CMidiEngine::TickLength() const
{
    return TEngineTime(m_tempo / m_tempoScale / m_division);
}

TEngineTime CMidiEngine::TimeUntilNextWork() const
{
    TEngineTime next = m_nextReportTime;
    if (!m_buffer.empty())
        next = std::min(next, m_positionTime + (m_buffer.front().time - m_position) * TickLength());
    return next - m_clock.Now();
}

bool CMidiEngine::ShouldAnnounceNews()
{
    if (!m_running)
        return false;
    const bool reportIsDue = m_positionTime >= m_nextReportTime;
    if (reportIsDue)
        m_nextReportTime = m_positionTime + kReportPeriod;
    return (reportIsDue || m_news.lastTaken != kNoCookie) && !std::exchange(m_newsAnnounced, true);
}

// The time that has passed so far still counts at the old speed.
void CMidiEngine::ChangeTiming(const std::function<void()>& change)
{
    const std::lock_guard lock(m_mutex);
    CatchUp();
    change();
    m_changed.notify_all();
}

CEngineThread::CEngineThread(CMidiEngine& engine) : m_engine(engine), m_thread(&CEngineThread::Run, this) {}

CEngineThread::~CEngineThread()
{
    {
        const std::lock_guard lock(m_engine.m_mutex);
        m_quit = true;
    }
    m_engine.m_changed.notify_all();
    m_thread.join();
}

void CEngineThread::Run()
{
    for (;;) {
        m_engine.Advance();
        std::unique_lock lock(m_engine.m_mutex);
        if (m_quit)
            return;
        if (m_engine.m_running)
            m_engine.m_changed.wait_for(lock, m_engine.TimeUntilNextWork());
        else
            m_engine.m_changed.wait(lock);
    }
}

} // namespace notavio
