// The queue of calls of the thread that owns the documents, as the engine's thread adds to it, for playback in real
// time without windows.

#pragma once

#include "playback/midi_playback.h"

#include <map>

namespace notavio {

class CCallQueue {
public:
    explicit CCallQueue(const IEngineClock& clock) : m_clock(clock) {}

    void Add(std::chrono::milliseconds delay, std::function<void()> call)
    {
        const std::lock_guard lock(m_mutex);
        m_calls.emplace(m_clock.Now() + delay, std::move(call));
        m_added.notify_one();
    }

    // Runs what is due, or waits a little for it.
    void RunDue()
    {
        std::unique_lock lock(m_mutex);
        m_added.wait_for(lock, std::chrono::milliseconds(1),
                         [&] { return !m_calls.empty() && m_calls.begin()->first <= m_clock.Now(); });
        while (!m_calls.empty() && m_calls.begin()->first <= m_clock.Now()) {
            std::function<void()> call = m_calls.extract(m_calls.begin()).mapped();
            lock.unlock();
            call();
            lock.lock();
        }
    }

private:
    const IEngineClock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::multimap<TEngineTime, std::function<void()>> m_calls;
};

} // namespace notavio
