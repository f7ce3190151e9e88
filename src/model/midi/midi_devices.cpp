#include "model/midi/midi_devices.h"

#include <atomic>

namespace notavio {

namespace {

std::atomic<IMidiDevices*> g_devices = nullptr;

} // namespace

void SetMidiDevices(IMidiDevices* devices)
{
    g_devices = devices;
}

IMidiDevices* GetMidiDevices()
{
    return g_devices;
}

std::vector<TMidiPort> GetSelectedMidiPorts()
{
    std::vector<TMidiPort> ports;
    if (const IMidiDevices* devices = GetMidiDevices())
        ports = devices->GetSelectedPorts();
    if (ports.empty())
        ports.emplace_back();
    return ports;
}

} // namespace notavio
