// Work on a thread of its own. An exception that escapes from the work is thrown again in the thread that waits for it.

#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace notavio {

class CThread {
public:
    // Starts at once. The destructor waits for the end.
    explicit CThread(std::function<void()> threadMain) : m_end(std::async(std::launch::async, std::move(threadMain))) {}

    // True when the work ended within the time.
    bool WaitFor(std::chrono::milliseconds time) const { return m_end.wait_for(time) == std::future_status::ready; }
    void Join() { m_end.get(); }

private:
    std::future<void> m_end;
};

} // namespace notavio
