#include "exchange/midi/midi_timeline.h"

#include "model/midi/meta_events.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"

namespace notavio {

namespace {

constexpr TMidiEventKind kLastingKinds[] = {CMidiTimeSignature::kKind, CMidiMetaKeySignature::kKind, CMidiTempo::kKind};

struct TPlayedMeasure {
    const CMidiSystem* bar = nullptr;
    const CMidiMeasure* measure = nullptr; // Whose events sound; null where the track has none.
    std::int64_t start = 0;
};

class CTrackUnfolder {
public:
    CTrackUnfolder(const CMidiTrack& track, std::span<CMidiSystem* const> playedBars);

    TMidiTimeline Unfold();

private:
    bool Plays(std::size_t place, const CMidiNote* note) const;
    void RestateAfterJump(std::size_t place);
    void AddMeasure(std::size_t place);
    void AddNote(std::size_t place, const CMidiNote& note);
    void Add(std::int64_t time, const CMidiTrackEvent& event);

    const CMidiTrack& m_track;
    std::vector<TPlayedMeasure> m_played;
    std::int64_t m_length = 0;
    TMidiTimeline m_timeline;
};

CTrackUnfolder::CTrackUnfolder(const CMidiTrack& track, std::span<CMidiSystem* const> playedBars) : m_track(track)
{
    for (const CMidiSystem* bar : playedBars) {
        const CMidiMeasure* own = bar->GetMeasure(track);
        m_played.push_back({bar, own ? &own->GetPlayedMeasure() : nullptr, m_length});
        m_length += bar->GetLength();
    }
}

TMidiTimeline CTrackUnfolder::Unfold()
{
    for (std::size_t place = 0; place < m_played.size(); ++place) {
        RestateAfterJump(place);
        if (m_played[place].measure)
            AddMeasure(place);
    }
    const CMidiMetaEOT* end = m_track.GetEndOfTrack();
    m_timeline.end = m_track.GetPart().IsLinked() || !end ? m_length : end->GetAbsTime();
    return std::move(m_timeline);
}

bool CTrackUnfolder::Plays(std::size_t place, const CMidiNote* note) const
{
    return note && place < m_played.size() && note->GetMeasure() == m_played[place].measure;
}

void CTrackUnfolder::RestateAfterJump(std::size_t place)
{
    const TPlayedMeasure& played = m_played[place];
    const int comesFrom = place > 0 ? m_played[place - 1].bar->GetIndex() : -1;
    const int writtenAfter = played.bar->GetIndex() - 1;
    if (comesFrom == writtenAfter)
        return;
    for (const TMidiEventKind kind : kLastingKinds) {
        const CMidiTrackEvent* due = m_track.FindLastUpToBar(writtenAfter, kind);
        const CMidiTrackEvent* own = played.measure ? played.measure->FindNext(nullptr, kind) : nullptr;
        if (due && due != m_track.FindLastUpToBar(comesFrom, kind) && !(own && own->GetTime() == 0))
            Add(played.start, *due);
    }
}

void CTrackUnfolder::AddMeasure(std::size_t place)
{
    const TPlayedMeasure& played = m_played[place];
    for (const auto& event : played.measure->GetEvents()) {
        if (event->IsNoteOff() || event->Is(CMidiMetaEOT::kKind))
            continue;
        if (const CMidiNote* note = AsMidiNote(event.get()))
            AddNote(place, *note);
        else
            Add(played.start + event->GetTime(), *event);
    }
}

void CTrackUnfolder::AddNote(std::size_t place, const CMidiNote& note)
{
    const bool soundsAlready = Plays(place, note.GetPrevTie()) || (place > 0 && Plays(place - 1, note.GetPrevTie()));
    const bool isSilent = note.GetVelocity() == 0 || (!note.GetNextTie() && !note.GetEndEvent());
    if (soundsAlready || isSilent || !note.IsAudible(false))
        return;

    const std::int64_t start = std::max<std::int64_t>(m_played[place].start + note.GetTime(), 0);
    const CMidiNote* last = &note;
    for (; last->GetNextTie(); last = last->GetNextTie()) {
        if (Plays(place, last->GetNextTie()))
            continue;
        if (!Plays(place + 1, last->GetNextTie()))
            break;
        ++place;
    }
    const std::int64_t end = std::max(m_played[place].start + last->GetTime() + last->GetDuration(), start);
    Add(start, note);
    m_timeline.events.push_back({end, end > start ? MidiEventRank::NoteOff : MidiEventRank::EmptyNoteOff, &note, true});
}

void CTrackUnfolder::Add(std::int64_t time, const CMidiTrackEvent& event)
{
    m_timeline.events.push_back({std::max<std::int64_t>(time, 0), event.GetRank(), &event});
}

} // namespace

TMidiTimeline UnfoldMidiTrack(const CMidiTrack& track, std::span<CMidiSystem* const> playedBars)
{
    return CTrackUnfolder(track, playedBars).Unfold();
}

} // namespace notavio
