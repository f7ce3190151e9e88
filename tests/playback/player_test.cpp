#include "base/settings/settings.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "playback/midi_playback.h"
#include "playback/midi_player.h"

#include "model/score/staff.h"
#include "model/score/staff_position.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "playback/play_hints.h"
#include "tests/playback/call_queue.h"
#include "tests/playback/fake_ports.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using namespace std::chrono_literals;

// A quarter note has 120 ticks and lasts 500 ms, a bar 2 seconds.
class Player : public testing::Test {
protected:
    void Note(int time, int length, int key) { AddNote(m_song->Track(), time, length, key, m_instrument); }

    void Run(int milliseconds)
    {
        for (int i = 0; i <= milliseconds; ++i) {
            m_clock.Pass(i > 0 ? 1ms : 0ms);
            m_playback.GetEngine().Advance();
            while (!m_calls.empty() && m_calls.begin()->first <= m_clock.Now())
                m_calls.extract(m_calls.begin()).mapped()();
        }
    }

    CMidi& Midi() { return m_song->GetMidi(); }
    CMidiPlayer& Transport() { return CMidiPlayer::Of(Midi()); }
    void Play() { ASSERT_TRUE(Transport().Play(m_playback)); }

    CManualClock m_clock;
    CFakePorts m_ports{m_clock};
    std::multimap<TEngineTime, std::function<void()>> m_calls;
    CMidiPlayback m_playback{m_ports, m_clock,
                             [this](auto delay, auto call) { m_calls.emplace(m_clock.Now() + delay, call); }};
    std::unique_ptr<CTestSong> m_song = std::make_unique<CTestSong>();
    CMidiInstrument* m_instrument = &Midi().CreateInstrument(0);
};

TEST_F(Player, FollowsTheTempoHoldsTiesAndStopsByItself)
{
    Note(0, 120, 60);
    Note(360, 240, 62);
    Note(600, 120, 64);
    m_song->Track(0).PlaceEvent(std::make_unique<CMidiTempo>(Midi().NewId(), 250'000), 480);
    Play();
    Run(4900);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@1500 64@2250");
    EXPECT_TRUE(Midi().IsPlaying());
    Run(200);
    EXPECT_FALSE(Midi().IsPlaying());
    EXPECT_TRUE(Transport().IsRewound());
}

TEST_F(Player, PlaysMoreThanABufferWithoutAGap)
{
    constexpr int kNoteCount = 3 * 1920;
    for (int index = 0; index < kNoteCount; ++index)
        Note(index / 3, 1, 60 + index % 3);
    Play();
    Run(8100);

    int index = 0;
    for (const auto& [milliseconds, message] : m_ports.Sent()) {
        if (message.StartsNote()) {
            ASSERT_NEAR(milliseconds, index++ / 3 * 500.0 / 120, 1.01);
        }
    }
    EXPECT_EQ(index, kNoteCount);
    EXPECT_FALSE(Midi().IsPlaying());
}

// Bars A B :| C play as A B A B C. A note held over the repeat sign ends at the jump and is struck again.
TEST_F(Player, FollowsTheRepeatsOfTheScore)
{
    CTestTwins score(3);
    score.GetScore().GetPart(0)->GetSystemManager().GetSystem(1)->GetEndBarline()->SetType(BarlineType::RightRepeat);
    CMidiInstrument& instrument = score.GetMidi().CreateInstrument(0);
    for (const auto& [time, length, key] : {std::tuple{0, 120, 60}, {480, 120, 62}, {720, 480, 67}, {960, 120, 64}})
        AddNote(score.Track(), time, length, key, &instrument);
    ASSERT_TRUE(CMidiPlayer::Of(score.GetMidi()).Play(m_playback));
    Run(10100);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@2000 67@3000 60@4000 62@6000 67@7000 64@8000");
    EXPECT_EQ(m_ports.SoundingCount(), 0);
    EXPECT_FALSE(score.GetMidi().IsPlaying());
}

// The notes of the score light up while they sound, at the time they sound.
TEST_F(Player, HighlightsTheScoresNoteWhileItSounds)
{
    struct TWatcher : IDocumentObserver {
        void OnUpdate(const CHint& hint) override
        {
            if (const auto* highlight = dynamic_cast<const CPlayHighlight*>(&hint))
                shown.push_back(Format("%s %d@%d", highlight->on ? "on" : "off", highlight->symbolId, now()));
        }
        std::function<int()> now;
        std::vector<std::string> shown;
    } watcher;
    watcher.now = [this] { return static_cast<int>(std::lround(m_clock.Now().count() / 1000)); };

    CTestTwins score(1);
    CUndoTransaction unrecorded(score.GetScore());
    CMeasure& measure = *score.GetScore().GetPart(0)->GetSystemManager().GetStaff(0)->GetMeasure(0);
    CStemChunk& stem =
        *CStemChunk::Create(unrecorded, *CVerticalEventChunk::Create(unrecorded, measure, 8000), 0, NoteValue::Quarter);
    CNoteChunk& written = *CNoteChunk::Create(unrecorded, stem, PositionOfStep(2));
    CMidiInstrument& instrument = score.GetMidi().CreateInstrument(0);
    AddNote(score.Track(), 120, 120, 64, &instrument).GetHead().Link(&written);
    AddNote(score.Track(), 240, 120, 65, &instrument);
    score.AddObserver(watcher);

    ASSERT_TRUE(CMidiPlayer::Of(score.GetMidi()).Play(m_playback));
    Run(2100);
    const int id = written.GetId();
    EXPECT_THAT(watcher.shown, testing::ElementsAre(Format("on %d@500", id), Format("off %d@1000", id)));
    score.RemoveObserver(watcher);
}

TEST_F(Player, ResumesWithThePedalThatIsInForceThere)
{
    Note(0, 600, 60);
    Note(720, 120, 62);
    for (const auto& [time, value] : {std::pair{0, 0}, {100, 127}, {900, 0}})
        m_song->Track()
            .PlaceEvent(std::make_unique<CMidiControlEvent>(Midi().NewId(), midi_controller::kSustainPedal, value),
                        time)
            ->SetInstrument(m_instrument);
    Play();
    Run(1000);
    Midi().Pause();
    EXPECT_EQ(m_ports.Sent().back().message.data2, 0);
    Run(500);

    Play();
    Run(1);
    const TShortMessage pedalDown{TShortMessage::Kind::Controller, {}, midi_controller::kSustainPedal, 127};
    EXPECT_EQ(m_ports.Sent().back().message, pedalDown);
    Run(2100);
    EXPECT_EQ(m_ports.Notes(), "60@0 60@2500 62@3500");
}

TEST_F(Player, AKeyHeldByTwoVoicesSoundsUntilBothLetGo)
{
    Note(0, 240, 60);
    Note(120, 240, 60);
    Play();
    Run(1200);
    EXPECT_EQ(m_ports.SoundingCount(), 1);
    Run(400);
    EXPECT_EQ(m_ports.SoundingCount(), 0);
}

TEST_F(Player, LoopsOverARangeAndStepsByBars)
{
    for (int bar = 0; bar < 4; ++bar)
        Note(480 * bar, bar < 3 ? 960 : 480, 60 + bar);
    Midi().SetPlayRange({.firstBar = 1, .lastBar = 1, .wholeSong = false, .loop = true});
    Play();
    Run(2100);
    EXPECT_EQ(m_ports.Notes(), "60@0 61@0 60@2000 61@2000");
    EXPECT_EQ(m_ports.SoundingCount(), 2);

    Midi().SetPlayRange({});
    Transport().MoveByMeasures(5);
    Run(0);
    EXPECT_THAT(m_ports.Notes(), testing::EndsWith("62@2100 63@2100"));
}

TEST_F(Player, JumpingWhilePlayingKeepsTheUsersTempo)
{
    Note(0, 120, 60);
    Note(480, 120, 62);
    Note(600, 120, 64);
    Transport().SetTempo(240);
    Play();
    Run(100);
    Transport().Locate(480);
    Run(400);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@100 64@350");
}

TEST_F(Player, NothingLeavesANoteOn)
{
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"pause", [this] { Midi().Pause(); }},
        {"rewind", [this] { Transport().Rewind(); }},
        {"panic", [this] { m_playback.Panic(); }},
        {"a new bar", [this] { m_song->Part().AppendSystem(true); }},
        {"deleting the note", [this] { m_song->Measure(0).ListNotes().at(0)->DetachFromMeasure(); }},
        {"closing", [this] { m_song.reset(); }},
    };
    Note(0, 400, 60);
    for (const auto& [name, end] : endings) {
        if (m_song->Measure(0).ListNotes().empty())
            Note(0, 400, 60);
        Transport().Rewind();
        Play();
        Run(100);
        ASSERT_EQ(m_ports.SoundingCount(), 1) << name;
        end();
        Run(50);
        EXPECT_EQ(m_ports.SoundingCount(), 0) << name;
    }
}

TEST_F(Player, PanicSilencesEveryChannelOfEveryChosenPort)
{
    m_ports.outputs = {kMapperName, "Organ"};
    m_playback.GetDevices().Refresh();
    m_playback.GetDevices().Choose({1}, {});
    m_playback.Panic();
    std::set<TPortChannel> silenced;
    for (const auto& [milliseconds, message] : m_ports.Sent())
        if (message.kind == TShortMessage::Kind::Controller && message.data1 == midi_controller::kAllNotesOff)
            silenced.insert(message.to);
    EXPECT_EQ(silenced.size(), 16u);
    EXPECT_EQ(silenced.begin()->port, 1);
    AppSettings().Reset(setting::kMidiOutputDevices);
}

TEST_F(Player, PlaysOnAfterAnEditWithoutTheDeletedNote)
{
    Note(240, 120, 60);
    Note(360, 120, 62);
    Play();
    Run(500);
    m_song->Measure(0).ListNotes().at(0)->DetachFromMeasure();
    Run(1100);
    EXPECT_THAT(m_ports.Notes(), testing::MatchesRegex("62@150."));
}

TEST_F(Player, ScrubsInBothDirections)
{
    Note(100, 100, 60);
    ASSERT_TRUE(Transport().StartShuttle(m_playback));
    for (const auto& [position, sounding] : {std::pair{150, 1}, {700, 0}, {150, 1}, {0, 0}}) {
        Transport().MovePlayPosition(position);
        EXPECT_EQ(m_ports.SoundingCount(), sounding) << position;
    }
}

TEST_F(Player, SaysWhatIsMissing)
{
    m_ports.opening = TError{"No sound card"};
    EXPECT_EQ(Transport().Play(m_playback).Error().message, "No sound card");
    EXPECT_FALSE(Midi().IsPlaying());
}

TEST_F(Player, APreviewEndsByItselfUnlessItIsHeld)
{
    m_playback.PlayPreviewNote(60, 120, m_instrument, false);
    Run(300);
    m_playback.PlayPreviewNote(62, 0, m_instrument, true);
    Run(900);
    EXPECT_EQ(m_ports.SoundingCount(), 1);
    m_playback.PlayPreviewNote(64, 120, nullptr, false);
    Run(510);
    EXPECT_EQ(m_ports.Notes(), "60@0 62@300 64@1200");
    EXPECT_EQ(m_ports.SoundingCount(), 0);
}

TEST_F(Player, ChosenPortsAreFoundAgainByName)
{
    CMidiDeviceManager& devices = m_playback.GetDevices();
    m_ports.outputs = {kMapperName, "Organ", "Piano"};
    devices.Refresh();
    devices.Choose({1, 2}, {});

    m_ports.outputs = {kMapperName, "Drums", "Flute", "Piano"};
    devices.Refresh();
    EXPECT_THAT(devices.GetOutputs().chosen, testing::ElementsAre(3));
    Note(0, 120, 60);
    Play();
    Run(1);
    EXPECT_EQ(m_ports.Sent().back().message.to.port, 3);

    m_ports.outputs = {kMapperName, "Drums"};
    devices.Refresh();
    EXPECT_THAT(devices.GetOutputs().chosen, testing::ElementsAre(kMapperPort));
    AppSettings().Reset(setting::kMidiOutputDevices);
}

// The engine's thread plays while this one feeds it and follows, as the windows do.
TEST(PlayerInRealTime, PlaysOnTheEnginesThreadAndStopsByItself)
{
    const CSteadyClock clock;
    CFakePorts ports(clock);
    CCallQueue calls(clock);
    CMidiPlayback playback(ports, clock, std::bind_front(&CCallQueue::Add, &calls));
    const CEngineThread thread(playback.GetEngine());
    CTestSong song(1);
    CMidiInstrument& instrument = song.GetMidi().CreateInstrument(0);
    for (int eighth = 0; eighth < 8; ++eighth)
        AddNote(song.Track(), 60 * eighth, 30, 60 + eighth, &instrument);

    CMidiPlayer& player = CMidiPlayer::Of(song.GetMidi());
    player.SetTempo(600); // 50 ms for an eighth
    const TEngineTime pressed = clock.Now();
    ASSERT_TRUE(player.Play(playback));
    while (song.GetMidi().IsPlaying() && clock.Now() - pressed < 5s)
        calls.RunDue();

    std::vector<int> keys;
    for (const auto& [milliseconds, message] : ports.Sent()) {
        if (message.StartsNote()) {
            EXPECT_NEAR(milliseconds - pressed.count() / 1000, 50.0 * std::ssize(keys), 40.0);
            keys.push_back(message.data1);
        }
    }
    EXPECT_THAT(keys, testing::ElementsAre(60, 61, 62, 63, 64, 65, 66, 67));
    EXPECT_FALSE(song.GetMidi().IsPlaying());
    EXPECT_EQ(ports.SoundingCount(), 0);
}

} // namespace
} // namespace notavio
