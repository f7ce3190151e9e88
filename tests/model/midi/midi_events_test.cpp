#include "model/midi/channel_events.h"
#include "model/midi/event_factory.h"
#include "model/midi/event_fields.h"
#include "model/midi/midi_names.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;

TEST(MidiBytes, VariableLengthNumbers)
{
    const std::pair<int, const char*> cases[] = {{0, "00"},         {127, "7F"},         {128, "81 00"},
                                                 {0x3FFF, "FF 7F"}, {16384, "81 80 00"}, {0x0FFFFFFF, "FF FF FF 7F"}};
    for (const auto& [value, hex] : cases) {
        CMidiByteBuffer buffer;
        buffer.WriteVarLen(value);
        EXPECT_EQ(ToHex(buffer.Bytes()), hex);
        EXPECT_EQ(CMidiByteReader(buffer.Bytes()).ReadVarLen(), value);
    }
    EXPECT_EQ(CMidiByteReader(FromHex("81 80 80 80 00")).ReadVarLen(), std::nullopt);
}

TEST(MidiEvents, EncodeTheirValues)
{
    CMidiInstrument instrument(1, {.program = 9, .transposition = 5, .port = 2, .channel = 3, .name = "A"});
    const auto played = [&](CMidiTrackEvent&& event) {
        event.SetInstrument(&instrument);
        return ToHex(event);
    };
    EXPECT_EQ(played(CMidiNote(1, 60, 100)), "93 41 64");
    EXPECT_EQ(played(CMidiKeyPressure(1, 7, 126)), "A3 7F 07");
    EXPECT_EQ(played(CMidiChannelPressure(1, 7)), "D3 07");
    EXPECT_EQ(played(CMidiControlEvent(1, 64, 200)), "B3 40 48");
    EXPECT_EQ(played(CMidiControlEvent(1, 7, 100 << 7)), "B3 07 64");
    EXPECT_EQ(played(CMidiControlEvent(1, 7, 0x3FFF)), "B3 07 7F 00 B3 27 7F");
    EXPECT_EQ(played(CMidiPitchBend(1, 0)), "E3 00 40");
    EXPECT_EQ(played(CMidiPitchBend(1, 8191)), "E3 7F 7F");
    EXPECT_EQ(played(CMidiProgramChange(1, 4)), "C3 04");
    EXPECT_EQ(played(CMidiProgramChange(1, 4, true)), "C3 09");
    EXPECT_EQ(played(CMidiInstrumentNameText(1)), "FF 20 01 03 00 FF 04 01 41");
    EXPECT_EQ(ToHex(CMidiTempo(1)), "FF 51 03 07 A1 20");
    EXPECT_EQ(ToHex(CMidiMetaKeySignature(1, {-9, true})), "FF 59 02 F9 01");
    EXPECT_EQ(ToHex(CMidiMetaNumber(1, midi_meta::kSequenceNumber, 258)), "FF 00 02 01 02");
    EXPECT_EQ(ToHex(CMidiSysExEvent(1)), "F0 00");
    EXPECT_EQ(ToHex(CMidiSysCommon(1, 0xF2, {0x00, 0x10})), "F7 03 F2 00 10");
    EXPECT_FALSE(instrument.HasUsers());

    // The player transposes by itself, and needs the port.
    CMidiNote note(1, 60, 100);
    note.SetReleaseVelocity(5, false);
    note.SetInstrument(&instrument);
    EXPECT_EQ(note.GetMessage(1), 0x02'64'3C'93u);
    EXPECT_EQ(note.GetMessage(-1), 0x02'05'3C'83u);
}

TEST(MidiEvents, TempoAndMeterTakeTheEarlierValueWhenPassedBackwards)
{
    CTestSong song;
    song.Track().PlaceEvent(std::make_unique<CMidiTempo>(101, 1000), 0);
    const CMidiTempo& second = *song.Track().PlaceEvent(std::make_unique<CMidiTempo>(102, 2000), 600);
    EXPECT_EQ(second.GetTrack(), &song.Track(0));
    EXPECT_EQ(second.GetMessage(1), 137u << 24 | 2000);
    EXPECT_EQ(second.GetMessage(-1), 137u << 24 | 1000);

    song.Bar(1).SetTimeSignature({6, 8, 24, 8});
    EXPECT_EQ(ToHex(*song.Bar(1).GetTimeSignatureEvent()), "FF 58 04 06 03 18 08");
    EXPECT_EQ(song.Bar(1).GetTimeSignatureEvent()->GetMessage(1), 0x93'06'03'00u);
}

TEST(MidiEvents, OnOneTickComeInAnOrderThatSoundsRight)
{
    // Every order of arrival has to give the same list.
    std::vector<std::function<void(CMidiTrack&)>> additions{
        [](CMidiTrack& track) { AddNote(track, 0, 100, 1); },
        [](CMidiTrack& track) { AddNote(track, 100, 0, 2); },
        [](CMidiTrack& track) { track.SetEndOfTrack(100); },
        [](CMidiTrack& track) { track.PlaceEvent(std::make_unique<CMidiProgramChange>(0, 5), 100); },
        [](CMidiTrack& track) { track.PlaceEvent(std::make_unique<CMidiControlEvent>(0, 0, 128), 100); },
        [](CMidiTrack& track) { track.PlaceEvent(std::make_unique<CMidiControlEvent>(0, 64, 127), 100); },
        [](CMidiTrack& track) { track.PlaceEvent(std::make_unique<CMidiControlEvent>(0, 64, 0), 100); },
        [](CMidiTrack& track) { track.PlaceEvent(std::make_unique<CMidiSysExEvent>(0), 100); },
    };
    for (unsigned seed = 0; seed < 30; ++seed) {
        std::ranges::shuffle(additions, std::minstd_rand(seed + 1));
        CTestSong song(1);
        for (const auto& add : additions)
            add(song.Track());
        ASSERT_THAT(ListEvents(song.Track()),
                    ElementsAre("0: 90 01 40", "100: 80 01 40", "100: F0 00", "100: B0 00 01", "100: C0 05",
                                "100: B0 40 00", "100: B0 40 7F", "100: 90 02 40", "100: 80 02 40", "100: FF 2F 00"));
    }
}

TEST(MidiNotes, AreTiedAcrossBarsAndEndOnlyOnce)
{
    CTestSong song(1);
    CMidiNote& note = AddNote(song.Track(), 240, 1200);
    EXPECT_EQ(song.Part().GetSystemCount(), 3);
    EXPECT_THAT(ListEvents(song.Track()),
                ElementsAre("240: 90 3C 40", "~480: 90 3C 40", "~960: 90 3C 40", "1440: 80 3C 40"));

    note.GetLastTied().Select();
    EXPECT_TRUE(note.IsSelected());

    song.Track().MoveNote(note, 500);
    EXPECT_THAT(ListEvents(song.Track()),
                ElementsAre("500: 90 3C 40", "~960: 90 3C 40", "~1440: 90 3C 40", "1700: 80 3C 40"));

    note.GetNextTie()->SetNextTie(nullptr);
    EXPECT_THAT(ListEvents(song.Track()),
                ElementsAre("500: 90 3C 40", "~960: 90 3C 40", "1440: 80 3C 40", "1440: 90 3C 40", "1700: 80 3C 40"));

    song.Track().SetNoteLength(note, 460);
    EXPECT_THAT(ListEvents(song.Track()),
                ElementsAre("500: 90 3C 40", "960: 80 3C 40", "1440: 90 3C 40", "1700: 80 3C 40"));
}

TEST(MidiNotes, WithoutLengthHideNoOthersFromTheKeyRange)
{
    CTestSong song;
    EXPECT_TRUE(song.Track().GetKeyRange().IsEmpty());
    AddNote(song.Track(), 0, 10, 60);
    AddNote(song.Track(), 10, 0, 61);
    AddNote(song.Track(), 20, 10, 90);
    EXPECT_EQ(song.Track().GetKeyRange().lowest, 60);
    EXPECT_EQ(song.Track().GetKeyRange().highest, 90);
}

TEST(MidiEvents, ReleaseTheRecordsOfViews)
{
    TMidiViewRecord record;
    {
        CMidiNote note(1);
        note.SetViewData(&record, record);
        EXPECT_EQ(note.GetViewData(&record)->event, &note);
    }
    EXPECT_EQ(record.event, nullptr);
}

TEST(MidiLyrics, LoseOnlyTheirSeparator)
{
    const std::tuple<const char*, const char*, char> cases[] = {
        {"la", "la", '-'}, {"la-", "la", '-'}, {"la ", "la", ' '}, {"", "_", ' '}, {"caf\xE9", "café", '-'}};
    for (const auto& [text, syllable, separator] : cases) {
        const CMidiLyricText lyric(1, text);
        EXPECT_EQ(lyric.GetSyllableText(), syllable);
        EXPECT_EQ(lyric.GetHyphen(), separator);
        EXPECT_EQ(lyric.GetText(), text);
    }
}

std::string DescribeRow(CMidiTrackEvent& event)
{
    std::string row;
    for (const TMidiField& field : GetMidiEventFields(event, TimeKind::Original)) {
        if (!field.text.empty())
            row += (row.empty() ? "" : ", ") + field.title + "=" + field.text;
    }
    return row;
}

TEST(MidiEventFields, ShowEachKindOfEvent)
{
    const std::tuple<MidiStatus, int, const char*> cases[] = {
        {MidiStatus::ControlChange, 7, "Status=@ Volume, Channel=0, MSB=0, LSB=0"},
        {MidiStatus::ControlChange, 102, "Status=@ Undefined, Channel=0, Value=0"},
        {MidiStatus::KeyPressure, 0, "Status=Poly. key press., Channel=0, Pitch=C-0, Pressure=0"},
        {MidiStatus::SysCommon, 0xF8, "Status=Real Time Clock"},
        {MidiStatus::Meta, 81, "Status=# Tempo, Tempo=120"},
        {MidiStatus::Meta, 88, "Status=# Time Signature, Numerator=4, Denominator=4, MIDI clocks=120, Notated 32nds=8"},
        {MidiStatus::Meta, 89, "Status=# Key Signature, Key=C, Tonality=major"},
    };
    for (const auto& [status, subType, row] : cases)
        EXPECT_EQ(DescribeRow(*CreateMidiEvent(1, status, subType)), row);
    EXPECT_EQ(MidiKeyToName(64) + MidiKeyToName(65) + MidiKeyToName(127), "E-5F-5G-10");
}

TEST(MidiEventFields, EditUndoably)
{
    CTestSong song;
    CMidiNote& note = AddNote(song.Track(), 610, 730, 66, &song.GetMidi().CreateInstrument(2));
    const std::string before = DescribeRow(note);
    EXPECT_EQ(before, "Status=Note On, Channel=3, Time=2:2:0010, Duration=1:2:0010, Pitch=F#-5, Velocity=64");

    const auto apply = [&](CMidiTrackEvent& event, int field, const TMidiFieldValue& value) {
        return ApplyMidiField(song.GetTransaction(), GetMidiEventFields(event, TimeKind::Original)[field], value);
    };
    EXPECT_FALSE(apply(note, midi_field::kStatus, 1));
    EXPECT_FALSE(apply(note, midi_field::kPitch, 128));
    EXPECT_FALSE(apply(note, midi_field::kPitch, "C"));
    EXPECT_TRUE(apply(note, midi_field::kFirstValue, 99));
    EXPECT_TRUE(apply(note, midi_field::kChannel, 5));
    EXPECT_TRUE(apply(*note.GetTieChainEnd(), midi_field::kTime, 730));
    EXPECT_EQ(DescribeRow(note),
              "Status=Note On, Channel=6, Time=2:2:0010, Duration=0:1:0000, Pitch=F#-5, Velocity=99");
    EXPECT_THAT(song.GetUndoManager().GetUndoTitles(),
                ElementsAre("Change note duration", "Change midi channel", "Change note velocity"));

    while (song.Undo()) {
    }
    EXPECT_EQ(DescribeRow(note), before);
}

} // namespace
} // namespace notavio
