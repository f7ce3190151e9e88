#include "playback/wave_render.h"

#include "playback/midi_playback.h"
#include "playback/midi_player.h"

#include <utility>

namespace notavio {

namespace {

constexpr int kChannelCount = 2;
constexpr int kSamplesPerSecond = kChannelCount * ISynthesizer::kSampleRate;
constexpr int kFramesPerStep = 64; // 1.5 ms, and as finely as FluidSynth times its notes
constexpr int kSecondsToDieAway = 1;
constexpr std::size_t kMostSamples = std::size_t{kSamplesPerSecond} * 2 * 60 * 60;

class CSynthesizerPorts : public IMidiPorts {
public:
    explicit CSynthesizerPorts(ISynthesizer& synthesizer) : m_synthesizer(synthesizer) {}

    std::vector<std::string> EnumerateMidiOutputs() override { return {kMapperName}; }
    std::vector<std::string> EnumerateMidiInputs() override { return {}; }
    CStatus Open(int) override { return {}; }
    void Send(const TShortMessage& message) override { m_synthesizer.Send(message); }

private:
    ISynthesizer& m_synthesizer;
};

} // namespace

CResult<std::vector<std::int16_t>> RenderSong(CMidi& midi, ISynthesizer& synthesizer)
{
    std::vector<std::int16_t> samples;
    const auto render = [&](std::size_t count) {
        samples.resize(samples.size() + count);
        synthesizer.Render(std::span(samples).last(count));
    };

    CSynthesizerPorts ports(synthesizer);
    CManualClock clock;
    std::function<void()> pendingCall;
    CMidiPlayback playback(ports, clock, [&](auto, std::function<void()> call) { pendingCall = std::move(call); });
    CMidiPlayer& player = CMidiPlayer::Of(midi);
    player.Rewind();
    if (const CStatus started = player.Play(playback); !started)
        return started.Error();

    while (player.IsPlaying()) {
        if (samples.size() > kMostSamples)
            return TError{"The music is too long for a sound file."};
        playback.GetEngine().Advance();
        if (pendingCall)
            std::exchange(pendingCall, {})();
        render(kChannelCount * kFramesPerStep);
        clock.Pass(std::chrono::duration<double>(double{kFramesPerStep} / ISynthesizer::kSampleRate));
    }
    render(kSecondsToDieAway * kSamplesPerSecond);
    return samples;
}

TBytes EncodeWaveFile(std::span<const std::int16_t> samples)
{
    constexpr int kFormatSize = 16, kPulseCodeModulation = 1, kSampleSize = 2, kSizeOfHeaders = 36;
    CByteWriter writer(ByteOrder::LittleEndian);
    writer.WriteText("RIFF");
    writer.WriteU32(kSizeOfHeaders + samples.size_bytes());
    writer.WriteText("WAVEfmt ");
    writer.WriteU32(kFormatSize);
    writer.WriteU16(kPulseCodeModulation);
    writer.WriteU16(kChannelCount);
    writer.WriteU32(ISynthesizer::kSampleRate);
    writer.WriteU32(kSamplesPerSecond * kSampleSize);
    writer.WriteU16(kChannelCount * kSampleSize);
    writer.WriteU16(8 * kSampleSize);
    writer.WriteText("data");
    writer.WriteU32(samples.size_bytes());
    for (const std::int16_t sample : samples)
        writer.WriteI16(sample);
    return writer.TakeBytes();
}

} // namespace notavio
