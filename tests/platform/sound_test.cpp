#include "model/symbols/barline_chunk.h"
#include "platform/sound/synthesizer.h"
#include "playback/wave_render.h"

#include "tests/support/test_song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace notavio {
namespace {

constexpr double kSampleRate = ISynthesizer::kSampleRate;

double Frequency(int key)
{
    return 440 * std::pow(2, (key - 69) / 12.0);
}

// The strength of one frequency in the left channel between two times, in seconds.
double Strength(const std::vector<std::int16_t>& samples, double frequency, double from, double to)
{
    const std::size_t first = static_cast<std::size_t>(from * kSampleRate);
    const std::size_t last = std::min(static_cast<std::size_t>(to * kSampleRate), samples.size() / 2);
    const double step = 2 * std::numbers::pi * frequency / kSampleRate;
    double real = 0, imaginary = 0;
    for (std::size_t frame = first; frame < last; ++frame) {
        real += samples[2 * frame] * std::cos(step * frame);
        imaginary += samples[2 * frame] * std::sin(step * frame);
    }
    return std::hypot(real, imaginary) / std::max<double>(last - first, 1);
}

// Loudest of all keys in that time, or 0 where it is nearly silent.
int LoudestKey(const std::vector<std::int16_t>& samples, double from, double to)
{
    int loudest = 0;
    double strongest = 20; // of 32767
    for (int key = 36; key <= 96; ++key) {
        if (const double strength = Strength(samples, Frequency(key), from, to); strength > strongest) {
            strongest = strength;
            loudest = key;
        }
    }
    return loudest;
}

// The first time after the given one at which the sound is loud enough to hear.
double NextOnset(const std::vector<std::int16_t>& samples, double after)
{
    constexpr int kAudible = 300;
    for (auto frame = static_cast<std::size_t>(std::max(after, 0.0) * kSampleRate); 2 * frame < samples.size();
         ++frame) {
        if (std::abs(samples[2 * frame]) > kAudible)
            return frame / kSampleRate;
    }
    return -1;
}

// Bars A :| B, at 120 quarters a minute: A, A again after two seconds, and B after four.
TEST(Sound, TheRenderedScoreHasItsPitchesAtTheirTimesWithItsRepeats)
{
    CResult<std::unique_ptr<ISynthesizer>> synthesizer = CreateSynthesizer();
    if (!synthesizer)
        GTEST_SKIP() << synthesizer.Error().message;

    CTestTwins score(2);
    score.GetScore().GetPart(0)->GetSystemManager().GetSystem(0)->GetEndBarline()->SetType(BarlineType::RightRepeat);
    CMidiInstrument& instrument = score.GetMidi().CreateInstrument(0);
    AddNote(score.Track(), 0, 240, 69, &instrument);
    AddNote(score.Track(), 480, 240, 76, &instrument);
    const CResult<std::vector<std::int16_t>> samples = RenderSong(score.GetMidi(), **synthesizer);
    ASSERT_TRUE(samples);

    const std::pair<double, int> heard[] = {{0.05, 69}, {1.60, 0}, {2.05, 69}, {3.60, 0}, {4.05, 76}, {5.60, 0}};
    for (const auto& [time, key] : heard)
        EXPECT_EQ(LoudestKey(*samples, time, time + 0.3), key) << time;
    for (const double onset : {0.0, 2.0, 4.0})
        EXPECT_NEAR(NextOnset(*samples, onset - 0.1), onset, 0.01);
    EXPECT_NEAR(samples->size() / 2 / kSampleRate, 7.0, 0.1); // and a second to die away
}

} // namespace
} // namespace notavio
