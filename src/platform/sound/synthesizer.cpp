#include "platform/sound/synthesizer.h"

#include <fluidsynth.h>

#include <filesystem>

namespace notavio {

namespace {

// Debian points the first two at whichever sound font is installed.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/soundfonts/default.sf2",
};

// FluidSynth's own 0.2 leaves a piano hard to hear; this still has room for a full orchestra.
constexpr double kGain = 0.5;

class CFluidSynthesizer : public ISynthesizer {
public:
    CFluidSynthesizer()
    {
        for (const int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO})
            fluid_set_log_function(level, nullptr, nullptr);
        m_settings.reset(new_fluid_settings());
        fluid_settings_setnum(m_settings.get(), "synth.sample-rate", kSampleRate);
        fluid_settings_setnum(m_settings.get(), "synth.gain", kGain);
        fluid_settings_setint(m_settings.get(), "synth.lock-memory", 0);
        // A large sound font would otherwise keep the first note waiting for seconds.
        fluid_settings_setint(m_settings.get(), "synth.dynamic-sample-loading", 1);
        m_synth.reset(new_fluid_synth(m_settings.get()));
    }

    bool Load(const char* soundFont)
    {
        constexpr int kAssignPresets = 1;
        std::error_code ignored;
        return m_synth && std::filesystem::exists(soundFont, ignored) &&
               fluid_synth_sfload(m_synth.get(), soundFont, kAssignPresets) != FLUID_FAILED;
    }

    void Send(const TShortMessage& message) override
    {
        using Kind = TShortMessage::Kind;
        fluid_synth_t* synth = m_synth.get();
        const int channel = message.to.channel;
        switch (message.kind) {
        case Kind::NoteOff: fluid_synth_noteoff(synth, channel, message.data1); break;
        case Kind::NoteOn: fluid_synth_noteon(synth, channel, message.data1, message.data2); break;
        case Kind::KeyPressure: fluid_synth_key_pressure(synth, channel, message.data1, message.data2); break;
        case Kind::Controller: fluid_synth_cc(synth, channel, message.data1, message.data2); break;
        case Kind::Program: fluid_synth_program_change(synth, channel, message.data1); break;
        case Kind::ChannelPressure: fluid_synth_channel_pressure(synth, channel, message.data1); break;
        case Kind::PitchBend: fluid_synth_pitch_bend(synth, channel, message.data2 << 7 | message.data1); break;
        }
    }

    void Render(std::span<std::int16_t> samples) override
    {
        constexpr int kLeft = 0, kRight = 1, kStride = 2;
        fluid_synth_write_s16(m_synth.get(), static_cast<int>(samples.size() / kStride), samples.data(), kLeft, kStride,
                              samples.data(), kRight, kStride);
    }

private:
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> m_settings{nullptr, delete_fluid_settings};
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> m_synth{nullptr, delete_fluid_synth};
};

} // namespace

CResult<std::unique_ptr<ISynthesizer>> CreateSynthesizer()
{
    auto synthesizer = std::make_unique<CFluidSynthesizer>();
    for (const char* soundFont : kSoundFonts)
        if (synthesizer->Load(soundFont))
            return std::unique_ptr<ISynthesizer>(std::move(synthesizer));
    return TError{"No General MIDI sound font is installed. Install one, such as the package timgm6mb-soundfont."};
}

} // namespace notavio
