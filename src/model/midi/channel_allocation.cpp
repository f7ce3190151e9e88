#include "model/midi/channel_allocation.h"

#include "model/midi/midi_instrument.h"

#include <map>
#include <set>
#include <span>

namespace notavio {

namespace {

struct TOutput {
    int port = 0;
    int channel = 0;

    auto operator<=>(const TOutput&) const = default;
};

using TSharingKey = std::pair<int, int>;
using TSharingRule = TSharingKey (*)(const TMidiChannelRequest&);

int StaffOrProgram(const TMidiChannelRequest& request)
{
    return request.staffNumber.value_or(-request.instrument->GetProgram());
}

// From the finest way of sharing to the coarsest. The first two need a score.
constexpr TSharingRule kSharingRules[] = {
    [](const TMidiChannelRequest& request) {
        return TSharingKey(StaffOrProgram(request), request.instrument->GetProgram());
    },
    [](const TMidiChannelRequest& request) { return TSharingKey(StaffOrProgram(request), 0); },
    [](const TMidiChannelRequest& request) {
        return TSharingKey(request.instrument->GetProgram(), request.instrument->GetTranspose());
    },
    [](const TMidiChannelRequest& request) { return TSharingKey(request.instrument->GetProgram(), 0); },
};
constexpr std::size_t kRulesThatNeedStaves = 2;

void Assign(CMidiInstrument& instrument, TOutput output)
{
    instrument.SetPort(output.port);
    instrument.SetChannel(output.channel);
}

// Serves either the drums or the melodic instruments.
class CChannelAllocator {
public:
    CChannelAllocator(const std::vector<TMidiChannelRequest>& requests, const std::vector<TMidiPort>& ports,
                      bool drums);

    bool Allocate();

private:
    TOutput RepairLocked(CMidiInstrument& instrument) const;
    TOutput TakeFree();
    void AssignSilentOnes();
    bool ShareOneChannel();
    bool ShareByProgram();

    const std::vector<TMidiPort>& m_ports;
    bool m_drums;
    std::set<TOutput> m_taken;
    std::vector<TOutput> m_free;
    std::size_t m_nextFree = 0;
    std::vector<TMidiChannelRequest> m_unlocked;
};

CChannelAllocator::CChannelAllocator(const std::vector<TMidiChannelRequest>& requests,
                                     const std::vector<TMidiPort>& ports, bool drums)
    : m_ports(ports), m_drums(drums)
{
    for (const TMidiChannelRequest& request : requests) {
        if (request.instrument->IsPercussion() != drums)
            continue;
        if (request.instrument->IsLocked())
            m_taken.insert(RepairLocked(*request.instrument));
        else
            m_unlocked.push_back(request);
    }
    for (const TMidiPort& port : ports) {
        for (int channel = 0; channel < kMidiChannelCount; ++channel) {
            if (port.IsDrumChannel(channel) == drums && !m_taken.contains({port.number, channel}))
                m_free.push_back({port.number, channel});
        }
    }
}

TOutput CChannelAllocator::RepairLocked(CMidiInstrument& instrument) const
{
    const auto found = std::ranges::find(m_ports, instrument.GetPort(), &TMidiPort::number);
    const TMidiPort& port = found == m_ports.end() ? m_ports.front() : *found;
    TOutput output{port.number, instrument.GetChannel()};
    if (output.channel < 0 || output.channel >= kMidiChannelCount) {
        output.channel = m_drums ? kGeneralMidiDrumChannel : 0;
        for (int channel = kMidiChannelCount - 1; channel >= 0; --channel) {
            if (port.IsDrumChannel(channel) == m_drums)
                output.channel = channel;
        }
    }
    Assign(instrument, output);
    return output;
}

TOutput CChannelAllocator::TakeFree()
{
    return m_nextFree < m_free.size() ? m_free[m_nextFree++] : TOutput{m_ports.front().number, 0};
}

bool CChannelAllocator::Allocate()
{
    if (m_unlocked.size() <= m_free.size()) {
        for (const TMidiChannelRequest& request : m_unlocked)
            Assign(*request.instrument, TakeFree());
        return true;
    }

    const auto hasNotes = [](const TMidiChannelRequest& request) { return request.instrument->HasNotes(); };
    if (std::cmp_greater_equal(std::ranges::count_if(m_unlocked, hasNotes), m_free.size()))
        return m_drums ? ShareOneChannel() : ShareByProgram();

    for (const TMidiChannelRequest& request : m_unlocked) {
        if (hasNotes(request))
            Assign(*request.instrument, TakeFree());
    }
    AssignSilentOnes();
    return true;
}

void CChannelAllocator::AssignSilentOnes()
{
    const TOutput output = TakeFree();
    for (const TMidiChannelRequest& request : m_unlocked) {
        if (!request.instrument->HasNotes())
            Assign(*request.instrument, output);
    }
}

bool CChannelAllocator::ShareOneChannel()
{
    if (m_taken.empty() && m_free.empty())
        return false;
    const TOutput output = m_taken.empty() ? m_free.front() : *m_taken.begin();
    for (const TMidiChannelRequest& request : m_unlocked)
        Assign(*request.instrument, output);
    return true;
}

bool CChannelAllocator::ShareByProgram()
{
    const bool hasStaves =
        std::ranges::any_of(m_unlocked, [](const auto& request) { return request.staffNumber.has_value(); });
    std::map<TSharingKey, std::vector<CMidiInstrument*>> sharers;
    for (const TSharingRule rule : std::span(kSharingRules).subspan(hasStaves ? 0 : kRulesThatNeedStaves)) {
        sharers.clear();
        for (const TMidiChannelRequest& request : m_unlocked) {
            if (request.instrument->HasNotes())
                sharers[rule(request)].push_back(request.instrument);
        }
        if (sharers.size() <= m_free.size())
            break;
    }

    for (const auto& [key, instruments] : sharers) {
        if (m_nextFree == m_free.size())
            break;
        const TOutput output = TakeFree();
        for (CMidiInstrument* instrument : instruments)
            Assign(*instrument, output);
    }
    AssignSilentOnes();
    return sharers.size() <= m_free.size();
}

} // namespace

bool AllocateInstruments(const std::vector<TMidiChannelRequest>& requests, const std::vector<TMidiPort>& ports)
{
    const bool melodicFit = CChannelAllocator(requests, ports, false).Allocate();
    const bool drumsFit = CChannelAllocator(requests, ports, true).Allocate();
    return melodicFit && drumsFit;
}

} // namespace notavio
