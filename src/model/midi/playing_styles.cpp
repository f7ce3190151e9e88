#include "model/midi/playing_styles.h"

#include "base/settings/properties.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_system.h"
#include "model/score/measure.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <chrono>
#include <cmath>

namespace notavio {

namespace {

bool IsSwingCandidate(const CDurationChunk* chunk)
{
    return chunk && chunk->GetTag() == tag::kStem && chunk->GetValue() == NoteValue::Eighth && chunk->GetDots() == 0 &&
           chunk->IsBeamed() && !chunk->IsInTuplet();
}

std::vector<CMidiNote*> TwinsOf(const CDurationChunk& chunk, const CMidiMeasure& measure)
{
    std::vector<CMidiNote*> twins;
    for (const CNoteBaseChunk* note : chunk.GetNotes()) {
        auto* twin = dynamic_cast<CMidiNote*>(note->GetMidiTwin());
        if (twin && twin->GetMeasure() == &measure)
            twins.push_back(twin);
    }
    return twins;
}

bool HasTies(const std::vector<CMidiNote*>& notes)
{
    return std::ranges::any_of(notes, [](const CMidiNote* note) { return note->GetPrevTie() || note->GetNextTie(); });
}

void Swing(const std::vector<CMidiNote*>& first, const std::vector<CMidiNote*>& second)
{
    int shift = 0;
    for (CMidiNote* note : first) {
        const int duration = note->GetDuration();
        note->SetDurations(4 * duration / 3, note->GetOriginalDuration());
        shift = 4 * duration / 3 - duration;
    }
    for (CMidiNote* note : second) {
        const int duration = note->GetDuration();
        note->SetTimes(note->GetTime() + shift, note->GetOriginalTime());
        note->SetDurations(2 * duration / 3, note->GetOriginalDuration());
    }
}

} // namespace

void CStyleSwing::PreApply(CMidiMeasure& measure)
{
    const CMeasure* scoreMeasure = measure.GetScoreMeasure();
    if (!scoreMeasure)
        return;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        const CDurationChunk* pending = nullptr;
        for (const CVerticalEventChunk* event : scoreMeasure->GetVerticalEvents()) {
            const CDurationChunk* current = event->GetMember(voice);
            if (!current)
                continue;
            const bool isCandidate = IsSwingCandidate(current);
            if (pending && isCandidate && current->GetBeam()->GetPreviousMember(*current) == pending) {
                const std::vector<CMidiNote*> first = TwinsOf(*pending, measure);
                const std::vector<CMidiNote*> second = TwinsOf(*current, measure);
                const bool secondTied = HasTies(second);
                if (!HasTies(first) && !secondTied)
                    Swing(first, second);
                pending = nullptr;
                continue;
            }
            pending = isCandidate ? current : nullptr;
        }
    }
}

CMidiRandomStyle::CMidiRandomStyle(int timeAmount, int velocityAmount)
    : CMidiStyle(MidiGroupKind::Random),
      m_timeAmount(timeAmount),
      m_velocityAmount(velocityAmount),
      m_random(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

void CMidiRandomStyle::SetAmounts(int timeAmount, int velocityAmount)
{
    m_timeAmount = timeAmount;
    m_velocityAmount = velocityAmount;
}

double CMidiRandomStyle::Draw()
{
    constexpr int kDrawCount = 32768;
    const double value = static_cast<double>(m_random() % kDrawCount) / (kDrawCount / 2) - 1;
    return value * std::abs(value);
}

void CMidiRandomStyle::PreApply(CMidiMeasure& measure)
{
    const CMeasure* scoreMeasure = measure.GetScoreMeasure();
    if (!scoreMeasure)
        return;
    for (const CVerticalEventChunk* event : scoreMeasure->GetVerticalEvents()) {
        for (const CDurationChunk* member : event->GetMembers()) {
            for (CMidiNote* note : TwinsOf(*member, measure)) {
                if (note->GetPrevTie())
                    continue;
                const int shift = static_cast<int>(m_timeAmount * Draw());
                const int change = static_cast<int>(kMaxMidiValue / 100.0 * m_velocityAmount * Draw());
                // A note stays in its bar, so that the bar can always be built again from its own notes.
                const int time = note->GetTime() + shift;
                if (time < 0 || time >= measure.GetLength())
                    continue;
                const int velocity = ClampMidiValue(note->GetVelocity() + change);
                note->SetTimes(time, note->GetOriginalTime());
                note->SetVelocity(velocity, false);
                for (CMidiNote *tied = note->GetNextTie(), *previous = note; tied;
                     previous = tied, tied = tied->GetNextTie()) {
                    if (tied->GetMeasure() != previous->GetMeasure())
                        break;
                    tied->SetTimes(previous->GetTime() + previous->GetDuration(), tied->GetOriginalTime());
                    tied->SetVelocity(velocity, false);
                }
            }
        }
    }
}

bool UpdatePlayingStyles(CMidi& midi, const CProperties& settings)
{
    bool changed = false;
    const bool swings = settings.Get(setting::kSwing);
    if (swings != (midi.GetStyles().FindStyle(MidiGroupKind::Swing) != nullptr)) {
        if (swings)
            midi.AddStyle(std::make_shared<CStyleSwing>());
        else
            midi.RemoveStyle(MidiGroupKind::Swing);
        changed = true;
    }

    const bool randomises = settings.Get(setting::kRandomizer);
    const int timeAmount = settings.Get(setting::kRandomStartTime);
    const int velocityAmount = settings.Get(setting::kRandomVelocity);
    auto* random = static_cast<CMidiRandomStyle*>(midi.GetStyles().FindStyle(MidiGroupKind::Random));
    if (!randomises && random) {
        midi.RemoveStyle(MidiGroupKind::Random);
        changed = true;
    } else if (randomises && !random) {
        midi.AddStyle(std::make_shared<CMidiRandomStyle>(timeAmount, velocityAmount));
        changed = true;
    } else if (random && (random->GetTimeAmount() != timeAmount || random->GetVelocityAmount() != velocityAmount)) {
        random->SetAmounts(timeAmount, velocityAmount);
        midi.ReapplyStyles();
        changed = true;
    }
    return changed;
}

} // namespace notavio
