// MIDI ports that write down what they are sent, and when.

#pragma once

#include "playback/engine/midi_engine.h"

#include <cmath>
#include <set>

namespace notavio {

class CFakePorts : public IMidiPorts {
public:
    struct TSent {
        double milliseconds;
        TShortMessage message;
    };

    explicit CFakePorts(const IEngineClock& clock) : m_clock(clock) {}

    std::vector<std::string> EnumerateMidiOutputs() override { return outputs; }
    std::vector<std::string> EnumerateMidiInputs() override { return {}; }
    CStatus Open(int) override { return opening; }
    void Send(const TShortMessage& message) override
    {
        const std::lock_guard lock(m_mutex);
        m_sent.push_back({m_clock.Now().count() / 1000, message});
    }

    std::vector<TSent> Sent() const
    {
        const std::lock_guard lock(m_mutex);
        return m_sent;
    }

    // Each note that was struck, as "key@milliseconds".
    std::string Notes() const
    {
        std::string notes;
        for (const auto& [milliseconds, message] : Sent())
            if (message.StartsNote())
                notes += (notes.empty() ? "" : " ") + std::to_string(message.data1) + "@" +
                         std::to_string(std::lround(milliseconds));
        return notes;
    }

    int SoundingCount() const
    {
        std::multiset<std::pair<TPortChannel, int>> sounding;
        for (const auto& [milliseconds, message] : Sent()) {
            const std::pair note{message.to, message.data1};
            if (message.StartsNote())
                sounding.insert(note);
            else if (message.EndsNote())
                sounding.extract(note);
        }
        return static_cast<int>(sounding.size());
    }

    std::vector<std::string> outputs{"MIDI Mapper"};
    CStatus opening;

private:
    const IEngineClock& m_clock;
    mutable std::mutex m_mutex;
    std::vector<TSent> m_sent;
};

} // namespace notavio
