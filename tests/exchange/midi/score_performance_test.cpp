#include "base/settings/settings.h"
#include "exchange/midi/midi_file_reader.h"
#include "exchange/midi/midi_file_writer.h"
#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/gliss_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"
#include "tests/model/notes/note_test_support.h"
#include "tests/support/test_song.h"

#include <gmock/gmock.h>

#include <functional>

namespace notavio {
namespace {

// What a written file plays: its notes in order of time and key, its sustain pedal and its tempos.
struct TPerformance {
    struct TNote {
        int time;
        int duration;
        int key;
        int velocity;
    };
    std::vector<TNote> notes;
    std::vector<std::pair<int, int>> pedal; // Time and value.
    std::vector<int> tempos;

    std::vector<int> Keys() const
    {
        std::vector<int> keys;
        for (const TNote& note : notes)
            keys.push_back(note.key);
        return keys;
    }
};

TPerformance Perform(TByteSpan file)
{
    CMidi midi;
    EXPECT_TRUE(ReadMidiFile(file, midi));
    TPerformance played;
    for (CMidiTrack* track : midi.GetAllTracks()) {
        for (const CMidiMeasure* measure : track->GetMeasures()) {
            for (const auto& event : measure->GetEvents()) {
                if (const auto* note = dynamic_cast<const CMidiNote*>(event.get()))
                    played.notes.push_back(
                        {note->GetAbsTime(), note->GetDuration(), note->GetKey(), note->GetVelocity()});
                else if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event.get());
                         control && control->GetController() == 64)
                    played.pedal.emplace_back(control->GetAbsTime(), control->GetValue());
                else if (const auto* tempo = dynamic_cast<const CMidiTempo*>(event.get()))
                    played.tempos.push_back(tempo->GetBpm());
            }
        }
    }
    std::stable_sort(played.notes.begin(), played.notes.end(),
                     [](const auto& a, const auto& b) { return std::pair(a.time, a.key) < std::pair(b.time, b.key); });
    return played;
}

void Mark(CTestScore& test, int bar, int index, const std::function<void(CStemArticulations&)>& change)
{
    CStemArticulations marks = StemAt(test, bar, index).GetArticulations();
    change(marks);
    StemAt(test, bar, index).ReplaceArticulations(test.GetTransaction(), marks);
}

struct TSymbolCase {
    const char* name;
    std::string_view staff;
    std::function<void(CTestScore&)> add;
    // Checks the performance with the symbol against the plain one.
    std::function<void(const TPerformance& plain, const TPerformance& marked)> check;
    // Takes the symbol away again; undoing every edit unless given.
    std::function<void(CTestScore&)> remove = {};
};

const std::vector<TSymbolCase>& SymbolCases()
{
    static const std::vector<TSymbolCase> cases = {
        {"staccato", "treble c4/4 d4 e4 f4",
         [](CTestScore& test) {
             Mark(test, 0, 0, [](CStemArticulations& m) { m.staccato = MarkSide::Above, m.staccatoLength = {50}; });
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_EQ(marked.notes[0].duration * 2, plain.notes[0].duration);
             EXPECT_EQ(marked.notes[1].duration, plain.notes[1].duration);
         }},
        {"accent", "treble c4/4 d4 e4 f4",
         [](CTestScore& test) {
             Mark(test, 0, 1, [](CStemArticulations& m) { m.accent = MarkSide::Above, m.accentExtraVelocity = {20}; });
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_EQ(marked.notes[1].velocity, plain.notes[1].velocity + 20 * plain.notes[1].velocity / 100);
             EXPECT_EQ(marked.notes[0].velocity, plain.notes[0].velocity);
         }},
        {"dynamics", "treble c4/4 d4 e4 f4",
         [](CTestScore& test) {
             CDynaSymbolChunk::Create(test.GetTransaction(), test.Measure(0), DynamicsKind::PP,
                                      test.Event(0, 2).GetPosition());
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_EQ(marked.notes[0].velocity, plain.notes[0].velocity);
             EXPECT_LT(marked.notes[2].velocity, plain.notes[2].velocity);
             EXPECT_EQ(marked.notes[3].velocity, marked.notes[2].velocity);
         }},
        {"hairpin", "treble c4/4 d4 e4 f4 | g4/1",
         [](CTestScore& test) {
             CHairpinChunkData::Create(test.GetTransaction(), test.Measure(0), test.Event(0, 0).GetPosition(),
                                       test.Measure(0), test.Event(0, 3).GetPosition(), DynamicsChange::Crescendo)
                 ->ChangeVelocities(test.GetTransaction(), 40, 100);
         },
         [](const TPerformance&, const TPerformance& marked) {
             EXPECT_EQ(marked.notes[0].velocity, 40);
             EXPECT_LT(marked.notes[1].velocity, marked.notes[2].velocity);
             EXPECT_EQ(marked.notes[3].velocity, 100);
         }},
        {"tempo line", "treble c4/4 d4 e4 f4 | g4/1",
         [](CTestScore& test) {
             CAccelerandoChunkData::Create(test.GetTransaction(), test.Measure(0), test.Event(0, 0).GetPosition(),
                                           test.Measure(0), test.Event(0, 3).GetPosition(), TempoChange::Accelerando)
                 ->ChangeValues(test.GetTransaction(), 100, 150);
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_GT(marked.tempos.size(), plain.tempos.size() + 5);
             // From 100 % to 150 % of the tempo, which then comes back.
             EXPECT_THAT(marked.tempos, testing::Contains(180));
             EXPECT_EQ(marked.tempos.back(), 120);
         }},
        {"fermata", "treble c4/4 d4 e4 f4",
         [](CTestScore& test) {
             StemAt(test, 0, 2).ChangeFermata(test.GetTransaction(), MarkSide::Above);
             StemAt(test, 0, 2).ChangeAttribute(test.GetTransaction(), DurationAttribute::FermataPercent, 50);
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             // The chord is held by slowing the tempo to half, and the tempo comes back after it.
             ASSERT_EQ(marked.tempos.size(), plain.tempos.size() + 2);
             EXPECT_EQ(marked.tempos[marked.tempos.size() - 2] * 2, marked.tempos.back());
         }},
        {"swing", "treble c4/8 d4 e4 f4 g4/2",
         [](CTestScore& test) {
             CBeamChunkData& beam = *CBeamChunkData::Create(test.GetTransaction(), test.Staff());
             beam.Associate(test.GetTransaction(), StemAt(test, 0, 0));
             beam.Associate(test.GetTransaction(), StemAt(test, 0, 1));
             test.FlushChanges();
             test.GetProperties().Set(setting::kSwing, true);
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_GT(marked.notes[1].time, plain.notes[1].time);
             EXPECT_EQ(marked.notes[2].time, plain.notes[2].time);
         },
         [](CTestScore& test) {
             test.GetProperties().Set(setting::kSwing, false);
             while (test.Undo()) {
             }
         }},
        {"trill", "treble c5/2 f4/2",
         [](CTestScore& test) {
             CTrillChunkData::Create(test.GetTransaction(), test.Measure(0), test.Event(0, 0).GetPosition(),
                                     test.Measure(0), test.Event(0, 0).GetPosition())
                 ->ChangeValue(test.GetTransaction(), 4);
         },
         [](const TPerformance&, const TPerformance& marked) {
             EXPECT_THAT(marked.Keys(), testing::ElementsAre(72, 74, 72, 74, 72, 74, 72, 74, 65));
         }},
        {"mordent", "treble c5/1",
         [](CTestScore& test) {
             Mark(test, 0, 0, [](CStemArticulations& m) { m.Set(Articulation::InvertedMordent, true); });
         },
         [](const TPerformance&, const TPerformance& marked) {
             EXPECT_THAT(marked.Keys(), testing::ElementsAre(72, 74, 72));
         }},
        {"turn", "treble c5/1",
         [](CTestScore& test) { Mark(test, 0, 0, [](CStemArticulations& m) { m.Set(Articulation::Turn, true); }); },
         [](const TPerformance&, const TPerformance& marked) {
             EXPECT_THAT(marked.Keys(), testing::ElementsAre(72, 71, 72, 74, 72));
         }},
        {"tremolo", "treble e5/4 r/4 r/2",
         [](CTestScore& test) { Mark(test, 0, 0, [](CStemArticulations& m) { m.Set(Articulation::Tremolo1, true); }); },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_THAT(marked.Keys(), testing::ElementsAre(76, 76));
             EXPECT_EQ(marked.notes[1].time, plain.notes[0].duration / 2);
         }},
        {"glissando", "treble c4/2 e4/2",
         [](CTestScore& test) {
             CGlissChunkData::Create(test.GetTransaction(), NoteAt(test, 0, 0), NoteAt(test, 0, 1));
         },
         [](const TPerformance&, const TPerformance& marked) {
             EXPECT_THAT(marked.Keys(), testing::ElementsAre(60, 61, 62, 63, 64));
         }},
        {"arpeggio", "treble c4+e4+g4/1",
         [](CTestScore& test) {
             CArpeggioChunk::Insert(test.GetTransaction(), test.Event(0, 0), ArpeggioDirection::Up)
                 ->ChangeStyle(test.GetTransaction(), 64);
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             ASSERT_EQ(marked.notes.size(), 3U);
             EXPECT_EQ(marked.notes[0].time, 0);
             EXPECT_LT(marked.notes[0].time, marked.notes[1].time);
             EXPECT_LT(marked.notes[1].time, marked.notes[2].time);
             // The chord still ends together.
             EXPECT_EQ(marked.notes[2].time + marked.notes[2].duration, plain.notes[2].duration);
         }},
        {"pedal", "treble c4/4 d4 e4 f4",
         [](CTestScore& test) {
             CPedalChunk::Create(test.GetTransaction(), test.Measure(0), PedalKind::Press,
                                 test.Event(0, 1).GetPosition());
             CPedalChunk::Create(test.GetTransaction(), test.Measure(0), PedalKind::Release,
                                 test.Event(0, 3).GetPosition());
         },
         [](const TPerformance& plain, const TPerformance& marked) {
             EXPECT_TRUE(plain.pedal.empty());
             ASSERT_FALSE(marked.pedal.empty());
             EXPECT_TRUE(std::ranges::any_of(marked.pedal, [](const auto& step) { return step.second == 127; }));
             EXPECT_EQ(marked.pedal.back().second, 0);
         }},
    };
    return cases;
}

TBytes Written(CTestScore& test)
{
    test.FlushChanges();
    test.GetMidi().SyncPending(true);
    const CResult<TBytes> bytes = WriteMidiFile(test.GetMidi());
    EXPECT_TRUE(bytes) << bytes.Error().message;
    return bytes ? *bytes : TBytes{};
}

TEST(ScorePerformance, EverySymbolChangesTheWrittenFileAndUndoRestoresIt)
{
    for (const TSymbolCase& symbol : SymbolCases()) {
        SCOPED_TRACE(symbol.name);
        CTestScore test({symbol.staff});
        test.GetMidi().EnsureTempo().SetBpm(120);
        const TBytes plain = Written(test);
        symbol.add(test);
        const TBytes marked = Written(test);
        EXPECT_NE(ToHex(marked), ToHex(plain));
        symbol.check(Perform(plain), Perform(marked));

        if (symbol.remove) {
            symbol.remove(test);
        } else {
            while (test.Undo()) {
            }
        }
        EXPECT_EQ(ToHex(Written(test)), ToHex(plain));
    }
}

} // namespace
} // namespace notavio
