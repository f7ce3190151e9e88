// Times playback of a long quartet in real time, with the engine on its own thread and this one standing in for the
// windows: how long Play takes to sound the first note, from the beginning and from the middle, and how far each
// note that follows lies from its time. Measure with an optimised build.
//
//     notavio-playback-benchmark [BARS [SECONDS]]

#include "base/text.h"
#include "model/midi/midi.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/score/score_document.h"
#include "platform/sound/synthesizer.h"
#include "playback/midi_playback.h"
#include "playback/midi_player.h"
#include "tests/playback/call_queue.h"
#include "tests/playback/fake_ports.h"
#include "tests/support/sample_quartet.h"
#include "tests/support/test_song.h"

#include <algorithm>
#include <cstdio>

namespace notavio {
namespace {

using namespace std::chrono_literals;
using TMilliseconds = std::chrono::duration<double, std::milli>;

std::size_t CountNotes(const CMidi& midi)
{
    std::size_t count = 0;
    for (const CMidiTrack* track : midi.GetAllTracks())
        for (const CMidiTrackEvent* event = track->GetEventAfter(nullptr); event; event = track->GetEventAfter(event))
            count += AsMidiNote(event) != nullptr;
    return count;
}

// The times at which notes begin from the position on, in milliseconds after the first of them.
std::vector<double> ListOnsets(const CMidi& midi, int position, double seconds)
{
    std::vector<CPlayedBars> parts;
    for (const auto& part : midi.GetParts())
        parts.emplace_back(*part, Repeats::Played);
    std::vector<double> onsets;
    std::optional<int> first;
    for (CMidiFlatIterator records(parts, PlayDirection::Forward, position); records.Current(); records.Step()) {
        const CMidiNote* note = AsMidiNote(records.Current()->event);
        if (!note || note->GetPrevTie())
            continue;
        first = first.value_or(records.Current()->time);
        onsets.push_back(midi.TicksToMilliseconds(records.Current()->time - *first));
        if (onsets.back() > seconds * 1000)
            break;
    }
    return onsets;
}

// Stands in for the score's own performance where that has no notes: an eighth note on every beat and a half.
void WriteEighths(CMidi& midi)
{
    const int eighth = midi.GetDivision() / 2;
    for (const auto& part : midi.GetParts()) {
        for (int index = 1; index < part->GetTrackCount(); ++index) {
            CMidiTrack& track = *part->GetTrack(index);
            CMidiInstrument& instrument = midi.CreateInstrument(index - 1);
            for (int time = 0, key = 0; time + eighth <= part->GetEndTime(); time += eighth, ++key) {
                auto note = std::make_unique<CMidiNote>(midi.NewId(), 48 + 7 * index + key % 5, 80);
                note->SetInstrument(&instrument);
                track.SetNoteLength(*track.PlaceEvent(std::move(note), time), eighth);
            }
        }
    }
}

struct TRun {
    double moving = 0;    // ms to go there while stopped
    double firstNote = 0; // ms after Play
    double worst = 0;     // ms from the nearest onset
    double median = 0;
    std::size_t notes = 0;
};

TRun Play(CMidi& midi, CMidiPlayback& playback, CCallQueue& calls, CFakePorts& ports, int scoreTime, double seconds)
{
    const CSteadyClock clock;
    CMidiPlayer& player = CMidiPlayer::Of(midi);
    player.Rewind();
    const TEngineTime moving = clock.Now();
    player.SetPosition(scoreTime);
    const double moved = TMilliseconds(clock.Now() - moving).count();
    const std::vector<double> onsets = ListOnsets(midi, player.GetPlayPosition(), seconds);
    const std::size_t alreadySent = ports.Sent().size();

    const TEngineTime pressed = clock.Now();
    if (!player.Play(playback))
        return {};
    while (clock.Now() - pressed < std::chrono::duration<double>(seconds))
        calls.RunDue();
    midi.Pause();

    std::vector<double> struck;
    const std::vector<CFakePorts::TSent> sentNow = ports.Sent();
    for (const CFakePorts::TSent& sent : std::span(sentNow).subspan(alreadySent))
        if (sent.message.StartsNote())
            struck.push_back(sent.milliseconds - TMilliseconds(pressed).count());
    if (struck.empty() || onsets.empty())
        return {};

    TRun run{.moving = moved, .firstNote = struck.front(), .notes = struck.size()};
    std::vector<double> errors;
    for (const double time : struck) {
        const double since = time - run.firstNote;
        const auto nearest = std::ranges::lower_bound(onsets, since);
        double error = nearest == onsets.end() ? since - onsets.back() : std::abs(*nearest - since);
        if (nearest != onsets.begin())
            error = std::min(error, since - *std::prev(nearest));
        errors.push_back(error);
    }
    std::ranges::sort(errors);
    run.worst = errors.back();
    run.median = errors[errors.size() / 2];
    return run;
}

int Run(int barCount, double seconds)
{
    CScoreDocument document;
    const auto built = std::chrono::steady_clock::now();
    CSampleQuartet(document.GetScore(), barCount);
    document.FlushChanges();
    CMidi& midi = document.GetMidi();
    std::printf("%-34s %9.2f ms\n", Format("build %d bars and their MIDI", barCount).c_str(),
                TMilliseconds(std::chrono::steady_clock::now() - built).count());
    if (CountNotes(midi) == 0) {
        std::printf("the score plays no notes yet: eighth notes are written into MIDI twins of its bars\n");
        WriteEighths(midi);
    }
    std::printf("%-34s %9zu\n", "notes in the MIDI", CountNotes(midi));

    // The first Play of a run opens the synthesiser; the ports here then only write down what they are sent.
    const auto opening = std::chrono::steady_clock::now();
    const bool hasSynthesizer = static_cast<bool>(CreateSynthesizer());
    std::printf("%-34s %9.2f ms%s\n", "open the synthesiser",
                TMilliseconds(std::chrono::steady_clock::now() - opening).count(),
                hasSynthesizer ? "" : " (no sound font)");

    const CSteadyClock clock;
    CFakePorts ports(clock);
    CCallQueue calls(clock);
    CMidiPlayback playback(ports, clock, std::bind_front(&CCallQueue::Add, &calls));
    const CEngineThread thread(playback.GetEngine());

    bool fast = true;
    for (const int bar : {0, barCount / 2}) {
        const CMidiPart* part = midi.GetPart(0);
        const int scoreTime = part && bar < part->GetSystemCount() ? part->GetSystemByIndex(bar)->GetStart() : 0;
        const TRun run = Play(midi, playback, calls, ports, scoreTime, seconds);
        std::printf("go to bar %-5d while stopped       %9.2f ms\n", bar + 1, run.moving);
        std::printf("from bar %-5d first note after     %9.2f ms\n", bar + 1, run.firstNote);
        std::printf("               notes, off by at most %6.2f ms (median %.2f, %zu notes)\n", run.worst, run.median,
                    run.notes);
        fast = fast && run.notes > 0 && run.firstNote < 100 && run.worst < 2;
    }
    return fast ? 0 : 1;
}

} // namespace
} // namespace notavio

int main(int argc, char** argv)
{
    const int barCount = argc > 1 ? notavio::ParseInt(argv[1]).value_or(1) : 1600;
    const double seconds = argc > 2 ? notavio::ParseInt(argv[2]).value_or(1) : 10;
    return notavio::Run(std::max(barCount, 1), std::max(seconds, 1.0));
}
