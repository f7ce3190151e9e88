#include "exchange/midi/midi_file_reader.h"
#include "exchange/midi/midi_file_writer.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/symbols/barline_chunk.h"
#include "tests/support/files.h"
#include "tests/support/test_score.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

std::string Chunk(std::string_view tag, const std::string& hex)
{
    CMidiByteBuffer chunk;
    chunk.WriteText(tag);
    chunk.WriteU32(FromHex(hex).size());
    return ToHex(chunk.Bytes()) + " " + hex + " ";
}

// With 16 ticks to the quarter, so that a 4/4 bar is 0x40.
std::string File(const std::vector<std::string>& tracks, int format = 1, const char* division = "00 10")
{
    std::string hex = Chunk("MThd", Format("00 %02X 00 %02zX %s", format, tracks.size(), division));
    for (const std::string& track : tracks)
        hex += Chunk("MTrk", track);
    return hex;
}

std::unique_ptr<CMidi> Read(TByteSpan bytes)
{
    auto midi = std::make_unique<CMidi>();
    const CStatus status = ReadMidiFile(bytes, *midi);
    EXPECT_TRUE(status) << status.Error().message;
    return midi;
}

std::vector<std::string> ReadTrack(const std::string& track)
{
    return ListEvents(*Read(FromHex(File({track})))->GetFirstTrack());
}

TEST(MidiFileReader, PairsNotesAcrossBarsWithRunningStatus)
{
    EXPECT_THAT(
        ReadTrack("00 90 3C 50  10 3C 51  00 FF 01 00  10 3C 00  30 80 3C 05  00 3D 00  00 90 3E 52  08 FF 2F 00"),
        ElementsAre("0: 90 3C 50", "16: 90 3C 51", "16: FF 01 00", "32: 80 3C 40", "~64: 90 3C 50", "80: 80 3C 05",
                    "80: 90 3E 52", "88: 80 3E 52", "88: FF 2F 00"));
    // Without an end, the track stops at its last event.
    EXPECT_THAT(ReadTrack("00 90 3C 50  10 D0 01"),
                ElementsAre("0: 90 3C 50", "16: 80 3C 50", "16: D0 01", "16: FF 2F 00"));
}

TEST(MidiFileReader, MergesLowBytesOfTheSameTick)
{
    EXPECT_THAT(ReadTrack("00 B0 07 64  00 27 00  01 27 05  00 FF 2F 00"),
                ElementsAre("0: B0 07 64 00 B0 27 00", "1: B0 27 05", "1: FF 2F 00"));
}

TEST(MidiFileReader, GivesEachProgramOfAChannelAnInstrument)
{
    const auto midi = Read(FromHex(File({"00 C9 05  00 99 24 40  01 C9 05  01 C9 06  00 99 25 40  01 FF 2F 00"})));
    const auto notes = midi->GetFirstTrack()->GetFirstMeasure()->ListNotes();
    EXPECT_EQ(midi->GetInstrumentList().GetInstruments().size(), 2u);
    EXPECT_EQ(notes[0]->GetInstrument()->GetProgram(), 5);
    EXPECT_EQ(notes[1]->GetInstrument()->GetProgram(), 6);
    EXPECT_TRUE(notes[1]->GetInstrument()->IsPercussion());
}

TEST(MidiFileReader, PutsTimeSignaturesOnTheNearerBarline)
{
    const auto midi = Read(FromHex(File({"", "02 FF 58 04 03 02 18 08  26 FF 58 04 02 02 18 08  60 FF 2F 00"})));
    std::vector<int> starts;
    for (const auto& bar : midi->GetPart(0)->GetSystems())
        starts.push_back(bar->GetStart());
    EXPECT_THAT(starts, ElementsAre(0, 48, 80, 112));

    // The bar shrinks to less than it already holds.
    EXPECT_THAT(
        ReadTrack("18 90 3C 40  08 FF 58 04 01 03 18 08  02 80 3C 40  00 FF 2F 00"),
        ElementsAre("0: FF 58 04 01 03 18 08", "24: 90 3C 40", "~32: 90 3C 40", "34: 80 3C 40", "34: FF 2F 00"));
}

TEST(MidiFileReader, MakesPartsAndTracksByFormat)
{
    const std::vector<std::string> tracks(3, "00 FF 03 01 E9  00 FF 2F 00");
    EXPECT_EQ(Read(FromHex(File(tracks, 1)))->GetPart(0)->GetTrackCount(), 3);
    EXPECT_EQ(Read(FromHex(File(tracks, 2)))->GetPartCount(), 3);
    EXPECT_FALSE(Read(FromHex(File({tracks[0]}, 0)))->AreTracksSeparated());
    EXPECT_EQ(Read(FromHex(File(tracks)))->GetFirstTrack()->GetName(), "é");
}

TEST(MidiFileReader, PassesOverWhatItDoesNotKnow)
{
    const std::string song =
        Chunk("MThd", "00 00 00 01 00 10 AA BB") + Chunk("Junk", "01 02 03") + Chunk("MTrk", "00 FF 2F 00");
    EXPECT_EQ(Read(FromHex(song))->GetPartCount(), 1);
    const std::string wrapper =
        "52 49 46 46 00 00 00 00 52 4D 49 44  4C 49 53 54 01 00 00 00 AA 00  64 61 74 61 00 00 00 00 ";
    EXPECT_EQ(Read(FromHex(wrapper + song))->GetPartCount(), 1);
}

TEST(MidiFileReader, RefusesFaultyFilesWithAMessage)
{
    const std::string good = File({"00 FF 2F 00"});
    const std::pair<std::string, const char*> cases[] = {
        {"4D 54 68 64 00 00 00", "MIDI File does not exist."},
        {"52 49 46 46 00 00 00 00 57 41 56 45", "Error while opening MIDI file at position C"},
        {Chunk("MTrk", "00 00 00 00 00 00"), "This is not MIDI file"},
        {Chunk("MThd", "00 01 00 01 00 10"), "Wrong MIDI track header"},
        {good.substr(0, good.size() - 3), "Unexpected end of MIDI file"},
        {File({"00 90 3C", "00 FF 2F 00"}), "Unexpected end of MIDI file"},
        {File({"00 FF 01 7F 41"}), "Unexpected end of MIDI file"},
        {File({"81"}), "Unexpected end of MIDI file"},
        {File({"00 3C 40"}), "Wrong MIDI status byte at position 17"},
        {File({"00 F8 00"}), "Wrong MIDI status byte"},
        {File({"00 FF 51 02 00 00"}), "Error while opening MIDI file"},
        {File({"00 FF 58 04 00 02 18 08"}), "Wrong MIDI time signature"},
        {File({"00 FF 58 04 01 07 18 08"}), "Wrong MIDI time signature"},
        {File({"FF FF FF FF 7F FF 2F 00"}), "Event delta-time too big"},
        {File({"FF FF FF 7F FF 2F 00"}), "Event delta-time too big"},
        {File({"00 FF 2F 00"}, 1, "00 00"), "The MIDI file has no ticks"},
        {File({"00 FF 2F 00"}, 1, "E7 28"), "MIDI files that are timed in SMPTE frames"},
    };
    for (const auto& [hex, message] : cases) {
        CMidi midi;
        const CStatus status = ReadMidiFile(FromHex(hex), midi);
        ASSERT_FALSE(status) << message;
        EXPECT_THAT(status.Error().message, StartsWith(message));
        EXPECT_EQ(midi.GetPartCount(), 0);
    }
}

// One of everything, in the order and the form in which it is written.
const std::vector<std::string> kRichTracks{
    "00 FF 00 02 00 01  00 FF 58 04 03 02 18 08  00 FF 51 03 07 A1 20  00 FF 54 05 01 02 03 04 05  00 FF 59 02 FD 01 "
    "60 FF 51 03 03 00 00  00 FF 7F 02 AA BB  00 FF 2F 00",
    "00 F0 05 7E 7F 09 01 F7  00 B1 00 01  00 B1 20 00  00 C1 28  00 FF 03 02 C4 E9  00 FF 20 01 01  00 FF 04 01 E9 "
    "00 91 3C 50  05 F7 01 F8  00 F7 00  00 A1 3C 01  00 D1 02  00 E1 01 41  7B 81 3C 11  00 C1 29  00 91 3C 50 "
    "00 FF 05 02 6C 61  00 81 3C 40  10 FF 2F 00",
    "00 FF 04 01 42  00 99 24 7F  30 89 24 40  00 FF 2F 00",
};

TEST(MidiFileWriter, WritesBackWhatWasRead)
{
    const TBytes original = FromHex(File(kRichTracks));
    EXPECT_EQ(ToHex(*WriteMidiFile(*Read(original))), ToHex(original));
}

TEST(MidiFileWriter, WritesEveryFormatSoThatItReadsTheSame)
{
    const auto midi = Read(FromHex(File({kRichTracks[0], kRichTracks[1]})));
    const TBytes merged = *WriteMidiFile(*midi, kMidiFormat0);
    const CTempFolder folder;
    for (const TMidiFileFormat& format : kMidiFileFormats) {
        const auto path = folder / (std::string("song") + format.extension);
        ASSERT_TRUE(SaveMidiFile(path, *midi, format));
        CMidi again;
        ASSERT_TRUE(IsMidiFile(path) && LoadMidiFile(path, again)) << format.title;
        EXPECT_EQ(again.GetPart(0)->GetTrackCount(), format.isSingleTrack ? 1 : 2);
        EXPECT_EQ(ToHex(*WriteMidiFile(again, kMidiFormat0)), ToHex(merged));
    }
}

// The key of every note-on, in the order of the file.
std::vector<int> StruckKeys(TByteSpan file)
{
    CMidi midi;
    EXPECT_TRUE(ReadMidiFile(file, midi));
    std::vector<int> keys;
    for (CMidiTrack* track : midi.GetAllTracks()) {
        for (const CMidiMeasure* measure : track->GetMeasures()) {
            for (const CMidiNote* note : measure->ListNotes()) {
                if (!note->GetPrevTie())
                    keys.push_back(note->GetKey());
            }
        }
    }
    return keys;
}

TEST(MidiFileWriter, WritesAScoreAsItIsPlayed)
{
    CTestScore test({"treble c4/2 d4 | e4/2 f4 | g4/1"});
    CUndoTransaction& edit = test.GetTransaction();
    test.Bar(1).GetEndBarline()->SetType(BarlineType::RightRepeat);
    test.Bar(1).GetStartBarline()->SetType(WithLeftRepeat(test.Bar(1).GetStartBarline()->GetType()));
    test.Measure(1).GetVerticalEvents().back()->GetStems().front()->TieAll(edit, false);
    test.FlushChanges();
    test.GetMidi().SyncPending(true);

    const CResult<TBytes> bytes = WriteMidiFile(test.GetMidi());
    ASSERT_TRUE(bytes) << bytes.Error().message;
    // The repeat is played out, and the tie is heard once.
    EXPECT_THAT(StruckKeys(*bytes), ElementsAre(60, 62, 64, 65, 64, 65, 67));
}

TEST(MidiFile, SurvivesDamage)
{
    std::minstd_rand dice;
    for (int round = 0; round < 250; ++round) {
        TBytes bytes = FromHex(File(kRichTracks));
        for (int count = 1 + round % 3; count > 0; --count)
            bytes[dice() % bytes.size()] = static_cast<std::uint8_t>(dice());
        CMidi midi;
        if (ReadMidiFile(bytes, midi) && midi.GetPartCount() > 0)
            Read(*WriteMidiFile(midi));
    }
}

std::vector<std::string> WrittenTrack(CMidi& midi, int index)
{
    std::vector<std::string> events = ListEvents(*Read(*WriteMidiFile(midi))->GetPart(0)->GetTrack(index));
    std::erase_if(events,
                  [](const std::string& line) { return line.starts_with('~') || line.find("FF 03") != line.npos; });
    return events;
}

TEST(MidiFileWriter, UnfoldsRepeatsAndStrikesTiedNotesAgainAfterAJump)
{
    // The second bar is repeated. A note is tied into it and another out of it, and it slows down half-way.
    CTestTwins twins(3);
    CSystem& repeated = *twins.Part().GetSystemByIndex(1)->GetScoreSystem();
    repeated.GetStartBarline()->SetType(BarlineType::LeftRepeat);
    repeated.GetEndBarline()->SetType(BarlineType::RightRepeat);
    CMidiInstrument& clarinet = twins.Track().GetVoiceInstrument(0);
    clarinet.SetStaffDefaults({.program = 71, .transposition = -2});
    AddNote(twins.Track(), 360, 240, 0x32, &clarinet);
    AddNote(twins.Track(), 840, 240, 0x42, &clarinet);
    twins.Track().PlaceEvent(std::make_unique<CMidiTempo>(0, 0x0F0000), 720);

    EXPECT_THAT(WrittenTrack(twins.GetMidi(), 1),
                ElementsAre("0: C0 47", "360: 90 30 40", "600: 80 30 40", "840: 90 40 40", "960: 80 40 40",
                            "960: 90 30 40", "1080: 80 30 40", "1320: 90 40 40", "1560: 80 40 40", "1920: FF 2F 00"));
    EXPECT_THAT(WrittenTrack(twins.GetMidi(), 0),
                ElementsAre("0: FF 51 03 07 A1 20", "0: FF 58 04 04 02 78 08", "720: FF 51 03 0F 00 00",
                            "960: FF 51 03 07 A1 20", "1200: FF 51 03 0F 00 00", "1920: FF 2F 00"));
}

TEST(MidiFileWriter, PlaysRepeatedMeasuresAsPerformed)
{
    CTestTwins twins(3);
    AddNote(twins.Track(), 0, 120).SetTimeAndDuration(10, 50);
    twins.Track().GetMeasureByIndex(1)->SetRepeatsPrevious(true);
    twins.Track().GetMeasureByIndex(2)->SetRepeatsPrevious(true);
    EXPECT_THAT(WrittenTrack(twins.GetMidi(), 1),
                ElementsAre("10: 90 3C 40", "60: 80 3C 40", "490: 90 3C 40", "540: 80 3C 40", "970: 90 3C 40",
                            "1020: 80 3C 40", "1440: FF 2F 00"));
}

TEST(MidiFileWriter, MergesTheConductorsAndUsesOnePort)
{
    CTestTwins twins(1, 1, 2);
    CMidiTrack& second = *twins.Part(1).GetTrack(1);
    second.GetStaff()->SetName("Cello");
    AddNote(twins.Track(), 0, 10, 60, &twins.Track().GetVoiceInstrument(0));
    AddNote(second, 0, 10, 48, &second.GetVoiceInstrument(0));
    second.GetVoiceInstrument(0).SetPort(1);
    second.GetVoiceInstrument(0).SetChannel(0);

    const auto file = Read(*WriteMidiFile(twins.GetMidi()));
    ASSERT_EQ(file->GetPart(0)->GetTrackCount(), 3);
    EXPECT_THAT(ListEvents(*file->GetFirstTrack()),
                ElementsAre("0: FF 51 03 07 A1 20", "0: FF 58 04 04 02 78 08", "480: FF 2F 00"));
    EXPECT_EQ(file->GetPart(0)->GetTrack(2)->GetName(), "Cello");
    EXPECT_EQ(file->GetPart(0)->GetTrack(2)->GetMainInstrument()->GetChannel(), 1);
    EXPECT_EQ(second.GetVoiceInstrument(0).GetPort(), 1);
}

} // namespace
} // namespace notavio
