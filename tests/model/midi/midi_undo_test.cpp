#include "model/midi/channel_events.h"
#include "model/midi/event_fields.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

#include <random>

namespace notavio {
namespace {

using testing::ElementsAre;

// All that undo has to bring back. Events on one tick are sorted, since tied notes and note-offs are made anew.
std::vector<std::string> DescribeSong(const CMidi& midi)
{
    std::vector<std::string> lines{Format("division %d", midi.GetDivision())};
    for (const auto& bar : midi.GetPart(0)->GetSystems())
        lines.push_back(Format("bar %d at %d", bar->GetId(), bar->GetStart()));
    for (const CMidiTrack* track : midi.GetAllTracks()) {
        lines.push_back(Format("track %d ", track->GetId()) + track->GetName());
        std::vector<std::string> events = ListEvents(*track);
        for (const CMidiTrackEvent* event = track->GetEventAfter(nullptr); event; event = track->GetEventAfter(event)) {
            if (event->GetInstrument())
                events.push_back(Format("%d uses %d", event->GetAbsTime(), event->GetInstrument()->GetId()));
        }
        std::ranges::sort(events);
        lines.insert(lines.end(), events.begin(), events.end());
    }
    return lines;
}

class CRandomEditor {
public:
    CRandomEditor(CTestSong& song, unsigned seed) : m_song(song), m_transaction(song.GetTransaction()), m_dice(seed) {}

    void Edit()
    {
        const CUndoGroup group(m_transaction, "Edit");
        CMidiTrack& track = m_song.Track(Roll(m_song.Part().GetTrackCount()));
        const int choice = Roll(20);
        if (choice < 8)
            Insert(*track.GetMeasureByIndex(Roll(m_song.Part().GetSystemCount())));
        else if (choice < 17)
            Change(track);
        else if (choice == 17)
            CMidiTrack::Create(m_transaction, m_song.Part(), Roll(3), "New")
                ->SetName(m_transaction, Roll(2) ? "New" : "Named");
        else if (choice == 18)
            track.Delete(m_transaction);
        else
            m_song.GetMidi().ChangeDivisionUndoable(m_transaction, 48 * (1 + Roll(5)));
    }

private:
    int Roll(int sides) { return static_cast<int>(m_dice() % sides); }

    void Insert(CMidiMeasure& measure)
    {
        CMidiInstrument* instrument =
            m_song.GetMidi().GetInstrumentList().GetInstrumentFor(m_transaction, measure.GetTrack(), Roll(3), 0, false);
        const int time = 60 * Roll(8);
        switch (Roll(10)) {
        case 0: CMidiControlEvent::Insert(m_transaction, measure, instrument, time, Roll(128), Roll(9000)); break;
        case 1: CMidiPitchBend::Insert(m_transaction, measure, instrument, time, Roll(999)); break;
        case 2: CMidiProgramChange::Insert(m_transaction, measure, instrument, time, Roll(2), Roll(128)); break;
        case 3: CMidiTempo::Insert(m_transaction, measure, time, 1000 + Roll(9999)); break;
        case 4: CMidiMetaText::Insert(m_transaction, 1 + Roll(9), measure, time, "Text"); break;
        case 5: CMidiSysExEvent::Insert(m_transaction, measure, time, {1, 2}); break;
        case 6: measure.ChangeKeySignature(m_transaction, {Roll(7), false}); break;
        default: CMidiNote::Insert(m_transaction, measure, instrument, time, 60 * Roll(20), Roll(128), 64);
        }
    }

    void Change(CMidiTrack& track)
    {
        std::vector<CMidiTrackEvent*> events;
        for (CMidiTrackEvent* event = track.GetEventAfter(nullptr); event; event = track.GetEventAfter(event))
            events.push_back(event);
        if (events.empty())
            return;
        CMidiTrackEvent& event = *events[Roll(events.size())];
        const std::vector<TMidiField> fields = GetMidiEventFields(event, TimeKind::Original);
        const TMidiField& field = fields[Roll(fields.size())];
        if (Roll(4) == 0)
            event.Delete(m_transaction);
        else if (field.editor == MidiFieldEditor::Time || field.editor == MidiFieldEditor::Duration)
            ApplyMidiField(m_transaction, field, 60 * Roll(40));
        else
            for (const TMidiFieldValue& value : {TMidiFieldValue(Roll(16)), {"Other"}, {TBytes{3}}})
                ApplyMidiField(m_transaction, field, value);
    }

    CTestSong& m_song;
    CUndoTransaction& m_transaction;
    std::minstd_rand m_dice;
};

TEST(MidiUndo, TakesBackAndRedoesAnyEdits)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CTestSong song(2);
        CRandomEditor editor(song, seed);
        std::vector<std::vector<std::string>> states{DescribeSong(song.GetMidi())};
        for (int edit = 0; edit < 50; ++edit) {
            editor.Edit();
            if (song.GetUndoManager().GetUndoCount() == std::ssize(states))
                states.push_back(DescribeSong(song.GetMidi()));
        }
        for (int step = states.size() - 2; step >= 0; --step) {
            ASSERT_TRUE(song.Undo()) << "seed " << seed << ", step " << step;
            ASSERT_EQ(DescribeSong(song.GetMidi()), states[step]) << "seed " << seed << ", step " << step;
        }
        for (std::size_t step = 1; step < states.size(); ++step) {
            ASSERT_TRUE(song.Redo()) << "seed " << seed << ", step " << step;
            ASSERT_EQ(DescribeSong(song.GetMidi()), states[step]) << "seed " << seed << ", step " << step;
        }
    }
}

TEST(MidiUndo, RestoresTheVeryInstrumentAfterAChannelChange)
{
    CTestSong song;
    song.GetMidi().CreateInstrument(0);
    CMidiInstrument& second = song.GetMidi().CreateInstrument(0);
    CMidiNote& note = AddNote(song.Track(), 400, 200, 60, &second);
    note.GetLastTied().ChangeChannel(song.GetTransaction(), 9);
    EXPECT_TRUE(note.GetInstrument()->IsPercussion());
    song.Undo();
    EXPECT_EQ(note.GetInstrument(), &second);
    EXPECT_EQ(note.GetLastTied().GetInstrument(), &second);
}

TEST(MidiUndo, ChangeOfDivisionKeepsTicksAndTimeSignatures)
{
    CTestSong song(3);
    song.Bar(1).SetTimeSignature({3, 4});
    AddNote(song.Track(), 400, 200);
    song.Track().SetEndOfTrack(1200);
    const auto before = DescribeSong(song.GetMidi());

    song.GetMidi().ChangeDivisionUndoable(song.GetTransaction(), 60);
    EXPECT_EQ(song.Part().GetSystemCount(), 7);
    EXPECT_THAT(ListEvents(song.Track()),
                ElementsAre("400: 90 3C 40", "~420: 90 3C 40", "600: 80 3C 40", "1200: FF 2F 00"));
    EXPECT_EQ(song.Bar(1).GetTimeSignatureEvent()->GetAbsTime(), 240);
    song.Undo();
    EXPECT_EQ(DescribeSong(song.GetMidi()), before);
}

TEST(MidiUndo, TimeSignaturesGovernTheBarsUpToTheNextOne)
{
    CTestSong song(5);
    CUndoTransaction& transaction = song.GetTransaction();
    const auto beats = [&] {
        std::string text;
        for (const auto& bar : song.Part().GetSystems())
            text += std::to_string(bar->GetTimeSignature().numerator) + (bar->GetTimeSignatureEvent() ? "!" : "");
        return text;
    };
    CMidiTimeSignature* later = song.Bar(3).ChangeTimeSignatureKeep(transaction, 2, 4);
    CMidiTimeSignature* earlier = song.Bar(1).ChangeTimeSignatureKeep(transaction, 3, 4);
    EXPECT_EQ(beats(), "43!32!2");
    earlier->MoveTo(transaction, song.Bar(4).GetStart() + 5);
    EXPECT_EQ(beats(), "4442!3!");
    later->Delete(transaction);
    EXPECT_EQ(beats(), "44443!");

    for (const char* expected : {"4442!3!", "43!32!2", "4442!2", "44444"}) {
        song.Undo();
        EXPECT_EQ(beats(), expected);
    }
    while (song.Redo()) {
    }
    EXPECT_EQ(beats(), "44443!");
}

TEST(MidiUndo, PutsAnEventBackAmongThoseOnItsTick)
{
    CTestSong song;
    for (const int controller : {101, 100, 6})
        CMidiControlEvent::Insert(song.GetTransaction(), song.Measure(0), nullptr, 0, controller, 0);
    const auto before = ListEvents(song.Track());
    song.Track().GetEventAfter(nullptr)->Delete(song.GetTransaction());
    song.Track().GetEventAfter(nullptr)->MoveTo(song.GetTransaction(), 700);
    song.Undo();
    song.Undo();
    EXPECT_EQ(ListEvents(song.Track()), before);
}

TEST(MidiUndo, BringsBackUnusedInstrumentsWithAllTheirSettings)
{
    CTestSong song;
    CMidiInstrumentList& list = song.GetMidi().GetInstrumentList();
    const TMidiInstrumentSettings settings{.transposition = 3, .channel = 4, .locked = true, .pan = 1, .name = "Oboe"};
    const int id = list.CreateInstrument(settings).GetId();
    list.GetPercussionInstrument();
    AddNote(song.Track(), 0, 10, 60, &song.GetMidi().CreateInstrument(0));

    list.RemoveUnused(song.GetTransaction());
    EXPECT_EQ(list.GetInstruments().size(), 2u);
    song.Undo();
    EXPECT_EQ(list.FindById(id)->GetOwnSettings(), settings);
}

} // namespace
} // namespace notavio
