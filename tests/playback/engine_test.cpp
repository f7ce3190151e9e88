#include "tests/playback/fake_ports.h"

#include <gmock/gmock.h>

#include <semaphore>

namespace notavio {
namespace {

using namespace std::chrono_literals;
using Kind = TShortMessage::Kind;

TShortMessage On(int key, TPortChannel to = {})
{
    return {Kind::NoteOn, to, key, 90};
}

TShortMessage Off(int key, TPortChannel to = {})
{
    return {Kind::NoteOff, to, key, 0};
}

// A tick lasts one millisecond until a test changes the tempo.
class Engine : public testing::Test {
protected:
    Engine() { m_engine.SetDivision(500); }

    void Put(std::initializer_list<TEngineRecord> records)
    {
        for (const TEngineRecord& record : records)
            m_engine.PutEvent(record);
    }

    void Run(int milliseconds)
    {
        m_engine.Advance();
        for (int i = 0; i < milliseconds; ++i) {
            m_clock.Pass(1ms);
            m_engine.Advance();
        }
    }

    CManualClock m_clock;
    CFakePorts m_ports{m_clock};
    int m_announcements = 0;
    CMidiEngine m_engine{m_ports, m_clock, [this] { ++m_announcements; }};
};

TEST_F(Engine, KeepsTimeThroughTempoRecordsTheScaleAndTheUsersTempo)
{
    Put({{1000, On(60)}, {1100, TTempoMessage{1'000'000}}, {1200, On(62)}, {1300, On(64)}});
    Put({{1300, TTempoMessage{100'000}}, {1400, On(65)}, {1400, TTempoMessage{100'000}}, {1500, On(67)}});
    m_engine.StartTimer(1000);
    Run(300);
    m_engine.ScaleTempo(200, 100);
    Run(50);
    m_engine.OverrideTempo(2'000'000);
    Run(600);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@300 64@450 65@650 67@850");
}

TEST_F(Engine, ReportsOnceUntilTheNewsIsTaken)
{
    for (int i = 0; !m_engine.IsBufFull(); ++i)
        Put({{.time = 1000 + i, .cookie = TCookie(i + 1)}});
    m_engine.StartTimer(1000);
    Run(99);
    EXPECT_EQ(m_announcements, 1);

    const TEngineNews news = m_engine.TakeNews();
    EXPECT_EQ(news.position, 1099);
    EXPECT_EQ(news.lastTaken, 100u);
    EXPECT_FALSE(news.wantsMore);

    Run(2000);
    EXPECT_EQ(m_announcements, 2);
    EXPECT_TRUE(m_engine.TakeNews().wantsMore);
}

TEST_F(Engine, ALoopEndsHeldNotesAndGoesBack)
{
    Put({{0, On(60)}, {100, TLoopJump{20}}, {50, On(62)}});
    m_engine.StartTimer(0);
    Run(140);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@130");
    EXPECT_EQ(m_ports.SoundingCount(), 1);
    EXPECT_EQ(m_engine.StopTimer(), 60);
    EXPECT_EQ(m_ports.SoundingCount(), 0);
}

TEST_F(Engine, ANoteIsEndedAsItWasStruckAndDrumsAreNotTransposed)
{
    const TPortChannel drums{0, 9};
    m_engine.WithMixer([](CChannelMixer& mixer) {
        mixer.SetGlobalTransposition(-3);
        mixer.SetTransposition({}, 12);
    });
    Put({{0, On(60)}, {0, On(36, drums)}, {0, On(125)}, {5, On(60)}, {20, Off(60)}, {20, Off(36, drums)}});
    m_engine.StartTimer(0);
    Run(10);
    m_engine.WithMixer([](CChannelMixer& mixer) { mixer.SetGlobalTransposition(0); });
    Run(10);
    EXPECT_EQ(m_ports.Notes(), "69@0 36@0 69@5");
    EXPECT_EQ(m_ports.SoundingCount(), 0);
}

TEST_F(Engine, TheMixerWinsOverTheMusic)
{
    const TPortChannel muted{0, 1}, moved{1, 2};
    const TShortMessage volume{Kind::Controller, {}, 7, 30}, pedal{Kind::Controller, moved, 64, 127};
    Put({{0, On(60)},
         {10, On(62, muted)},
         {10, volume},
         {10, On(64)},
         {10, TShortMessage{Kind::Controller, {}, 64, 127}}});
    m_engine.StartTimer(0);
    Run(5);
    m_engine.WithMixer([&](CChannelMixer& mixer) {
        mixer.SetMixerState(muted, {.muted = true});
        mixer.SetMixerState(moved, {.volumeChanged = true});
    });
    m_engine.MoveChannel({}, moved);
    Run(5);
    m_engine.StopTimer();

    const TShortMessage pedalUp{Kind::Controller, moved, 64, 0};
    std::vector<TShortMessage> sent;
    std::ranges::transform(m_ports.Sent(), std::back_inserter(sent), &CFakePorts::TSent::message);
    EXPECT_THAT(sent, testing::ElementsAre(On(60), Off(60), On(64, moved), pedal, Off(64, moved), pedalUp));
}

TEST_F(Engine, ScrubbingBackStrikesANoteAtItsEnd)
{
    Put({{200, Off(60), On(60)}, {100, On(60), Off(60)}});
    m_engine.GoToTime(150, false);
    EXPECT_EQ(m_ports.SoundingCount(), 1);
    m_engine.GoToTime(50, false);
    EXPECT_EQ(m_ports.SoundingCount(), 0);
}

TEST(EngineThread, PlaysMoreThanABufferWhileItIsFedFromAnotherThread)
{
    const CSteadyClock clock;
    CFakePorts ports(clock);
    std::counting_semaphore<> news(0);
    CMidiEngine engine(ports, clock, [&] { news.release(); });
    const CEngineThread thread(engine);
    engine.SetDivision(25'000);

    constexpr int kRecordCount = 3 * CMidiEngine::kBufferSize;
    int fed = 0;
    engine.StartTimer(0);
    for (TEngineNews latest; latest.lastTaken != kRecordCount; latest = engine.TakeNews()) {
        for (; fed < kRecordCount && !engine.IsBufFull(); ++fed)
            engine.PutEvent({fed, fed % 2 == 0 ? On(60) : Off(60), {}, TCookie(fed + 1)});
        news.acquire();
    }
    EXPECT_EQ(std::ssize(ports.Sent()), kRecordCount);
}

} // namespace
} // namespace notavio
