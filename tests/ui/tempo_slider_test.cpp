#include "playback/midi_playback.h"
#include "ui/playback/tempo_slider.h"

#include "tests/playback/fake_ports.h"

#include <QTest>
#include <gtest/gtest.h>

namespace notavio {
namespace {

using namespace std::chrono_literals;

// A tick lasts a millisecond at the written tempo; the music holds a note on every tenth tick.
TEST(TempoSlider, SpeedsUpAndSlowsDownWhileHeldAsideAndSpringsBackWhenLetGo)
{
    CManualClock clock;
    CFakePorts ports(clock);
    CMidiPlayback playback(ports, clock, [](auto, auto) {});
    CMidiEngine& engine = playback.GetEngine();
    engine.SetDivision(500);
    for (int time = 0; time < 3000; time += 10)
        engine.PutEvent({time, TShortMessage{TShortMessage::Kind::NoteOn, {}, 60, 90}});
    const auto struck = [&] {
        return std::ranges::count_if(ports.Sent(), [](auto& sent) { return sent.message.StartsNote(); });
    };
    const auto ticksIn = [&](TEngineTime time) {
        const auto before = struck();
        for (TEngineTime passed{}; passed < time; passed += 1ms) {
            clock.Pass(1ms);
            engine.Advance();
        }
        return 10 * static_cast<int>(struck() - before);
    };

    CQxTempoToolBoxSlider slider;
    slider.resize(slider.width(), 20);
    engine.StartTimer(0);
    engine.Advance();
    const std::pair<int, int> ticksIn100ms[] = {{50, 100}, {100, 300}, {0, 30}};
    for (const auto& [value, ticks] : ticksIn100ms) {
        slider.setValue(value);
        EXPECT_NEAR(ticksIn(100ms), ticks, 10) << value;
    }

    QTest::mousePress(&slider, Qt::LeftButton, {}, {slider.width() - 2, 10});
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, {slider.width() - 2, 10});
    EXPECT_EQ(slider.value(), 50);
    EXPECT_NEAR(ticksIn(100ms), 100, 10);
}

} // namespace
} // namespace notavio
