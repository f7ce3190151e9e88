#include "model/midi/score_sync.h"

#include "base/settings/settings.h"
#include "model/midi/articulation_groups.h"
#include "model/midi/channel_events.h"
#include "model/midi/event_factory.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/playing_styles.h"
#include "model/midi/sysex_events.h"
#include "model/midi/text_events.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/midi_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/gliss_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/time_signature_chunk.h"

#include <algorithm>

namespace notavio {

namespace {

struct TSpan {
    int start = 0;
    int length = 0;
};

int MidiId(const CScoreObject& object)
{
    return static_cast<int>(object.GetId());
}

// Nothing may sound past the end of its bar: a note that starts there keeps no length.
TSpan ClipToMeasure(const CMidiMeasure& measure, TSpan span)
{
    const int end = measure.GetLength();
    if (span.start + span.length <= end)
        return span;
    if (end - span.start > 0)
        return {span.start, end - span.start};
    return {end, 0};
}

// Both ends are converted, so that notes which meet in the score meet in ticks too.
TSpan ConvertSpan(const CMidiMeasure& measure, int scoreStart, int scoreLength)
{
    const int start = measure.ScoreDurationToTicks(scoreStart);
    const int end = measure.ScoreDurationToTicks(scoreStart + scoreLength);
    return ClipToMeasure(measure, {start, std::max(end - start, 0)});
}

CMidiTrackEvent* PlaceAt(CMidiMeasure& measure, std::unique_ptr<CMidiTrackEvent> event, int scoreTime)
{
    const int time = measure.ScoreDurationToTicks(scoreTime);
    event->SetTimes(time, time);
    return &measure.AddEvent(std::move(event));
}

void TakeVoiceInstrument(CMidiMeasure& measure, CMidiTrackEvent& event, int voice)
{
    CMidiTrack& track = measure.GetTrack();
    if (voice >= 0 && voice < kVoiceCount && track.GetStaff())
        event.SetInstrument(&track.GetVoiceInstrument(voice));
}

CMidiNote* GetNoteTwin(const CNoteBaseChunk* chunk)
{
    return chunk ? dynamic_cast<CMidiNote*>(chunk->GetMidiTwin()) : nullptr;
}

// Where a note sounds by the score alone, before any group has moved or trimmed it.
TSpan PlayedSpan(const CNoteBaseChunk* chunk, const CMidiNote& note)
{
    const CDurationChunk* stem = chunk ? chunk->GetStem() : nullptr;
    const CMidiMeasure* measure = note.GetMeasure();
    return stem && measure ? ConvertSpan(*measure, stem->GetTime(), stem->GetLength(false)) : TSpan{};
}

// Ties whatever meets across the two notes' ends, in either direction. Whether notes meet is a matter of the score:
// what the groups did to them last time must neither make nor break a tie.
void SyncTies(CNoteBaseChunk& chunk, CMidiNote& note)
{
    const TSpan own = PlayedSpan(&chunk, note);
    CMidiNote* next = GetNoteTwin(chunk.GetNextTiedNote());
    if (next && (next->GetKey() != note.GetKey() ||
                 !MidiNotesMeet(own.start + own.length, note.GetMeasure(),
                                PlayedSpan(chunk.GetNextTiedNote(), *next).start, next->GetMeasure())))
        next = nullptr;
    note.SetNextTie(next);
    note.SetNextPiece(nullptr);

    CMidiNote* prev = GetNoteTwin(chunk.GetPrevTiedNote());
    if (prev) {
        const TSpan before = PlayedSpan(chunk.GetPrevTiedNote(), *prev);
        if (prev->GetKey() != note.GetKey() ||
            !MidiNotesMeet(before.start + before.length, prev->GetMeasure(), own.start, note.GetMeasure()))
            prev = nullptr;
    }
    note.SetPrevTie(prev);
    note.SetPrevPiece(nullptr);
}

CMidiTrackEvent* SyncSingleEvent(CMidiChunk& chunk, CMidiMeasure& measure)
{
    const TMidiEventRecord& record = chunk.GetEvent();
    const int id = measure.GetMidi().NewId();
    std::unique_ptr<CMidiTrackEvent> event;
    bool takesInstrument = true;
    switch (chunk.GetTag()) {
    case tag::kChannelPressure: event = std::make_unique<CMidiChannelPressure>(id, record.data2); break;
    case tag::kKeyPressure: event = std::make_unique<CMidiKeyPressure>(id, record.data2, record.data1); break;
    case tag::kPitchBend: event = std::make_unique<CMidiPitchBend>(id, record.data2); break;
    case tag::kProgramChange: event = std::make_unique<CMidiProgramChange>(id, record.data1 & 0xFF); break;
    case tag::kMetaEvent: {
        event = CreateMidiEvent(id, MidiStatus::Meta, record.number);
        auto* meta = dynamic_cast<CMidiMetaEvent*>(event.get());
        if (!meta || !meta->SetData(record.bytes))
            return nullptr;
        takesInstrument = false;
        break;
    }
    case tag::kSysEx: {
        event = CreateMidiEvent(id, record.number == 0xF0 ? MidiStatus::SysEx : MidiStatus::SysCommon);
        auto* sysEx = dynamic_cast<CMidiSysExEvent*>(event.get());
        if (!sysEx)
            return nullptr;
        sysEx->SetData(record.bytes);
        takesInstrument = false;
        break;
    }
    default: return nullptr;
    }
    if (takesInstrument)
        TakeVoiceInstrument(measure, *event, record.channel);
    CMidiTrackEvent* placed = PlaceAt(measure, std::move(event), record.time);
    placed->Link(&chunk);
    return placed;
}

CMidiTrackEvent* SyncControlChanges(IControlChange& changes, CMidiMeasure& measure)
{
    CMidiTrackEvent* last = nullptr;
    for (int step = 0; step < changes.GetEventCount(); ++step) {
        auto event = std::make_unique<CMidiControlEvent>(measure.GetMidi().NewId(), changes.GetController(step));
        event->SetValue(changes.GetValue(step));
        TakeVoiceInstrument(measure, *event, changes.GetEventStep(step));
        last = PlaceAt(measure, std::move(event), changes.GetEventTime(step));
    }
    return last;
}

CMidiTrackEvent* SyncTempo(ITempoChange& tempoChange, CScoreObject& owner, CMidiMeasure& measure)
{
    auto tempo = std::make_unique<CMidiTempo>(measure.GetMidi().NewId());
    tempo->SetBpm(tempoChange.GetTempo());
    CMidiTrackEvent* placed = PlaceAt(measure, std::move(tempo), tempoChange.GetTimePosition());
    placed->Link(&owner);
    return placed;
}

// Only the first verse is sung in the file. A plain word ends with its space.
CMidiTrackEvent* SyncLyric(CVerticalEventChunk& event, CMidiMeasure& measure)
{
    if (event.CountLyrics() == 0)
        return nullptr;
    const CLyricSyllable syllable = event.GetLyric(0);
    if (syllable.IsEmpty())
        return nullptr;
    std::string text = syllable.GetText();
    const char separator = syllable.GetSeparator();
    if (text == "_")
        text.clear();
    else if (separator != CLyricSyllable::kHyphen && separator != CLyricSyllable::kExtender && separator != '\0')
        text += separator;
    CMidiTrackEvent* placed =
        PlaceAt(measure, std::make_unique<CMidiLyricText>(measure.GetMidi().NewId(), text), event.GetTime());
    placed->Link(&event);
    return placed;
}

// Tempo changes of the staves stand in the conductor's measure, among the events of the song's own.
void ResyncSystem(CMidiSystem& system)
{
    if (CMidiMeasure* conductor = system.GetFirstMeasure()) {
        std::vector<CMidiTrackEvent*> twins;
        for (const auto& event : conductor->GetEvents()) {
            if (event->IsLinked())
                twins.push_back(event.get());
        }
        for (CMidiTrackEvent* event : twins)
            conductor->RemoveEvent(*event);
    }
    for (int track = 1; track < system.GetMeasureSlotCount(); ++track) {
        CMidiMeasure* measure = system.GetMeasureAt(track);
        CMeasure* scoreMeasure = measure ? measure->GetScoreMeasure() : nullptr;
        if (!scoreMeasure)
            continue;
        measure->UnlinkEvents();
        measure->ClearEvents();
        SyncMeasureToMidi(*scoreMeasure, *measure);
    }
}

std::vector<CStemChunk*> ListStems(const CMeasure& measure)
{
    std::vector<CStemChunk*> stems;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        for (CStemChunk* stem : event->GetStems())
            stems.push_back(stem);
    }
    return stems;
}

// Slurs, trills, dynamics changes, tempo lines and arpeggios act on notes of several bars or staves, once all of these
// have their twins.
void AttachSpannerGroups(const CMidiSystem& system)
{
    for (int track = 1; track < system.GetMeasureSlotCount(); ++track) {
        CMidiMeasure* measure = system.GetMeasureAt(track);
        const CMeasure* scoreMeasure = measure ? measure->GetScoreMeasure() : nullptr;
        if (!scoreMeasure)
            continue;
        for (const CStemChunk* stem : ListStems(*scoreMeasure)) {
            for (auto& group : CreateSpannerGroups(*stem))
                measure->KeepNoteGroup(std::move(group));
            for (const CNoteBaseChunk* note : stem->GetNotes()) {
                const auto* slide = dynamic_cast<const CGlissChunkData*>(note->GetLinkedObject(NoteLink::GlissandoOut));
                if (auto group = slide ? CreateGlissandoGroup(*slide) : nullptr)
                    measure->KeepNoteGroup(std::move(group));
            }
        }
        for (const CVerticalEventChunk* event : scoreMeasure->GetVerticalEvents()) {
            for (const CLongChunkData* spanner : event->GetTempoSpanners()) {
                const auto* line = dynamic_cast<const CAccelerandoChunkData*>(spanner);
                if (auto group = line ? CreateTempoLineGroup(*line, *event) : nullptr)
                    measure->KeepNoteGroup(std::move(group));
            }
            if (const CArpeggioChunk* arpeggio = event->GetArpeggio()) {
                if (auto group = CreateArpeggioGroup(*arpeggio))
                    measure->KeepNoteGroup(std::move(group));
            }
        }
    }
}

// The signs of a measure that act on notes of other bars too.
std::vector<const CLongChunkData*> ListSpanningSigns(const CMeasure& measure)
{
    constexpr KindTag kSpanning[] = {tag::kSlur, tag::kCrescendo, tag::kHairpin, tag::kTrill, tag::kTremolo};
    std::vector<const CLongChunkData*> signs;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        signs.insert(signs.end(), event->GetTempoSpanners().begin(), event->GetTempoSpanners().end());
        for (const CStemChunk* stem : event->GetStems()) {
            for (const CLongChunkData* spanner : stem->GetSpanners()) {
                if (std::ranges::find(kSpanning, spanner->GetTag()) != std::end(kSpanning))
                    signs.push_back(spanner);
            }
            for (const CNoteBaseChunk* note : stem->GetNotes()) {
                for (const NoteLink link : {NoteLink::GlissandoIn, NoteLink::GlissandoOut}) {
                    if (const CLongChunkData* slide = note->GetLinkedObject(link))
                        signs.push_back(slide);
                }
            }
        }
    }
    return signs;
}

// Adds the bars that the signs of the bars reach, until none is missing.
void AddSpannedSystems(std::vector<CMidiSystem*>& systems)
{
    for (std::size_t index = 0; index < systems.size(); ++index) {
        CMidiSystem& system = *systems[index];
        for (int track = 1; track < system.GetMeasureSlotCount(); ++track) {
            const CMidiMeasure* measure = system.GetMeasureAt(track);
            const CMeasure* scoreMeasure = measure ? measure->GetScoreMeasure() : nullptr;
            if (!scoreMeasure)
                continue;
            for (const CLongChunkData* sign : ListSpanningSigns(*scoreMeasure)) {
                const CScoreObject* first = sign->GetFirstMember();
                const CScoreObject* last = sign->GetLastMember();
                if (!first || !last || !first->GetMeasure() || !last->GetMeasure())
                    continue;
                const int firstBar = first->GetMeasure()->GetBarIndex();
                const int lastBar = last->GetMeasure()->GetBarIndex();
                for (int bar = std::min(firstBar, lastBar); bar <= std::max(firstBar, lastBar); ++bar) {
                    CMidiSystem* spanned = system.GetPart().GetSystemByIndex(bar);
                    if (spanned && std::ranges::find(systems, spanned) == systems.end())
                        systems.push_back(spanned);
                }
            }
        }
    }
}

void RelinkTies(const CMidiSystem& system)
{
    for (int track = 1; track < system.GetMeasureSlotCount(); ++track) {
        const CMidiMeasure* measure = system.GetMeasureAt(track);
        for (CMidiNote* note : measure ? measure->ListNotes() : std::vector<CMidiNote*>()) {
            // Only ties of the score are made again: a group's pieces keep their links to the notes they continue.
            auto* chunk = dynamic_cast<CNoteBaseChunk*>(note->GetScoreTwin());
            if (chunk && !note->IsGenerated() && (chunk->GetNextTiedNote() || chunk->GetPrevTiedNote()))
                SyncTies(*chunk, *note);
        }
    }
}

void SyncVerticalEvent(CVerticalEventChunk& event, CMidiMeasure& measure)
{
    for (CDurationChunk* member : event.GetMembers()) {
        for (CNoteBaseChunk* note : member->GetNotes())
            SyncNoteToMidi(*note, measure, nullptr);
        if (member->GetFermata() != MarkSide::None)
            measure.KeepNoteGroup(std::make_unique<CMidiFermata>(*member, measure));
        if (member->HoldsNotes() && AppSettings().Get(setting::kVelocityAsModulation))
            measure.KeepNoteGroup(std::make_unique<CMidiVelocityAsMod>(*member, measure));
        if (auto* stem = dynamic_cast<CStemChunk*>(member)) {
            for (auto& group : CreateArticulationGroups(*stem))
                measure.KeepNoteGroup(std::move(group));
        }
    }
    SyncLyric(event, measure);
}

} // namespace

bool MidiNotesMeet(int endTime, const CMidiMeasure* first, int startTime, const CMidiMeasure* second)
{
    if (!first || !second)
        return false;
    if (first == second)
        return endTime == startTime;
    return first->GetNext() == second && endTime >= first->GetLength() && startTime == 0;
}

CMidiNote* SyncNoteToMidi(CNoteBaseChunk& chunk, CMidiMeasure& measure, CMidiNote* note)
{
    const CDurationChunk* stem = chunk.GetStem();
    const CVerticalEventChunk* event = chunk.GetVerticalEvent();
    if (!stem || !event)
        return note;

    const int key = std::clamp(chunk.GetKey(), 0, kMidiKeyCount - 1);
    const int velocity = std::clamp(chunk.GetEffectiveVelocity(), 0, kMaxMidiValue);
    const int start = stem->GetTime();
    const TSpan played = ConvertSpan(measure, start, stem->GetLength(false));
    const int writtenStart = start - event->GetTimeCorrection();
    const TSpan written = ConvertSpan(measure, writtenStart, stem->GetLength(true));

    if (note) {
        note->SetKey(key);
        note->SetVelocities(velocity, velocity, false);
        note->SetReleaseVelocities(velocity, velocity, false);
        note->SetTimeAndDuration(played.start, played.length);
        note->SetTimes(played.start, written.start);
        note->SetDurations(played.length, written.length);
    } else {
        auto made = std::make_unique<CMidiNote>(measure.GetMidi().NewId(), key, velocity, played.start, played.length);
        made->SetOriginalTime(written.start);
        made->SetOriginalDuration(written.length);
        note = &measure.AddEvent(std::move(made));
    }
    TakeVoiceInstrument(measure, *note, chunk.GetVoice());
    note->Link(&chunk);
    note->SetNoteVoice(chunk.GetVoice());
    SyncTies(chunk, *note);
    return note;
}

CMidiTrackEvent* SyncChunkToMidi(CChunk& chunk, CMidiMeasure& measure)
{
    switch (chunk.GetTag()) {
    case tag::kVerticalEvent: SyncVerticalEvent(static_cast<CVerticalEventChunk&>(chunk), measure); return nullptr;
    case tag::kTempoMark:
    case tag::kTempoSymbol:
        if (auto* tempo = dynamic_cast<ITempoChange*>(&chunk))
            return SyncTempo(*tempo, chunk, measure);
        return nullptr;
    case tag::kChannelPressure:
    case tag::kKeyPressure:
    case tag::kPitchBend:
    case tag::kProgramChange:
    case tag::kMetaEvent:
    case tag::kSysEx:
        if (auto* midiChunk = dynamic_cast<CMidiChunk*>(&chunk))
            return SyncSingleEvent(*midiChunk, measure);
        return nullptr;
    default:
        if (auto* changes = dynamic_cast<IControlChange*>(&chunk))
            return SyncControlChanges(*changes, measure);
        return nullptr;
    }
}

void SyncSystemFromScore(const CSystem& bar, CMidiSystem& system)
{
    TMidiMeter meter;
    if (const CTimeSignatureChunk* time = bar.GetTimeSignature()) {
        meter.numerator = std::max(time->GetNumerator(), 1);
        meter.denominator = time->GetDenominator() < 1 ? meter.numerator : time->GetDenominator();
    }
    system.SetTimeSignature(meter);
    system.SetBarCount(std::max(bar.GetMultiRestCount(), 1));
    system.SetWrittenDuration(bar.GetPlaybackFlag() ? std::nullopt : std::optional(bar.GetWrittenLength()));
}

void SyncKeySignatureToMidi(const CMeasure& measure, CMidiMeasure& midiMeasure)
{
    const CKeySignatureChunk* key = measure.GetKeySignature();
    if (!key)
        return;
    const int count = key->GetCount();
    const int sharps = key->GetSign() == Accidental::Sharp ? count : key->GetSign() == Accidental::Flat ? -count : 0;
    midiMeasure.SetKeySignature({sharps, false});
}

void SyncMeasureToMidi(CMeasure& measure, CMidiMeasure& midiMeasure)
{
    midiMeasure.Link(&measure);
    if (const CSystem* bar = measure.GetSystem())
        SyncSystemFromScore(*bar, midiMeasure.GetSystem());
    SyncKeySignatureToMidi(measure, midiMeasure);
    midiMeasure.SetRepeatsPrevious(measure.RepeatsLast());
    for (const auto& chunk : measure.GetChunks())
        SyncChunkToMidi(*chunk, midiMeasure);
    midiMeasure.Invalidate(true);
}

bool SyncStaffToTrack(CStaff& staff, CMidiTrack& track)
{
    track.Link(&staff);
    CMidiPart& part = track.GetPart();
    for (const auto& measure : staff.GetMeasures()) {
        const CSystem* bar = measure->GetSystem();
        CMidiSystem* system = bar ? part.GetSystemByIndex(bar->GetIndex()) : nullptr;
        if (!system)
            return false;
        CMidiMeasure* midiMeasure = track.InsertMeasure(*system, MidiId(*measure));
        if (!midiMeasure)
            return false;
        midiMeasure->Link(measure.get());
    }
    // Every track covers every bar.
    for (CMidiSystem* system = part.GetFirstSystem(); system; system = system->GetNext()) {
        if (!system->GetMeasure(track))
            track.InsertMeasure(*system, part.GetMidi().NewId());
    }
    for (const auto& measure : staff.GetMeasures()) {
        if (auto* midiMeasure = dynamic_cast<CMidiMeasure*>(measure->GetMidiTwin()))
            SyncMeasureToMidi(*measure, *midiMeasure);
    }
    if (const CMidiMeasure* last = track.GetLastMeasure())
        track.SetEndOfTrack(last->GetSystem().GetEndTime());
    return true;
}

bool SyncPartToMidi(CPart& part, CMidiPart& midiPart)
{
    midiPart.Reset();
    midiPart.Link(&part);
    midiPart.SetName(part.GetName());
    const CSystemManager& grid = part.GetSystemManager();
    for (const auto& bar : grid.GetSystems()) {
        CMidiSystem& system = midiPart.InsertSystem(MidiId(*bar), bar->GetIndex(), true);
        system.Link(bar.get());
        SyncSystemFromScore(*bar, system);
    }
    for (CStaff* staff : grid.GetMainStaves()) {
        CMidiTrack& track = midiPart.AppendTrack(std::make_unique<CMidiTrack>(MidiId(*staff), midiPart));
        if (!SyncStaffToTrack(*staff, track))
            return false;
    }
    return true;
}

bool BuildMidiFromScore(CScore& score, CMidi& midi)
{
    midi.Link(&score);
    midi.RemoveAllParts();
    if (score.GetPartCount() == 0)
        return false;
    midi.EnsureTempo().SetBpm(score.GetDefaultQuarterTempo());
    for (int index = 0; index < score.GetPartCount(); ++index) {
        CPart& part = *score.GetPart(index);
        CMidiPart& midiPart = midi.InsertPart(index, std::make_unique<CMidiPart>(MidiId(part), midi));
        if (!SyncPartToMidi(part, midiPart)) {
            midi.RemoveAllParts();
            return false;
        }
        for (const auto& system : midiPart.GetSystems())
            AttachSpannerGroups(*system);
    }
    midi.EnsureTempo();
    midi.SyncPending(true);
    return true;
}

void CMidiScoreFollower::Rebuild(CScore& score)
{
    m_velocityAsModulation = AppSettings().Get(setting::kVelocityAsModulation);
    if (CScoreDocument* document = m_midi.GetDocument())
        UpdatePlayingStyles(m_midi, document->GetProperties());
    // A document opened from a MIDI file has no score of its own, and its song stays as it was read.
    if (score.GetPartCount() == 0 && (m_midi.GetPartCount() == 0 || !m_midi.GetPart(0)->GetScorePart()))
        return;
    BuildMidiFromScore(score, m_midi);
}

void CMidiScoreFollower::OnScoreReplaced(CScore& score)
{
    Rebuild(score);
}

void CMidiScoreFollower::OnSoundChanged(const TSoundChanges& changes)
{
    // Whether velocity goes out as modulation is an application setting, which no edit of the score reports.
    if (m_velocityAsModulation != AppSettings().Get(setting::kVelocityAsModulation)) {
        if (CScoreDocument* document = m_midi.GetDocument())
            Rebuild(document->GetScore());
        return;
    }
    CScoreDocument* document = m_midi.GetDocument();
    if (!document)
        return;
    CScore* score = &document->GetScore();
    // A change of the styles plays every bar anew.
    if (UpdatePlayingStyles(m_midi, document->GetProperties()) && changes.measures.empty())
        return;
    std::vector<CMidiMeasure*> twins;
    bool complete = !changes.structure;
    for (CMeasure* measure : changes.measures) {
        auto* twin = dynamic_cast<CMidiMeasure*>(measure->GetMidiTwin());
        if (!twin && !measure->IsOnOssiaStaff())
            complete = false;
        else if (twin)
            twins.push_back(twin);
    }
    if (!complete) {
        Rebuild(*score);
        return;
    }

    // The timing of a bar is worked out across its staves, so the whole bar is built again; then the bars beside it,
    // whose notes may be tied to its notes.
    std::vector<CMidiSystem*> systems;
    for (CMidiMeasure* twin : twins) {
        if (std::ranges::find(systems, &twin->GetSystem()) == systems.end())
            systems.push_back(&twin->GetSystem());
    }
    AddSpannedSystems(systems);
    for (CMidiSystem* system : systems)
        ResyncSystem(*system);
    for (const CMidiSystem* system : systems)
        AttachSpannerGroups(*system);
    for (CMidiSystem* system : systems) {
        for (CMidiSystem* neighbour : {system->GetPrev(), system->GetNext()}) {
            if (!neighbour || std::ranges::find(systems, neighbour) != systems.end())
                continue;
            RelinkTies(*neighbour);
            // A note of the bar before may go on into the rebuilt one, as a piece that its group must make again.
            if (neighbour == system->GetPrev()) {
                for (int track = 1; track < neighbour->GetMeasureSlotCount(); ++track) {
                    if (CMidiMeasure* measure = neighbour->GetMeasureAt(track))
                        measure->Invalidate(false);
                }
            }
        }
    }
    m_midi.SyncPending(true);
}

} // namespace notavio
