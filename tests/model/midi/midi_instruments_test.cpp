#include "model/midi/channel_events.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

// A staff for each program, whose first voice plays a note.
std::vector<CMidiInstrument*> FillStaves(CTestTwins& twins, const std::vector<int>& programs)
{
    std::vector<CMidiInstrument*> instruments;
    for (int staff = 0; staff < std::ssize(programs); ++staff) {
        CMidiTrack& track = twins.Track(staff + 1);
        instruments.push_back(&track.GetVoiceInstrument(0));
        instruments.back()->SetStaffDefaults({.program = programs[staff]});
        AddNote(track, 0, 10, 60, instruments.back());
    }
    return instruments;
}

std::vector<int> ChannelsOf(const std::vector<CMidiInstrument*>& instruments)
{
    std::vector<int> channels;
    for (const CMidiInstrument* instrument : instruments)
        channels.push_back(instrument->GetChannel());
    return channels;
}

TEST(MidiChannels, GoDownTheScoreAndPassOverDrumsAndLockedOnes)
{
    CTestTwins twins(1, 10);
    const auto instruments = FillStaves(twins, std::vector(10, 0));
    AddNote(twins.Track(1), 0, 10, 60, &twins.GetMidi().CreateInstrument(1));
    CMidiInstrument& secondVoice = twins.Track(1).GetVoiceInstrument(1);
    AddNote(twins.Track(1), 0, 10, 60, &secondVoice);
    CMidiInstrument& drums = twins.GetMidi().GetInstrumentList().GetPercussionInstrument();
    AddNote(twins.Track(2), 0, 10, 36, &drums);

    EXPECT_THAT(ChannelsOf(instruments), ElementsAre(0, 3, 4, 5, 6, 7, 8, 10, 11, 12));
    EXPECT_EQ(secondVoice.GetChannel(), 2);
    EXPECT_EQ(drums.GetChannel(), 9);
}

TEST(MidiChannels, AreSharedByTheVoicesOfAStaffWhenTheyRunOut)
{
    CTestTwins twins(1, 9);
    const auto instruments = FillStaves(twins, std::vector(9, 0));
    for (int staff = 1; staff <= 9; ++staff)
        AddNote(twins.Track(staff), 0, 10, 60, &twins.Track(staff).GetVoiceInstrument(1));
    EXPECT_THAT(ChannelsOf(instruments), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(twins.Track(9).GetVoiceInstrument(1).GetChannel(), 8);
}

TEST(MidiChannels, AreSharedByProgramButNeverWithALockedInstrument)
{
    std::vector<int> programs(16, 40);
    programs.back() = 73;
    CTestTwins twins(1, 16);
    const auto instruments = FillStaves(twins, programs);
    AddNote(twins.Track(1), 0, 10, 60, &twins.GetMidi().CreateInstrument(0));
    std::vector<int> expected(16, 1);
    expected.back() = 2;
    EXPECT_EQ(ChannelsOf(instruments), expected);

    EXPECT_TRUE(twins.GetMidi().GetInstrumentList().AllocateOn({{0}, {3}}));
    EXPECT_EQ(instruments.back()->GetPort(), 3);
    EXPECT_EQ(instruments.back()->GetChannel(), 1);
}

TEST(MidiInstrument, FollowsItsStaffUnlessItDiffers)
{
    CTestTwins twins(1);
    CMidiInstrument& voice = twins.Track().GetVoiceInstrument(2);
    voice.SetStaffDefaults({.program = 71, .transposition = -2});
    voice.SetTranspose(-2);
    voice.ChangeProgram(twins.GetTransaction(), 5);
    twins.Undo();
    voice.SetStaffDefaults({.program = 60, .transposition = -7});
    EXPECT_EQ(voice.GetTranspose(), -7);
    EXPECT_EQ(voice.GetProgram(), 60);
}

TEST(MidiInstrument, IsMutedAndSoloedWithAllOnItsChannel)
{
    CMidi midi;
    CMidiInstrument& first = midi.CreateInstrument(0);
    CMidiInstrument& sharing = midi.CreateInstrument(0);
    CMidiInstrument& other = midi.CreateInstrument(1);
    first.SetMute(true);
    EXPECT_EQ(std::pair(sharing.IsMuted(), other.IsMuted()), std::pair(true, false));
    first.SetSolo(true);
    EXPECT_EQ(std::pair(sharing.IsMuted(), other.IsMuted()), std::pair(false, true));
    midi.GetInstrumentList().RemoveInstrument(first);
    EXPECT_EQ(std::pair(sharing.IsMuted(), other.IsMuted()), std::pair(true, false));
}

TEST(MidiInstrument, ReadsAndChangesItsOwnControllers)
{
    CTestSong song;
    CUndoTransaction& transaction = song.GetTransaction();
    CMidiInstrument& instrument = song.GetMidi().CreateInstrument(0);
    CMidiInstrument& other = song.GetMidi().CreateInstrument(1);
    CMidiControlEvent::Insert(transaction, song.Measure(0), &other, 0, midi_controller::kVolume, 10 << 7);
    CMidiControlEvent::Insert(transaction, song.Measure(2), &instrument, 0, midi_controller::kVolume, 20 << 7);
    instrument.ChangeController(transaction, 0, midi_controller::kVolume, 30 << 7);
    instrument.ChangeController(transaction, 0, midi_controller::kVolume, 40 << 7);
    EXPECT_THAT(ListEvents(song.Track()), ElementsAre("0: B1 07 0A", "0: B0 07 28", "960: B0 07 14", "960: FF 2F 00"));

    song.GetMidi().GetInstrumentList().RefreshFromData(959);
    EXPECT_EQ(instrument.GetVolume(), 40);
    song.GetMidi().GetInstrumentList().RefreshFromData(960);
    EXPECT_EQ(instrument.GetVolume(), 20);
    EXPECT_FALSE(instrument.IsVolumeChanged());
}

TEST(MidiInstrument, IsTakenFromTheProgramChangeInForce)
{
    CTestSong song;
    CUndoTransaction& transaction = song.GetTransaction();
    CMidiInstrument& piano = song.GetMidi().CreateInstrument(0);
    CMidiInstrument& flute = song.GetMidi().CreateInstrument(0);
    CMidiProgramChange::Insert(transaction, song.Measure(0), &piano, 0, true, 0);
    CMidiProgramChange& change = *CMidiProgramChange::Insert(transaction, song.Measure(2), &flute, 0, true, 0);
    const CMidiNote& note = AddNote(song.Track(), 500, 10, 60, &piano);
    const CMidiNote& elsewhere = AddNote(song.Track(), 500, 10, 60, &song.GetMidi().CreateInstrument(1));

    change.MoveTo(transaction, 500);
    change.UpdateInstrument(transaction);
    EXPECT_EQ(note.GetInstrument(), &flute);
    EXPECT_EQ(elsewhere.GetInstrument()->GetChannel(), 1);
}

} // namespace
} // namespace notavio
