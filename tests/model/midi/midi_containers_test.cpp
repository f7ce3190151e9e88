#include "model/libraries/drum_pattern_plan.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi_hints.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(MidiGrid, ConvertsBetweenTicksAndPositions)
{
    // 3/4, a rest of three bars of 4/4, then 6/8.
    CTestSong song(3);
    song.Bar(2).SetTimeSignature({6, 8});
    song.Bar(1).SetBarCount(3);
    song.Bar(0).SetTimeSignature({3, 4});
    song.Bar(1).SetTimeSignature({4, 4});
    const CMidi& midi = song.GetMidi();
    EXPECT_EQ(midi.GetEndTime(), 2160);
    EXPECT_EQ(midi.GetMeasureCount(), 5);

    const std::pair<int, const char*> cases[] = {{0, "1:1:0000"},    {359, "1:3:0119"},  {720, "2:4:0000"},
                                                 {1321, "4:1:0001"}, {2100, "5:6:0000"}, {2580, "7:2:0000"}};
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(midi.FormatTime(time), text);
        EXPECT_EQ(midi.ParseTime(text), time);
    }
    EXPECT_EQ(midi.ParseTime("1:5"), 480);
    for (const char* text : {"3", "0:1:0", "1:x", "1:1:-1"})
        EXPECT_EQ(midi.ParseTime(text), std::nullopt) << text;

    EXPECT_EQ(song.Part().FindSystemAt(360), &song.Bar(1));
    EXPECT_EQ(song.Part().FindSystemAt(360, OnBarline::PreviousBar), &song.Bar(0));
}

TEST(MidiGrid, ConvertsLongScoreTimesWithoutOverflow)
{
    CTestSong song(2);
    song.GetMidi().SetDivision(9600);
    EXPECT_EQ(song.Bar(0).ScoreDurationToTicks(2 * kWholeTicks), 8 * 9600);
    EXPECT_EQ(song.Bar(0).TicksToScoreDuration(8 * 9600), 2 * kWholeTicks);
    song.Bar(0).SetWrittenDuration(kQuarterTicks);
    EXPECT_EQ(song.Bar(1).GetStart(), 9600);
}

TEST(MidiGrid, GivesSnapGridAndPlayRange)
{
    CTestSong song;
    CMidi& midi = song.GetMidi();
    EXPECT_EQ(midi.GetSnapGrid(), 1);
    midi.SetSnap(MidiSnap::EighthTriplet);
    EXPECT_EQ(midi.GetSnapGrid(), 40);

    EXPECT_EQ(midi.GetPlayRangeEnd(), 1921);
    midi.SetPlayRange({.firstBar = 9, .lastBar = 1, .wholeSong = false});
    EXPECT_EQ(midi.GetPlayRangeStart(), 480);
    EXPECT_EQ(midi.GetPlayRangeEnd(), 1920);
}

TEST(MidiSelection, TakesWhatLiesInTheRange)
{
    CTestSong song;
    const CMidiNote& early = AddNote(song.Track(), 100, 10, 60, &song.GetMidi().CreateInstrument(0));
    const CMidiNote& late = AddNote(song.Track(), 600, 10, 60, &song.GetMidi().CreateInstrument(1));
    const auto select = [&](int start, int end, unsigned voices = ~0u) {
        song.GetMidi().DeselectAll(true);
        song.GetMidi().SelectRange(start, end, voices);
        return std::pair(early.IsSelected(), late.IsSelected());
    };
    EXPECT_EQ(select(-1, -1), std::pair(true, true));
    EXPECT_EQ(select(101, 600), std::pair(false, true));
    EXPECT_EQ(select(0, 599), std::pair(true, false));
    EXPECT_EQ(select(-1, -1, 0b10), std::pair(false, true));
    EXPECT_EQ(select(1920, -1), std::pair(false, false));
}

struct TWatcher : IDocumentObserver {
    void OnUpdate(const CHint& hint) override { kinds.push_back(dynamic_cast<const CMidiHint&>(hint).kind); }

    std::vector<MidiHintKind> kinds;
};

struct TTransport : IMidiTransport {
    bool IsPlaying() const override { return playing; }
    bool IsRecording() const override { return recording; }
    bool IsShuttling() const override { return false; }
    bool IsRewound() const override { return true; }
    void Pause() override { playing = false; }
    void Rewind() override {}
    void OnTrackInserted(CMidiTrack&) override { ++tracks; }
    void OnTrackRemoved(CMidiTrack&) override { --tracks; }
    void OnEventRemoved(CMidiTrackEvent& event) override { removedTimes.push_back(event.GetAbsTime()); }

    bool playing = true;
    bool recording = false;
    int tracks = 0;
    std::vector<int> removedTimes;
};

TEST(MidiStructure, TellsViewsAndPlayer)
{
    CTestSong song;
    CMidi& midi = song.GetMidi();
    midi.SetPlaybackState(std::make_unique<TTransport>());
    auto& player = static_cast<TTransport&>(*midi.GetPlaybackState());
    AddNote(song.Track(), 500, 20).DetachFromMeasure();
    EXPECT_THAT(player.removedTimes, ElementsAre(500, 520));
    EXPECT_TRUE(midi.IsPlaying());

    player.recording = true;
    song.Part().AppendSystem(true);
    EXPECT_TRUE(midi.IsPlaying());
    player.recording = false;

    TWatcher watcher;
    song.AddObserver(watcher);
    CMidiPart& second = midi.CreatePart(1);
    EXPECT_FALSE(midi.IsPlaying());
    EXPECT_EQ(midi.GetNextTrack(&song.Track()), second.GetFirstTrack());
    EXPECT_EQ(midi.GetPrevTrack(second.GetFirstTrack()), &song.Track());
    EXPECT_EQ(second.GetFirstTrack()->GetGlobalIndex(), 2);
    song.Track().SetNameRaw("Bass");
    EXPECT_EQ(song.Track().GetTitle(false), "Part  1, Track  1: Bass");

    song.Part().RemoveTrack(song.Track());
    midi.RemovePart(second);
    using enum MidiHintKind;
    EXPECT_THAT(watcher.kinds,
                ElementsAre(PartInserted, TrackInserted, TrackRemoving, TrackRemoved, PartRemoving, PartRemoved));
    EXPECT_EQ(player.tracks, -1);
}

TEST(MidiStructure, DistributesASingleTrackByChannel)
{
    CTestSong song(2);
    CMidi& midi = song.GetMidi();
    song.Part().RemoveTrack(song.Track());
    midi.SetTracksSeparated(false);
    AddNote(song.Track(0), 0, 600, 36, &midi.CreateInstrument(9));
    AddNote(song.Track(0), 10, 10, 60, &midi.CreateInstrument(2));
    song.Track(0).PlaceEvent(std::make_unique<CMidiTempo>(midi.NewId()), 0);
    song.Bar(0).SetKeySignature(0, {2});

    midi.DistributeFirstTracks(true);
    EXPECT_THAT(ListEvents(song.Track(0)), ElementsAre("0: FF 51 03 07 A1 20", "0: FF 59 02 02 00"));
    EXPECT_THAT(ListEvents(song.Track(1)),
                ElementsAre("0: FF 59 02 02 00", "10: 92 3C 40", "20: 82 3C 40", "960: FF 2F 00"));
    EXPECT_THAT(ListEvents(song.Track(2)),
                ElementsAre("0: 99 24 40", "0: FF 59 02 02 00", "~480: 99 24 40", "600: 89 24 40", "960: FF 2F 00"));
}

TEST(MidiStaffTrack, KeepsItsProgramChangesFirstAndItsEndLast)
{
    CTestTwins twins(2);
    CMidiTrack& track = twins.Track();
    CMidiInstrument& voice = track.GetVoiceInstrument(0);
    voice.SetStaffDefaults({.program = 40});
    CMidiNote& note = AddNote(track, 500, 10, 60, &voice);
    EXPECT_THAT(ListEvents(track), ElementsAre("0: C0 28", "500: 90 3C 40", "510: 80 3C 40", "960: FF 2F 00"));

    track.GetEventAfter(nullptr)->Delete(twins.GetTransaction());
    CMidiSystem& opening = twins.Part().InsertSystem(twins.GetMidi().NewId(), 0, true);
    EXPECT_THAT(ListEvents(track), ElementsAre("0: C0 28", "980: 90 3C 40", "990: 80 3C 40", "1440: FF 2F 00"));

    twins.Part().RemoveSystem(opening);
    twins.Part().RemoveSystem(*twins.Part().GetFirstSystem());
    EXPECT_THAT(ListEvents(track), ElementsAre("0: C0 28", "20: 90 3C 40", "30: 80 3C 40", "480: FF 2F 00"));
    twins.GetMidi().EnsureTempo();
    EXPECT_THAT(ListEvents(twins.Track(0)),
                ElementsAre("0: FF 51 03 07 A1 20", "0: FF 58 04 04 02 78 08", "480: FF 2F 00"));

    note.DetachFromMeasure();
    EXPECT_THAT(ListEvents(track), ElementsAre("480: FF 2F 00"));
    twins.Part().RemoveTrack(track);
    EXPECT_THAT(twins.GetMidi().GetInstrumentList().GetInstruments(), IsEmpty());
}

TEST(MidiStaffTrack, HasSignaturesOnlyWhereTheyChange)
{
    CTestTwins twins(3);
    const auto set = [&](int bar, int beats, int sharps) {
        twins.Part().GetSystemByIndex(bar)->SetTimeSignature({beats, 4});
        twins.Track(0).GetMeasureByIndex(bar)->SetKeySignature({sharps});
    };
    const auto countEvents = [&](int bar) { return twins.Track(0).GetMeasureByIndex(bar)->GetEvents().size(); };
    set(0, 4, 0);
    set(1, 3, 1);
    set(2, 4, 1);
    EXPECT_EQ(countEvents(1), 2u);
    EXPECT_EQ(countEvents(2), 2u); // The return to 4/4, and the end.
    set(1, 4, 0);
    set(2, 4, 0);
    EXPECT_EQ(countEvents(1), 0u);
    EXPECT_EQ(countEvents(2), 1u);
}

TEST(MidiDrumTrack, FollowsThePlanAndTheBars)
{
    CDrumPatternPlan plan;
    plan.AddEntry("Test beat", 1, CDrumData::kToTheEnd);
    plan.Select(1);
    plan.GetSelected()->AddEvent({.beat = 3, .fraction = 500, .key = 36, .duration = 1000, .velocity = 90});

    CTestTwins twins(2);
    twins.GetMidi().SetDrumTrackPart(&twins.Part(), plan);
    twins.Part().AppendSystem(true).SetTimeSignature({3, 4});
    twins.GetMidi().SyncPending(true);
    const CMidiTrack& drums = *twins.Part().GetDrumTrack();
    EXPECT_THAT(ListEvents(drums), ElementsAre("0: C9 00", "0: B9 0A 40", "0: B9 07 64", "900: 99 24 5A",
                                               "960: 89 24 5A", "1320: FF 2F 00"));
    EXPECT_FALSE(twins.Part().CanDeleteTrack(drums));

    twins.GetMidi().SetDrumTrackPart(nullptr, plan);
    EXPECT_EQ(twins.Part().GetTrackCount(), 2);
}

// Runs a function on each of its measures.
class CTestGroup : public CMidiNoteGroup {
public:
    CTestGroup(MidiGroupKind kind, std::function<void(CMidiMeasure&)> action) : CMidiNoteGroup(kind), m_action(action)
    {
    }

    void Apply(CMidiMeasure& measure) override { m_action(measure); }
    void InvalidateMeasure(CMidiMeasure&) override { InvalidateMeasures(); }

private:
    std::function<void(CMidiMeasure&)> m_action;
};

TEST(MidiPerformance, AppliesGroupsInOrderToTheQueuedMeasuresOnly)
{
    CTestTwins twins(3);
    std::string log;
    const auto logger = [&](char name) {
        return [&log, name](CMidiMeasure& measure) { log += name + std::to_string(measure.GetSystem().GetIndex()); };
    };
    CTestGroup slur(MidiGroupKind::Slur, logger('s'));
    CTestGroup accent(MidiGroupKind::Accent, logger('a'));
    CTestGroup elsewhere(MidiGroupKind::Accent, logger('x'));
    CMidiNote& second = AddNote(twins.Track(), 480, 10);
    slur.AddNote(AddNote(twins.Track(), 0, 10));
    slur.AddNote(second);
    accent.AddNote(second);
    elsewhere.AddNote(AddNote(twins.Track(), 960, 10));

    second.MarkMeasureChanged();
    twins.GetMidi().SyncPending(true);
    twins.GetMidi().SyncPending(true);
    EXPECT_EQ(log, "s0a1s1");

    second.MarkMeasureChanged();
    twins.Part().RemoveSystem(second.GetMeasure()->GetSystem());
    twins.GetMidi().SyncPending(true);
    EXPECT_EQ(log, "s0a1s1s0");
    EXPECT_THAT(accent.GetNotes(), IsEmpty());
}

TEST(MidiPerformance, ResolvesWhatTheGroupsMadeCollide)
{
    CTestTwins twins(1);
    CMidiTrack& track = twins.Track();
    CMidiInstrument& voice = track.GetVoiceInstrument(0);
    CTestGroup group(MidiGroupKind::Slur, [](CMidiMeasure&) {});
    CMidiNote& lengthened = AddNote(track, 0, 130, 60, &voice);
    group.AddNote(lengthened);
    AddNote(track, 120, 100, 60, &voice);
    AddNote(track, 150, 20, 60, &voice).SetCreator(&group);
    AddNote(track, 200, 50, 60, &voice).SetCreator(&group);

    track.GetFirstMeasure()->ApplyPerformance();
    EXPECT_THAT(ListEvents(track), ElementsAre("0: C0 00", "0: 90 3C 40", "120: 80 3C 40", "120: 90 3C 40",
                                               "220: 80 3C 40", "220: 90 3C 40", "250: 80 3C 40", "480: FF 2F 00"));
    EXPECT_EQ(lengthened.GetOriginalDuration(), 130);

    track.PlaceEvent(std::make_unique<CMidiTempo>(0, 1), 60)->SetCreator(&group);
    track.PlaceEvent(std::make_unique<CMidiTempo>(0, 2), 60);
    twins.Track(0).GetFirstMeasure()->RemoveDuplicateTempos();
    EXPECT_EQ(twins.Track(0).FindEventAt(60, CMidiTempo::kKind)->GetMessage(1) & 0xFF, 2u);
    track.GetFirstMeasure()->ClearEvents();
}

} // namespace
} // namespace notavio
