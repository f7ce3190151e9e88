#include "platform/sound/system_ports.h"

#include "platform/sound/synthesizer.h"

#include <RtAudio.h>
#include <RtMidi.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace notavio {

namespace {

constexpr const char* kClientName = "Notavio";

class IOpenPort {
public:
    virtual ~IOpenPort() = default;
    virtual void Send(const TShortMessage& message) = 0;
};

using TOpenedPort = CResult<std::unique_ptr<IOpenPort>>;

class CSynthesizerPort : public IOpenPort {
public:
    explicit CSynthesizerPort(std::unique_ptr<ISynthesizer> synthesizer) : m_synthesizer(std::move(synthesizer)) {}

    // Tries the sound server first, so that other programs can go on sounding. JACK is left to the sound server.
    bool StartAudio() { return StartAudio(RtAudio::LINUX_PULSE) || StartAudio(RtAudio::LINUX_ALSA); }

    void Send(const TShortMessage& message) override { m_synthesizer->Send(message); }

private:
    static constexpr unsigned kStereo = 2;

    bool StartAudio(RtAudio::Api api)
    {
        try {
            m_audio = std::make_unique<RtAudio>(api);
            m_audio->showWarnings(false);
            if (m_audio->getDeviceCount() == 0)
                return false;
            RtAudio::StreamParameters output{m_audio->getDefaultOutputDevice(), kStereo};
            RtAudio::StreamOptions options;
            options.streamName = kClientName;
            unsigned framesPerBlock = 256; // 6 ms
            m_audio->openStream(&output, nullptr, RTAUDIO_SINT16, ISynthesizer::kSampleRate, &framesPerBlock,
                                RenderBlock, m_synthesizer.get(), &options);
            m_audio->startStream();
            return true;
        } catch (const RtAudioError&) {
            return false;
        }
    }

    static int RenderBlock(void* output, void*, unsigned frames, double, RtAudioStreamStatus, void* synthesizer)
    {
        static_cast<ISynthesizer*>(synthesizer)->Render({static_cast<std::int16_t*>(output), frames * kStereo});
        return 0;
    }

    std::unique_ptr<ISynthesizer> m_synthesizer;
    std::unique_ptr<RtAudio> m_audio; // after the synthesiser, so that it stops first
};

TOpenedPort OpenSynthesizerPort()
{
    CResult<std::unique_ptr<ISynthesizer>> synthesizer = CreateSynthesizer();
    if (!synthesizer)
        return synthesizer.Error();
    auto port = std::make_unique<CSynthesizerPort>(std::move(*synthesizer));
    if (!port->StartAudio())
        return TError{"No sound card was found. Connect one, or choose another output in Playback > Midi Devices."};
    return std::unique_ptr<IOpenPort>(std::move(port));
}

std::vector<std::string> ListPortNames(RtMidi& client)
{
    std::vector<std::string> names;
    for (unsigned index = 0; index < client.getPortCount(); ++index)
        names.push_back(client.getPortName(index));
    return names;
}

template <class Client>
std::vector<std::string> ListPortNames()
{
    // Without the sequencer, ALSA and RtMidi both complain on standard error before they give up.
    std::error_code ignored;
    if (!std::filesystem::exists("/dev/snd/seq", ignored))
        return {};
    try {
        Client client(RtMidi::LINUX_ALSA, kClientName);
        return ListPortNames(client);
    } catch (const RtMidiError&) {
        return {};
    }
}

class CSequencerPort : public IOpenPort {
public:
    // Goes by name, since the numbers shift as devices are plugged in. Throws RtMidiError.
    explicit CSequencerPort(const std::string& name) : m_client(RtMidi::LINUX_ALSA, kClientName)
    {
        const std::vector<std::string> names = ListPortNames(m_client);
        m_client.openPort(static_cast<unsigned>(std::ranges::find(names, name) - names.begin()), kClientName);
        // A device that is unplugged during playback only falls silent.
        m_client.setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
    }

    void Send(const TShortMessage& message) override
    {
        const std::uint8_t bytes[] = {std::uint8_t(int(message.kind) | message.to.channel), std::uint8_t(message.data1),
                                      std::uint8_t(message.data2)};
        m_client.sendMessage(bytes, message.HasSecondByte() ? 3 : 2);
    }

private:
    RtMidiOut m_client;
};

TOpenedPort OpenSequencerPort(const std::string& name)
{
    try {
        return std::unique_ptr<IOpenPort>(std::make_unique<CSequencerPort>(name));
    } catch (const RtMidiError&) {
        return TError{"The MIDI port \"" + name + "\" cannot be opened."};
    }
}

class CSystemPorts : public IMidiPorts {
public:
    std::vector<std::string> EnumerateMidiOutputs() override
    {
        std::vector<std::string> names = ListPortNames<RtMidiOut>();
        names.insert(names.begin(), kMapperName);
        const std::lock_guard lock(m_mutex);
        return m_names = names;
    }

    std::vector<std::string> EnumerateMidiInputs() override { return ListPortNames<RtMidiIn>(); }

    CStatus Open(int port) override
    {
        std::unique_lock lock(m_mutex);
        if (port < 0 || port >= std::ssize(m_names))
            return TError{"The chosen MIDI port is no longer there."};
        const std::string name = m_names[port];
        if (m_openPorts.contains(name))
            return {};

        lock.unlock(); // Other ports play on meanwhile.
        TOpenedPort opened = port == kMapperPort ? OpenSynthesizerPort() : OpenSequencerPort(name);
        if (!opened)
            return opened.Error();
        lock.lock();
        m_openPorts.try_emplace(name, std::move(*opened));
        return {};
    }

    void Send(const TShortMessage& message) override
    {
        const std::lock_guard lock(m_mutex);
        if (message.to.port < 0 || message.to.port >= std::ssize(m_names))
            return;
        if (const auto port = m_openPorts.find(m_names[message.to.port]); port != m_openPorts.end())
            port->second->Send(message);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names{kMapperName};
    std::map<std::string, std::unique_ptr<IOpenPort>> m_openPorts;
};

} // namespace

std::unique_ptr<IMidiPorts> CreateSystemPorts()
{
    return std::make_unique<CSystemPorts>();
}

} // namespace notavio
