#include "base/settings/settings.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/score_sync.h"
#include "model/midi/text_events.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/lyric_syllable.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/gliss_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/tremolo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "tests/model/notes/random_editor.h"

#include <gmock/gmock.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

namespace notavio {
namespace {

using testing::ElementsAre;

// Every event of a song in a line of its own, with all that a performance depends on.
std::string Describe(const CMidi& midi)
{
    std::ostringstream text;
    for (const auto& part : midi.GetParts()) {
        for (const auto& track : part->GetTracks()) {
            for (const CMidiMeasure* measure : track->GetMeasures()) {
                text << "bar " << measure->GetSystem().GetIndex() << " track " << track->GetIndex() << " length "
                     << measure->GetLength() << "\n";
                for (const auto& event : measure->GetEvents()) {
                    text << "  " << event->GetName() << " " << event->GetTime() << "/" << event->GetOriginalTime();
                    if (const auto* note = dynamic_cast<const CMidiNote*>(event.get())) {
                        text << " key " << note->GetKey() << " for " << note->GetDuration() << "/"
                             << note->GetOriginalDuration() << " velocity " << note->GetVelocity() << "/"
                             << note->GetVelocity(TimeKind::Original) << " voice " << note->GetNoteVoice()
                             << (note->GetNextTie() ? " tied" : "") << (note->GetPrevTie() ? " from tie" : "");
                    } else if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event.get())) {
                        text << " controller " << control->GetController() << " value " << control->GetValue();
                    } else if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event.get())) {
                        text << " bpm " << tempo->GetBpm();
                    }
                    text << "\n";
                }
            }
        }
    }
    return text.str();
}

struct TSounded {
    int time;
    int duration;
    int key;
    bool operator==(const TSounded&) const = default;
};

std::vector<TSounded> NotesOf(const CMidiTrack& track)
{
    std::vector<TSounded> notes;
    for (const CMidiMeasure* measure : track.GetMeasures()) {
        for (const CMidiNote* note : measure->ListNotes())
            notes.push_back({note->GetAbsTime(), note->GetDuration(), note->GetKey()});
    }
    return notes;
}

const CMidiTrack& TrackOf(const CTestScore& test, int staff = 0)
{
    return *test.GetMidi().GetPart(0)->GetTrack(staff + 1);
}

TEST(ScoreToMidi, BuildsATrackForEachStaffAndANoteForEachNote)
{
    CTestScore test({"treble key:-3 3/4 c4/4 d4 e4+g4 | f4/2.", "bass c3/2. | r/2."});
    const CMidi& midi = test.GetMidi();
    ASSERT_EQ(midi.GetPartCount(), 1);
    const CMidiPart& part = *midi.GetPart(0);
    EXPECT_EQ(part.GetTrackCount(), 3);
    EXPECT_TRUE(part.GetTrack(0)->IsConductor());
    ASSERT_EQ(part.GetSystemCount(), 2);
    EXPECT_EQ(part.GetSystemByIndex(1)->GetStart(), 360);
    EXPECT_EQ(part.GetSystemByIndex(0)->GetTimeSignature().numerator, 3);

    EXPECT_THAT(NotesOf(TrackOf(test)),
                ElementsAre(TSounded{0, 120, 60}, TSounded{120, 120, 62}, TSounded{240, 120, 64},
                            TSounded{240, 120, 67}, TSounded{360, 360, 65}));
    EXPECT_THAT(NotesOf(TrackOf(test, 1)), ElementsAre(TSounded{0, 360, 48}));
    const CMidiMetaKeySignature* key = TrackOf(test).GetFirstMeasure()->GetKeySignature(false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetKey().sharps, -3);
    // Every track reaches the end of the last bar.
    EXPECT_EQ(TrackOf(test, 1).GetEndOfTrack()->GetAbsTime(), 720);
}

TEST(ScoreToMidi, TiesNotesThatMeetAcrossTheBarline)
{
    CTestScore test({"treble c4/4 d4 e4 g4 | g4/2 a4 | c5/1"});
    StemAt(test, 0, 3).TieAll(test.GetTransaction(), false);
    test.FlushChanges();
    const std::vector<CMidiNote*> last = TrackOf(test).GetMeasureByIndex(0)->ListNotes();
    ASSERT_EQ(last.size(), 4U);
    ASSERT_NE(last.back()->GetNextTie(), nullptr);
    EXPECT_EQ(last.back()->GetNextTie()->GetAbsTime(), 480);
    EXPECT_EQ(last.back()->GetTiedDuration(), 360);

    // Rebuilding the second bar alone ties its new note to the first bar's.
    NoteAt(test, 1, 1).SetKey(test.GetTransaction(), 71);
    test.FlushChanges();
    const CMidiNote* tied = TrackOf(test).GetMeasureByIndex(0)->ListNotes().back()->GetNextTie();
    ASSERT_NE(tied, nullptr);
    EXPECT_EQ(tied, TrackOf(test).GetMeasureByIndex(1)->ListNotes().front());
}

TEST(ScoreToMidi, GraceNotesDelayTheNoteButNotItsWrittenBeat)
{
    CTestScore test({"treble c4/4 d4/8 e4/8 f4/2"});
    test.Event(0, 1).ChangeGrace(test.GetTransaction(), true);
    test.FlushChanges();
    const std::vector<CMidiNote*> notes = TrackOf(test).GetFirstMeasure()->ListNotes();
    ASSERT_EQ(notes.size(), 4U);
    const CMidiNote& delayed = *notes[2];
    EXPECT_EQ(delayed.GetKey(), 64);
    EXPECT_GT(delayed.GetTime(), 120);
    EXPECT_EQ(delayed.GetOriginalTime(), 120);
    EXPECT_EQ(delayed.GetTime() + delayed.GetDuration(), 180);
    EXPECT_EQ(delayed.GetOriginalTime() + delayed.GetOriginalDuration(), 180);
}

TEST(ScoreToMidi, TakesLyricsTempoAndMidiEventsAlong)
{
    CTestScore test({"treble c4/4 d4 e4 f4"});
    CUndoTransaction& edit = test.GetTransaction();
    test.Event(0, 0).ChangeLyric(edit, 0, CLyricSyllable("la", CLyricSyllable::kSpace, 0));
    test.Event(0, 1).ChangeLyric(edit, 0, CLyricSyllable("li", CLyricSyllable::kHyphen, 0));
    test.Event(0, 2).ChangeLyric(edit, 0, CLyricSyllable("_", CLyricSyllable::kSpace, 0));
    CProgramChangeChunk::Create(edit, test.Measure(0), kQuarterTicks, 0, 40);
    test.FlushChanges();

    std::vector<std::string> lyrics;
    std::vector<int> programs;
    for (const auto& event : TrackOf(test).GetFirstMeasure()->GetEvents()) {
        if (const auto* lyric = dynamic_cast<const CMidiLyricText*>(event.get()))
            lyrics.push_back(lyric->GetText());
        if (const auto* change = dynamic_cast<const CMidiProgramChange*>(event.get()); change && !change->IsAutomatic())
            programs.push_back(change->GetTime() * 1000 + change->GetProgram());
    }
    EXPECT_THAT(lyrics, ElementsAre("la ", "li", ""));
    EXPECT_THAT(programs, ElementsAre(120 * 1000 + 40));
}

TEST(ScoreToMidi, PedalMarksSetTheSustainOfEveryVoice)
{
    CTestScore test({"treble c4/4 d4 e4 f4"});
    CUndoTransaction& edit = test.GetTransaction();
    CPedalChunk::Create(edit, test.Measure(0), PedalKind::Press, test.Event(0, 1).GetPosition());
    CPedalChunk::Create(edit, test.Measure(0), PedalKind::Release, test.Event(0, 3).GetPosition());
    test.FlushChanges();
    std::map<std::pair<int, int>, int> pedals; // Count by time and value.
    std::set<const CMidiInstrument*> voices;
    for (const auto& event : TrackOf(test).GetFirstMeasure()->GetEvents()) {
        if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event.get())) {
            EXPECT_EQ(control->GetController(), 64);
            ++pedals[{control->GetTime(), control->GetValue()}];
            voices.insert(control->GetInstrument());
        }
    }
    EXPECT_THAT(pedals, ElementsAre(std::pair(std::pair(120, 0), 4), std::pair(std::pair(120, 127), 4),
                                    std::pair(std::pair(360, 0), 4)));
    EXPECT_EQ(voices.size(), 4U);
}

TEST(ScoreToMidi, AnEditRebuildsItsMeasuresAndUndoRestoresThem)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/1 | a4/1", "bass c3/1 | c3/1 | c3/1"});
    const std::string before = Describe(test.GetMidi());
    const CMidiMeasure* untouched = TrackOf(test, 1).GetMeasureByIndex(2);
    const CMidiNote* kept = untouched->ListNotes().front();

    NoteAt(test, 0, 1).SetKey(test.GetTransaction(), 63);
    StemAt(test, 0, 2).ChangeDurationCode(test.GetTransaction(), NoteValue::Half);
    test.FlushChanges();
    const std::string after = Describe(test.GetMidi());
    EXPECT_NE(after, before);
    // Bars that the edit did not touch keep their events.
    EXPECT_EQ(TrackOf(test, 1).GetMeasureByIndex(2)->ListNotes().front(), kept);

    ASSERT_TRUE(test.Undo());
    ASSERT_TRUE(test.Undo());
    EXPECT_EQ(Describe(test.GetMidi()), before);
    ASSERT_TRUE(test.Redo());
    ASSERT_TRUE(test.Redo());
    EXPECT_EQ(Describe(test.GetMidi()), after);

    // The same as a song built afresh from the saved score.
    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(Describe(reopened.GetMidi()), after);
}

// Puts an articulation or an ornament on a stem picked at random.
void MarkAStem(CTestScore& test, std::mt19937& random)
{
    const std::vector<CStemChunk*> stems = test.All<CStemChunk>();
    if (stems.empty())
        return;
    CStemChunk& stem = *stems[random() % stems.size()];
    const unsigned choice = random() % 7;
    if (choice == 6) {
        // A fermata's tempos go to the conductor track and reach into the bars after it.
        const CUndoGroup group(test.GetTransaction(), "Fermata");
        stem.ChangeFermata(test.GetTransaction(), MarkSide::Above);
        stem.ChangeAttribute(test.GetTransaction(), DurationAttribute::FermataPercent, 25 + int(random() % 4) * 25);
        return;
    }
    CStemArticulations marks = stem.GetArticulations();
    switch (choice) {
    case 0: marks.staccato = MarkSide::Above, marks.staccatoLength = {50}; break;
    case 1: marks.accent = MarkSide::Above, marks.accentExtraVelocity = {20}; break;
    case 2: marks.tenuto = MarkSide::Below, marks.tenutoExtraLength = {50}; break;
    case 3: marks.Set(Articulation::InvertedMordent, true); break;
    case 4: marks.Set(Articulation::Turn, true); break;
    default: marks.Set(Articulation::Tremolo1, true); break;
    }
    const CUndoGroup group(test.GetTransaction(), "Mark");
    stem.ReplaceArticulations(test.GetTransaction(), marks);
}

TEST(ScoreToMidi, FollowsRandomEditsAsIfBuiltAfreshAndUndoesThemAll)
{
    for (unsigned seed = 0; seed < 40; ++seed) {
        CTestScore test({"treble key:2 4/4 c5/8 d5 e5+g5/4 f5/2 v2 a4/2 r | c5/1 | e5/4 g5 c6 r",
                         "bass c3/4 e3 g3/2 | r/1 | c3/4 e3 g3 c4"});
        CUndoTransaction& edit = test.GetTransaction();
        const std::string start = Describe(test.GetMidi());
        // Signs across the barlines, so that their groups are played anew as their notes change.
        CHairpinChunkData::Create(edit, test.Measure(0), test.Event(0, 1).GetPosition(), test.Measure(1),
                                  test.Event(1, 0).GetPosition(), DynamicsChange::Crescendo)
            ->ChangeVelocities(edit, 40, 100);
        CSlurChunkData::Create(edit, test.Measure(1, 1), test.Event(1, 0, 1).GetPosition(), test.Measure(2, 1),
                               test.Event(2, 2, 1).GetPosition());
        CPedalChunk::Create(edit, test.Measure(2), PedalKind::Press, test.Event(2, 1).GetPosition());
        test.FlushChanges();
        CRandomEditor editor(test, seed);
        std::mt19937 random(seed);
        for (int step = 1; step <= 100; ++step) {
            editor.EditOnce();
            if (step % 7 == 0)
                MarkAStem(test, random);
            if (step % 5 != 0)
                continue;
            test.FlushChanges();
            CTestScore reopened;
            ASSERT_TRUE(reopened.Open(test.Saved())) << seed;
            ASSERT_EQ(Describe(test.GetMidi()), Describe(reopened.GetMidi())) << "seed " << seed << " step " << step;
        }
        EXPECT_NE(Describe(test.GetMidi()), start) << seed;
        while (test.Undo()) {
        }
        test.FlushChanges();
        EXPECT_EQ(Describe(test.GetMidi()), start) << seed;
    }
}

TEST(ScoreToMidi, LeavesASongFromAFileAloneAndRefusesAnEmptyScore)
{
    CScoreDocument document;
    CMidi& midi = document.GetMidi();
    midi.CreatePart(0).AppendSystem(true);
    document.FlushChanges();
    EXPECT_EQ(midi.GetPartCount(), 1);

    CScore empty(&document);
    EXPECT_FALSE(BuildMidiFromScore(empty, midi));
    EXPECT_EQ(midi.GetPartCount(), 0);
}

TEST(ScoreToMidi, PlaysAccentsStaccatoAndTenuto)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/4 a4 b4 c5"});
    CUndoTransaction& edit = test.GetTransaction();
    const std::string plain = Describe(test.GetMidi());
    const auto mark = [&](int bar, int index, auto change) {
        CStemArticulations marks = StemAt(test, bar, index).GetArticulations();
        change(marks);
        StemAt(test, bar, index).ReplaceArticulations(edit, marks);
    };
    mark(0, 0, [](CStemArticulations& marks) { marks.staccato = MarkSide::Above, marks.staccatoLength = {50}; });
    mark(0, 1, [](CStemArticulations& marks) { marks.staccato = MarkSide::Above, marks.staccatoLength = {50, true}; });
    mark(0, 2, [](CStemArticulations& marks) { marks.accent = MarkSide::Above, marks.accentExtraVelocity = {20}; });
    mark(0, 3, [](CStemArticulations& marks) {
        marks.suddenAccent = SuddenAccent::Sforzando, marks.accentExtraVelocity = {0, true};
        marks.tenuto = MarkSide::Below, marks.tenutoExtraLength = {50};
    });
    mark(1, 3, [](CStemArticulations& marks) { marks.tenuto = MarkSide::Below, marks.tenutoExtraLength = {50}; });
    test.FlushChanges();

    const auto playedNotes = [&] {
        std::vector<std::pair<int, int>> played; // Length and velocity.
        for (const CMidiMeasure* measure : TrackOf(test).GetMeasures()) {
            for (const CMidiNote* note : measure->ListNotes())
                played.emplace_back(note->GetDuration(), note->GetVelocity());
        }
        return played;
    };
    const std::vector<std::pair<int, int>> played = playedNotes();
    const int accented = 85 + 20 * 85 / 100;
    const int sudden = 85 + 30 * 85 / 100;
    // The tenuto at the end of the first bar goes on into the second; that of the last bar stops at its end.
    EXPECT_THAT(played, ElementsAre(std::pair(60, 85), std::pair(120, 85), std::pair(120, accented),
                                    std::pair(120, sudden), std::pair(120, 85), std::pair(60, sudden),
                                    std::pair(120, 85), std::pair(120, 85), std::pair(120, 85)));
    const CMidiNote& lengthened = *TrackOf(test).GetMeasureByIndex(0)->ListNotes().back();
    EXPECT_EQ(lengthened.GetOriginalDuration(), 120);
    EXPECT_EQ(lengthened.GetTiedDuration(), 180);

    // Performing again changes nothing, and undoing every mark leaves the plain performance.
    test.GetMidi().GetPart(0)->GetSyncQueue().Add(*TrackOf(test).GetMeasureByIndex(0));
    test.GetMidi().SyncPending(true);
    EXPECT_EQ(playedNotes(), played);
    while (test.Undo()) {
    }
    EXPECT_EQ(Describe(test.GetMidi()), plain);
}

TEST(ScoreToMidi, PlaysHairpinsAndSlursAcrossBars)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/4 a4 b4 c5 | c5/1"});
    CUndoTransaction& edit = test.GetTransaction();
    const std::string plain = Describe(test.GetMidi());
    // A crescendo from the third beat to the second beat of the next bar, a slur from the fourth beat to the end of
    // the next bar.
    CHairpinChunkData* hairpin =
        CHairpinChunkData::Create(edit, test.Measure(0), test.Event(0, 2).GetPosition(), test.Measure(1),
                                  test.Event(1, 1).GetPosition(), DynamicsChange::Crescendo);
    ASSERT_NE(hairpin, nullptr);
    hairpin->ChangeVelocities(edit, 40, 100);
    CSlurChunkData* slur = CSlurChunkData::Create(edit, test.Measure(0), test.Event(0, 3).GetPosition(),
                                                  test.Measure(1), test.Event(1, 3).GetPosition());
    ASSERT_NE(slur, nullptr);
    slur->ChangeExtendDuration(edit, 50, true);
    test.FlushChanges();

    std::vector<int> velocities;
    std::vector<int> lengths;
    for (const CMidiMeasure* measure : TrackOf(test).GetMeasures()) {
        for (const CMidiNote* note : measure->ListNotes()) {
            velocities.push_back(note->GetVelocity());
            lengths.push_back(note->GetDuration());
        }
    }
    EXPECT_THAT(velocities, ElementsAre(85, 85, 40, 60, 80, 60, 100, 85, 85, 85));
    // The slurred note at the end of the first bar goes on into the second; the last one is not held longer.
    EXPECT_THAT(lengths, ElementsAre(120, 120, 120, 120, 180, 60, 180, 180, 120, 480));

    // An edit in the middle of the hairpin gives the same as a song built afresh.
    NoteAt(test, 1, 0).SetKey(edit, 66);
    test.FlushChanges();
    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(Describe(test.GetMidi()), Describe(reopened.GetMidi()));
    while (test.Undo()) {
    }
    EXPECT_EQ(Describe(test.GetMidi()), plain);
}

TEST(ScoreToMidi, AFermataSlowsItsChordAndThenRestoresTheTempo)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/1", "bass c3/4 d3 e3 f3 | g3/1"});
    CUndoTransaction& edit = test.GetTransaction();
    test.GetMidi().EnsureTempo().SetBpm(120);
    const auto tempos = [&] {
        std::vector<std::pair<int, int>> found; // Time and quarters per minute.
        for (const CMidiMeasure* measure : test.GetMidi().GetPart(0)->GetFirstTrack()->GetMeasures()) {
            for (const auto& event : measure->GetEvents()) {
                if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event.get()))
                    found.emplace_back(tempo->GetAbsTime(), tempo->GetBpm());
            }
        }
        return found;
    };
    // Over both staves, the third beat holds for twice as long.
    for (int staff = 0; staff < 2; ++staff) {
        StemAt(test, 0, 2, staff).ChangeFermata(edit, MarkSide::Above);
        StemAt(test, 0, 2, staff).ChangeAttribute(edit, DurationAttribute::FermataPercent, 50);
    }
    test.FlushChanges();
    EXPECT_THAT(tempos(), ElementsAre(std::pair(0, 120), std::pair(240, 60), std::pair(360, 120)));

    // A fermata right after it on one staff slows down from the tempo of the song, not from its own slower one.
    StemAt(test, 0, 3).ChangeFermata(edit, MarkSide::Above);
    StemAt(test, 0, 3).ChangeAttribute(edit, DurationAttribute::FermataPercent, 75);
    test.FlushChanges();
    EXPECT_THAT(tempos(), ElementsAre(std::pair(0, 120), std::pair(240, 60), std::pair(360, 90), std::pair(480, 120)));
    StemAt(test, 0, 3).ChangeFermata(edit, MarkSide::None);

    StemAt(test, 0, 2).ChangeAttribute(edit, DurationAttribute::FermataPercent, 0);
    StemAt(test, 0, 2, 1).ChangeAttribute(edit, DurationAttribute::FermataPercent, 0);
    test.FlushChanges();
    EXPECT_THAT(tempos(), ElementsAre(std::pair(0, 120)));
}

TEST(ScoreToMidi, AFermataStillHeldOnAnotherStaffKeepsItsSlowerTempo)
{
    CTestScore test({"treble c4/4 d4/2 f4 | g4/1", "bass c3/4 d3 e3 f3 | g3/1"});
    CUndoTransaction& edit = test.GetTransaction();
    const auto tempos = [&] {
        std::vector<std::pair<int, int>> found; // Time and quarters per minute.
        for (const CMidiMeasure* measure : test.GetMidi().GetPart(0)->GetFirstTrack()->GetMeasures()) {
            for (const auto& event : measure->GetEvents()) {
                if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event.get()))
                    found.emplace_back(tempo->GetAbsTime(), tempo->GetBpm());
            }
        }
        return found;
    };
    const std::string plain = Describe(test.GetMidi());
    // The half note above holds from 120 to 360, the quarter below from 120 to 240.
    for (int staff = 0; staff < 2; ++staff) {
        StemAt(test, 0, 1, staff).ChangeFermata(edit, MarkSide::Above);
        StemAt(test, 0, 1, staff).ChangeAttribute(edit, DurationAttribute::FermataPercent, 50);
    }
    test.GetMidi().EnsureTempo().SetBpm(120);
    test.FlushChanges();
    const auto expected = ElementsAre(std::pair(0, 120), std::pair(120, 60), std::pair(240, 60), std::pair(360, 120));
    EXPECT_THAT(tempos(), expected);

    // Played in either order, the two fermatas give the same tempos.
    std::vector<std::pair<CMidiNoteGroup*, CMidiMeasure*>> fermatas;
    for (int staff = 0; staff < 2; ++staff) {
        CMidiMeasure* measure = TrackOf(test, staff).GetMeasureByIndex(0);
        for (CMidiNoteGroup* group : measure->GetNoteGroups()) {
            if (group->GetKind() == MidiGroupKind::Fermata)
                fermatas.emplace_back(group, measure);
        }
    }
    ASSERT_EQ(fermatas.size(), 2U);
    for (const bool reversed : {false, true}) {
        if (reversed)
            std::ranges::reverse(fermatas);
        for (auto [group, measure] : fermatas)
            group->Apply(*measure);
        EXPECT_THAT(tempos(), expected) << reversed;
    }

    // The edited song is the one built afresh, and undo brings back the plain one.
    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(Describe(test.GetMidi()), Describe(reopened.GetMidi()));
    while (test.Undo()) {
    }
    test.FlushChanges();
    EXPECT_EQ(Describe(test.GetMidi()), plain);
}

TEST(ScoreToMidi, ATempoLineRampsInTenStepsAndRestoresTheTempo)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/4 a4 b4 c5 | c5/1"});
    CUndoTransaction& edit = test.GetTransaction();
    test.GetMidi().EnsureTempo().SetBpm(100);
    CAccelerandoChunkData* line =
        CAccelerandoChunkData::Create(edit, test.Measure(0), test.Event(0, 0).GetPosition(), test.Measure(1),
                                      test.Event(1, 3).GetPosition(), TempoChange::Accelerando);
    ASSERT_NE(line, nullptr);
    line->ChangeValues(edit, 100, 150);
    test.FlushChanges();

    std::vector<int> bpms;
    std::vector<int> times;
    for (const CMidiMeasure* measure : test.GetMidi().GetPart(0)->GetFirstTrack()->GetMeasures()) {
        for (const auto& event : measure->GetEvents()) {
            if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event.get())) {
                bpms.push_back(tempo->GetBpm());
                times.push_back(tempo->GetAbsTime());
            }
        }
    }
    // From the first beat to the end of the last one, 960 ticks, in steps of 96.
    EXPECT_THAT(bpms, ElementsAre(100, 105, 111, 116, 122, 127, 133, 138, 144, 150, 100));
    EXPECT_EQ(times.at(1), 96);
    EXPECT_EQ(times.back(), 960);

    while (test.Undo()) {
    }
    EXPECT_EQ(test.GetMidi().GetPart(0)->GetFirstTrack()->GetMeasureByIndex(1)->GetEvents().size(), 0U);
}

TEST(ScoreToMidi, PlaysMordentsTurnsAndTremolos)
{
    CTestScore test({"treble c5/1 | c5/1 | e5/4 r/4 r/2 | c5/2 f4/2"});
    CUndoTransaction& edit = test.GetTransaction();
    const auto mark = [&](int bar, Articulation which) {
        CStemArticulations marks = StemAt(test, bar, 0).GetArticulations();
        marks.Set(which, true);
        StemAt(test, bar, 0).ReplaceArticulations(edit, marks);
    };
    mark(0, Articulation::InvertedMordent);
    mark(1, Articulation::Turn);
    mark(2, Articulation::Tremolo1);
    test.FlushChanges();
    std::vector<TSounded> ornamented = NotesOf(TrackOf(test));
    ornamented.resize(10);
    EXPECT_THAT(ornamented,
                ElementsAre(TSounded{0, 60, 72}, TSounded{60, 60, 74}, TSounded{120, 360, 72}, TSounded{480, 96, 72},
                            TSounded{576, 96, 71}, TSounded{672, 96, 72}, TSounded{768, 96, 74}, TSounded{864, 96, 72},
                            TSounded{960, 40, 76}, TSounded{1020, 40, 76}));

    // A trill of rate 4 on a half note: eight notes of a sixteenth, from the upper one.
    CTrillChunkData* trill = CTrillChunkData::Create(edit, test.Measure(3), test.Event(3, 0).GetPosition(),
                                                     test.Measure(3), test.Event(3, 0).GetPosition());
    ASSERT_NE(trill, nullptr);
    trill->ChangeValue(edit, 4);
    test.FlushChanges();
    std::vector<int> keys;
    for (const CMidiNote* note : TrackOf(test).GetMeasureByIndex(3)->ListNotes()) {
        EXPECT_EQ(note->GetDuration(), note->GetKey() == 65 ? 240 : 30);
        keys.push_back(note->GetKey());
    }
    EXPECT_THAT(keys, ElementsAre(72, 74, 72, 74, 72, 74, 72, 74, 65));

    // A new ornament takes the place of the one before.
    mark(0, Articulation::Turn);
    test.FlushChanges();
    EXPECT_EQ(TrackOf(test).GetFirstMeasure()->ListNotes().size(), 5U);
}

TEST(ScoreToMidi, AGlissandoSlidesThroughTheKeysBetweenItsNotes)
{
    CTestScore test({"treble c4/2 e4/2 | c4/2 c#4/2"});
    CUndoTransaction& edit = test.GetTransaction();
    ASSERT_NE(CGlissChunkData::Create(edit, NoteAt(test, 0, 0), NoteAt(test, 0, 1)), nullptr);
    ASSERT_NE(CGlissChunkData::Create(edit, NoteAt(test, 1, 0), NoteAt(test, 1, 1)), nullptr);
    test.FlushChanges();
    // Five slots of 96 ticks; between neighbouring keys there is nothing to slide through.
    EXPECT_THAT(NotesOf(TrackOf(test)),
                ElementsAre(TSounded{0, 96, 60}, TSounded{96, 96, 61}, TSounded{192, 96, 62}, TSounded{288, 96, 63},
                            TSounded{384, 96, 64}, TSounded{480, 240, 60}, TSounded{720, 240, 61}));
    while (test.Undo()) {
    }
    EXPECT_EQ(NotesOf(TrackOf(test)).size(), 4U);
}

TEST(ScoreToMidi, AnEditAtOneEndOfASignPlaysTheWholeSignAnew)
{
    CTestScore test({"treble c4/1 | g4/2 a4/2 | c5/1"});
    CUndoTransaction& edit = test.GetTransaction();
    ASSERT_NE(CGlissChunkData::Create(edit, NoteAt(test, 0, 0), NoteAt(test, 1, 0)), nullptr);
    CAccelerandoChunkData::Create(edit, test.Measure(1), test.Event(1, 1).GetPosition(), test.Measure(2),
                                  test.Event(2, 0).GetPosition(), TempoChange::Accelerando)
        ->ChangeValues(edit, 100, 200);
    test.FlushChanges();
    // Each edit lies in the last bar of a sign that begins in the bar before.
    NoteAt(test, 1, 0).SetKey(edit, 66);
    test.FlushChanges();
    NoteAt(test, 2, 0).SetKey(edit, 74);
    test.FlushChanges();

    CTestScore reopened;
    ASSERT_TRUE(reopened.Open(test.Saved()));
    EXPECT_EQ(Describe(test.GetMidi()), Describe(reopened.GetMidi()));
    EXPECT_GT(NotesOf(TrackOf(test)).size(), 4U);
}

TEST(ScoreToMidi, SwingsPairsOfBeamedEighthsWhileTheSettingIsOn)
{
    CTestScore test({"treble c4/8 d4 e4 f4 g4/8 a4/8 b4/4 | c5/8 d5 e5/4 f5/2"});
    CUndoTransaction& edit = test.GetTransaction();
    const auto beam = [&](int bar, std::initializer_list<int> stems) {
        CBeamChunkData& beam = *CBeamChunkData::Create(edit, test.Staff());
        for (const int index : stems)
            beam.Associate(edit, StemAt(test, bar, index));
    };
    beam(0, {0, 1});
    beam(0, {2, 3, 4});
    beam(1, {0, 1});
    test.FlushChanges();
    const std::vector<TSounded> straight = NotesOf(TrackOf(test));

    test.GetProperties().Set(setting::kSwing, true);
    test.FlushChanges();
    // The pairs c-d and e-f swing; g, beamed to f, has no partner of its own, and a stands alone.
    EXPECT_THAT(NotesOf(TrackOf(test)),
                ElementsAre(TSounded{0, 80, 60}, TSounded{80, 40, 62}, TSounded{120, 80, 64}, TSounded{200, 40, 65},
                            TSounded{240, 60, 67}, TSounded{300, 60, 69}, TSounded{360, 120, 71}, TSounded{480, 80, 72},
                            TSounded{560, 40, 74}, TSounded{600, 120, 76}, TSounded{720, 240, 77}));

    test.GetProperties().Set(setting::kSwing, false);
    test.FlushChanges();
    EXPECT_EQ(NotesOf(TrackOf(test)), straight);
}

TEST(ScoreToMidi, TheRandomizerStaysWithinItsAmounts)
{
    CTestScore test({"treble c4/4 d4 e4 f4 | g4/4 a4 b4 c5 | c5/4 d5 e5 f5"});
    const std::vector<TSounded> straight = NotesOf(TrackOf(test));
    test.GetProperties().Set(setting::kRandomizer, true);
    test.GetProperties().Set(setting::kRandomStartTime, 10);
    test.GetProperties().Set(setting::kRandomVelocity, 10);
    test.FlushChanges();
    const std::vector<TSounded> moved = NotesOf(TrackOf(test));
    ASSERT_EQ(moved.size(), straight.size());
    for (std::size_t index = 0; index < moved.size(); ++index)
        EXPECT_LE(std::abs(moved[index].time - straight[index].time), 10) << index;
    for (const CMidiMeasure* measure : TrackOf(test).GetMeasures()) {
        for (const CMidiNote* note : measure->ListNotes()) {
            EXPECT_LE(std::abs(note->GetVelocity() - 85), 12);
            EXPECT_EQ(note->GetVelocity(TimeKind::Original), 85);
        }
    }
    test.GetProperties().Set(setting::kRandomizer, false);
    test.FlushChanges();
    EXPECT_EQ(NotesOf(TrackOf(test)), straight);
}

TEST(ScoreToMidi, ATremoloBetweenTwoChordsPlaysThemInTurn)
{
    CTestScore test({"treble c4/2 e4/2 r/2"});
    CUndoTransaction& edit = test.GetTransaction();
    ASSERT_NE(CLongTremoloChunkData::Create(edit, StemAt(test, 0, 0), StemAt(test, 0, 1)), nullptr);
    test.FlushChanges();
    // Together the two halves last a half; one stroke alternates them in eighths, each sounding two thirds.
    EXPECT_THAT(NotesOf(TrackOf(test)),
                ElementsAre(TSounded{0, 40, 60}, TSounded{60, 40, 64}, TSounded{120, 40, 60}, TSounded{180, 40, 64}));
}

TEST(ScoreToMidi, SendsTheVelocityOfEachChordAsModulationWhenAsked)
{
    CTestScore test({"treble c4+e4/2 r/2"});
    const auto modulation = [&] {
        std::vector<std::pair<int, int>> found; // Time and value.
        for (const auto& event : TrackOf(test).GetFirstMeasure()->GetEvents()) {
            if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event.get()))
                found.emplace_back(control->GetTime(), control->GetValue());
        }
        return found;
    };
    AppSettings().Set(setting::kVelocityAsModulation, true);
    test.FlushChanges();
    NoteAt(test, 0, 0).SetVelocity(test.GetTransaction(), 64);
    test.FlushChanges();
    // The mean of 64 and 85, on a scale of 14 bits.
    EXPECT_THAT(modulation(), ElementsAre(std::pair(0, 74 * 16383 / 128)));
    AppSettings().Reset(setting::kVelocityAsModulation);
    test.FlushChanges();
    NoteAt(test, 0, 0).SetVelocity(test.GetTransaction(), 70);
    test.FlushChanges();
    EXPECT_THAT(modulation(), testing::IsEmpty());
}

TEST(ScoreToMidi, RollsAnArpeggiatedChordAndKeepsItsEnd)
{
    CTestScore test({"treble c4+e4+g4+c5/1 | c4/2 e4+g4/2"});
    CUndoTransaction& edit = test.GetTransaction();
    CArpeggioChunk::Insert(edit, test.Event(0, 0), ArpeggioDirection::Down)->ChangeStyle(edit, 64);
    test.FlushChanges();
    std::vector<TSounded> notes = NotesOf(TrackOf(test));
    notes.resize(4);
    EXPECT_THAT(notes, ElementsAre(TSounded{0, 480, 72}, TSounded{60, 420, 67}, TSounded{120, 360, 64},
                                   TSounded{180, 300, 60}));

    // Upwards, a two-note chord of a half note: the upper note comes a quarter of its length later.
    CArpeggioChunk::Insert(edit, test.Event(1, 1), ArpeggioDirection::Up)->ChangeStyle(edit, 64);
    test.FlushChanges();
    EXPECT_EQ(NotesOf(TrackOf(test)).back(), (TSounded{780, 180, 67}));
}

TEST(ScoreToMidi, NotesMeetOnlyAtTheBarlineOrAtOneTime)
{
    CTestScore test({"treble c4/1 | c4/1 | c4/1"});
    const CMidiTrack& track = TrackOf(test);
    const CMidiMeasure* first = track.GetMeasureByIndex(0);
    const CMidiMeasure* second = track.GetMeasureByIndex(1);
    const CMidiMeasure* third = track.GetMeasureByIndex(2);
    EXPECT_TRUE(MidiNotesMeet(480, first, 0, second));
    EXPECT_FALSE(MidiNotesMeet(479, first, 0, second));
    EXPECT_FALSE(MidiNotesMeet(480, first, 1, second));
    EXPECT_FALSE(MidiNotesMeet(480, first, 0, third));
    EXPECT_TRUE(MidiNotesMeet(200, first, 200, first));
    EXPECT_FALSE(MidiNotesMeet(200, nullptr, 200, first));
}

} // namespace
} // namespace notavio
