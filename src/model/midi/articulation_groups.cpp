#include "model/midi/articulation_groups.h"

#include <cmath>
#include <limits>

#include "model/midi/channel_events.h"
#include "model/midi/meta_events.h"
#include "model/midi/midi.h"
#include "model/midi/midi_measure.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_system.h"
#include "model/midi/midi_track.h"
#include "model/midi/score_sync.h"
#include "model/score/measure.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/pitch_spelling.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/gliss_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "model/symbols/spanners/tremolo_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"

namespace notavio {

namespace {

std::vector<CMidiNote*> MembersIn(const CMidiNoteGroup& group, const CMidiMeasure& measure)
{
    std::vector<CMidiNote*> notes;
    for (CMidiNote* note : group.GetNotes()) {
        if (note->GetMeasure() == &measure)
            notes.push_back(note);
    }
    return notes;
}

// Of several ornaments on a note only the first one plays, and none after a playing style.
bool MayAct(const CMidiNoteGroup& group, const CMidiNote& note)
{
    const auto isOrnament = [](MidiGroupKind kind) {
        return kind >= MidiGroupKind::Glissando && kind <= MidiGroupKind::Styles;
    };
    if (!isOrnament(group.GetKind()))
        return true;
    for (const CMidiNoteGroup* earlier : note.GetGroups()) {
        if (earlier == &group)
            return true;
        if (earlier->GetKind() >= MidiGroupKind::Swing ||
            (group.GetKind() != MidiGroupKind::Glissando && isOrnament(earlier->GetKind())))
            return false;
    }
    return false;
}

// The key a step above or below the note, with the ornament's accidental or else that of the key signature.
int NeighbourKey(const CNoteChunk& note, int direction, Accidental accidental)
{
    const TWrittenPitch written = note.GetWrittenPitch();
    TWrittenPitch neighbour{written.pitchStep + direction, 0};
    if (accidental != Accidental::None) {
        neighbour.alteration = AlterationOf(accidental);
    } else if (const CMeasure* measure = note.GetMeasure(); measure && measure->GetKeySignature()) {
        neighbour.alteration = measure->GetKeySignature()->GetAlteration(neighbour.GetLetter());
    }
    return ClampMidiValue(note.GetKey() + neighbour.GetKey() - written.GetKey());
}

} // namespace

CMidiLengtheningGroup::~CMidiLengtheningGroup()
{
    DeleteCreatedNotes();
}

void CMidiLengtheningGroup::DeleteCreatedNotes(const CMidiMeasure* source)
{
    m_deleting = true;
    std::vector<TCreated> kept;
    for (const TCreated& created : std::exchange(m_created, {})) {
        if (source && created.source != source)
            kept.push_back(created);
        // A track that goes as a whole lets its events forget their measures first, and destroys them itself.
        else if (!created.note->DetachFromMeasure())
            created.note->SetCreator(nullptr);
    }
    m_created = std::move(kept);
    m_deleting = false;
}

void CMidiArticulationGroup::SetChunk(CStemChunk* chunk)
{
    m_chunk = chunk;
    RemoveAllNotes();
    if (!chunk)
        return;
    for (CNoteBaseChunk* note : chunk->GetNotes()) {
        if (auto* twin = dynamic_cast<CMidiNote*>(note->GetMidiTwin()))
            twin->AddGroup(*this);
    }
}

std::vector<CMidiMeasure*> CMidiArticulationGroup::GetMeasures() const
{
    const std::vector<CMidiNote*>& notes = GetNotes();
    if (notes.empty() || !notes.front()->GetMeasure())
        return {};
    return {notes.front()->GetMeasure()};
}

void CMidiLengtheningGroup::ForgetCreatedEvent(CMidiTrackEvent& event)
{
    if (!m_deleting)
        std::erase_if(m_created, [&](const TCreated& created) { return created.note == &event; });
}

void CMidiLengtheningGroup::SetNoteLength(CMidiNote& note, int length)
{
    CMidiNote* piece = &note;
    for (CMidiMeasure* next = piece->GetMeasure()->GetNext(); next; next = next->GetNext()) {
        const int room = piece->GetMeasure()->GetLength() - piece->GetTime();
        if (length <= room)
            break;
        piece->SetDuration(room);
        length -= room;
        auto continued = std::make_unique<CMidiNote>(piece->GetMidi()->NewId(), *piece);
        continued->SetInstrument(piece->GetInstrument());
        continued->SetTimes(0, 0);
        continued->SetDurations(0, 0);
        continued->SetCreator(this);
        CMidiNote& added = next->AddEvent(std::move(continued));
        m_created.push_back({&added, note.GetMeasure()});
        piece->SetNextTie(&added);
        piece = &added;
    }
    piece->SetDuration(std::min(length, piece->GetMeasure()->GetLength() - piece->GetTime()));
}

CMidiNote& CMidiLengtheningGroup::AddPiece(CMidiNote& previous, int key, int time, int length, CMidiMeasure* measure)
{
    measure = measure ? measure : previous.GetMeasure();
    auto piece = std::make_unique<CMidiNote>(previous.GetMidi()->NewId(), previous);
    piece->SetInstrument(previous.GetInstrument());
    piece->SetKey(key);
    piece->SetTimes(time, time);
    piece->SetDurations(length, length);
    piece->SetCreator(this);
    CMidiNote& added = measure->AddEvent(std::move(piece));
    m_created.push_back({&added, previous.GetMeasure()});
    previous.SetNextPiece(&added);
    return added;
}

void CMidiOrnament::Apply(CMidiMeasure& measure)
{
    DeleteCreatedNotes(&measure);
    const CStemChunk* stem = GetChunk();
    const CNoteChunk* last = stem ? stem->GetLastNote() : nullptr;
    auto* note = last ? dynamic_cast<CMidiNote*>(last->GetMidiTwin()) : nullptr;
    if (!note || note->GetMeasure() != &measure || !note->IsInGroup(*this) || !MayAct(*this, *note))
        return;
    const CStemArticulations& marks = stem->GetArticulations();
    const int start = note->GetTime();
    const int duration = note->GetDuration();
    const int key = note->GetKey();
    CMidiNote* const following = note->GetNextTie();

    CMidiNote* piece = note;
    if (GetKind() == MidiGroupKind::Mordent || GetKind() == MidiGroupKind::InvertedMordent) {
        const int length = duration / 8;
        if (length <= 0)
            return;
        const bool upper = GetKind() == MidiGroupKind::InvertedMordent;
        const int neighbour =
            upper ? NeighbourKey(*last, 1, marks.upperAccidental) : NeighbourKey(*last, -1, marks.lowerAccidental);
        note->SetDuration(length);
        piece = &AddPiece(*note, neighbour, start + length, length);
        piece = &AddPiece(*piece, key, start + 2 * length, duration - 2 * length);
    } else if (GetKind() == MidiGroupKind::Turn) {
        const int length = duration / 5;
        if (length <= 0)
            return;
        const int keys[] = {NeighbourKey(*last, -1, marks.lowerAccidental), key,
                            NeighbourKey(*last, 1, marks.upperAccidental), key};
        note->SetDuration(length);
        for (int k = 1; k <= 4; ++k)
            piece = &AddPiece(*piece, keys[k - 1], start + k * length, length);
    } else {
        const double period = static_cast<double>(measure.GetMidi().GetDivision()) / (1 << marks.tremoloStrokes);
        const int length = static_cast<int>(std::floor(period - period / 3 + 0.5));
        if (period <= 0 || duration <= period || length <= 0)
            return;
        note->SetDuration(length);
        for (int k = 1; start + k * period <= start + duration - period; ++k)
            piece = &AddPiece(*piece, key, static_cast<int>(std::floor(start + k * period + 0.5)), length);
    }
    if (following && piece != note) {
        note->SetNextTie(nullptr);
        piece->SetNextTie(following);
    }
}

void CMidiAccent::Apply(CMidiMeasure& measure)
{
    const CStemChunk* stem = GetChunk();
    if (!stem)
        return;
    int percent = kSuddenAccentPercent;
    if (GetKind() == MidiGroupKind::StrongAccent || GetKind() == MidiGroupKind::Accent) {
        const TPlaybackAmount amount = stem->GetArticulations().accentExtraVelocity;
        if (amount.switchedOff)
            return;
        percent = amount.amount;
    }
    for (CMidiNote* note : MembersIn(*this, measure)) {
        const auto* chunk = dynamic_cast<const CNoteBaseChunk*>(note->GetScoreTwin());
        const int velocity = chunk ? chunk->GetEffectiveVelocity() : note->GetVelocity();
        note->SetVelocity(ClampMidiValue(velocity + percent * velocity / 100), true);
    }
}

void CMidiStaccatoTenuto::Apply(CMidiMeasure& measure)
{
    const CStemChunk* stem = GetChunk();
    if (!stem)
        return;
    const bool isStaccato = GetKind() == MidiGroupKind::Staccato;
    const TPlaybackAmount amount =
        isStaccato ? stem->GetArticulations().staccatoLength : stem->GetArticulations().tenutoExtraLength;
    DeleteCreatedNotes(&measure);
    if (amount.switchedOff)
        return;
    for (CMidiNote* note : MembersIn(*this, measure)) {
        if (note->GetNextTie())
            continue;
        const int duration = note->GetDuration();
        int length =
            std::max(isStaccato ? duration * amount.amount / 100 : duration + amount.amount * duration / 100, 1);
        if (!measure.GetNext())
            length = std::min(length, std::max(measure.GetLength() - note->GetTime(), 0));
        SetNoteLength(*note, length);
    }
}

void CMidiCrescendo::Apply(CMidiMeasure& measure)
{
    const TBeginEnd velocities = m_data.GetVelocities();
    if (velocities.begin == velocities.end || GetNotes().empty())
        return;
    const int first = GetNotes().front()->GetAbsTime();
    const int span = GetNotes().back()->GetAbsTime() - first;
    for (CMidiNote* note : MembersIn(*this, measure)) {
        const int velocity = span <= 0
                                 ? velocities.begin
                                 : velocities.begin + static_cast<int>(std::int64_t{note->GetAbsTime() - first} *
                                                                       (velocities.end - velocities.begin) / span);
        note->SetVelocity(ClampMidiValue(velocity), true);
    }
}

void CMidiSlur::Apply(CMidiMeasure& measure)
{
    DeleteCreatedNotes(&measure);
    int limit = 0;
    for (const CMidiNote* note : GetNotes())
        limit = std::max(limit, note->GetAbsTime() + note->GetTiedDuration());
    for (CMidiNote* note : MembersIn(*this, measure)) {
        if (note->GetNextTie())
            continue;
        const int start = note->GetAbsTime();
        const int duration = note->GetDuration();
        int length = m_data.IsExtendOff() ? duration : duration + duration * m_data.GetExtendValue() / 100;
        length = std::min(length, limit - start);
        if (length > 0)
            SetNoteLength(*note, length);
    }
    SortNotes();
}

CMidiVelocityAsMod::CMidiVelocityAsMod(const CDurationChunk& chunk, CMidiMeasure& measure)
    : CMidiNoteGroup(MidiGroupKind::VelocityAsModulation), m_chunk(chunk), m_measure(measure)
{
    measure.AddNoteGroup(*this);
}

CMidiVelocityAsMod::~CMidiVelocityAsMod()
{
    DeleteEvent();
}

void CMidiVelocityAsMod::DeleteEvent()
{
    // A track that goes as a whole destroys its events itself.
    if (CMidiTrackEvent* event = std::exchange(m_event, nullptr); event && !event->DetachFromMeasure())
        event->SetCreator(nullptr);
}

void CMidiVelocityAsMod::ForgetCreatedEvent(CMidiTrackEvent& event)
{
    if (m_event == &event)
        m_event = nullptr;
}

void CMidiVelocityAsMod::Apply(CMidiMeasure& measure)
{
    if (&measure != &m_measure)
        return;
    DeleteEvent();
    std::vector<const CMidiNote*> notes;
    for (const CNoteBaseChunk* note : m_chunk.GetNotes()) {
        const auto* twin = dynamic_cast<const CMidiNote*>(note->GetMidiTwin());
        if (twin && twin->GetMeasure() == &measure)
            notes.push_back(twin);
    }
    if (notes.empty())
        return;
    int sum = 0;
    for (const CMidiNote* note : notes)
        sum += note->GetVelocity();
    const int mean = sum / static_cast<int>(notes.size());
    const int start = std::min(measure.ScoreDurationToTicks(m_chunk.GetTime()), measure.GetLength());
    auto event = std::make_unique<CMidiControlEvent>(measure.GetMidi().NewId(), kModulationController);
    // From the 7 bits of a velocity to the 14 of the wheel.
    event->SetValue(mean * kLargestWheelValue / kMidiValueCount);
    event->SetInstrument(notes.front()->GetInstrument());
    event->SetTimes(start, start);
    event->SetCreator(this);
    m_event = &measure.AddEvent(std::move(event));
}

CMidiFermata::CMidiFermata(const CDurationChunk& chunk, CMidiMeasure& measure)
    : CMidiNoteGroup(MidiGroupKind::Fermata), m_chunk(chunk), m_measure(measure)
{
    measure.AddNoteGroup(*this);
}

CMidiFermata::~CMidiFermata()
{
    DeleteTempos();
}

void CMidiFermata::DeleteTempos()
{
    for (CMidiTempo** own : {&m_slowDown, &m_restore}) {
        // A track that goes as a whole destroys its events itself.
        if (CMidiTempo* tempo = std::exchange(*own, nullptr); tempo && !tempo->DetachFromMeasure())
            tempo->SetCreator(nullptr);
    }
}

void CMidiFermata::ForgetCreatedEvent(CMidiTrackEvent& event)
{
    for (CMidiTempo** own : {&m_slowDown, &m_restore}) {
        if (*own == &event)
            *own = nullptr;
    }
}

void CMidiFermata::Place(CMidiTempo*& own, int time, int microseconds)
{
    CMidiTrack& conductor = *m_measure.GetTrack().GetPart().GetFirstTrack();
    CMidiMeasure* measure = conductor.FindMeasureAt(time);
    if (!measure)
        return;
    const int at = time - measure->GetStart();
    for (const auto& event : measure->GetEvents()) {
        if (event->Is(CMidiTempo::kKind) && event->GetTime() == at && event->IsGenerated())
            return;
    }
    auto tempo = std::make_unique<CMidiTempo>(m_measure.GetMidi().NewId(), microseconds);
    tempo->SetTimes(at, at);
    tempo->SetCreator(this);
    own = &measure->AddEvent(std::move(tempo));
}

bool CMidiFermata::GetSpan(int& start, int& end) const
{
    const int percent = m_chunk.GetFermataPercent();
    if (m_chunk.GetFermata() == MarkSide::None || percent <= 0 || percent > kMaxMidiValue)
        return false;
    const int begin = m_measure.ScoreDurationToTicks(m_chunk.GetTime());
    const int finish =
        std::min(m_measure.ScoreDurationToTicks(m_chunk.GetTime() + m_chunk.GetLength(false)), m_measure.GetLength());
    if (finish <= begin)
        return false;
    start = m_measure.GetStart() + begin;
    end = m_measure.GetStart() + finish;
    return true;
}

int CMidiFermata::TempoInForce(int time) const
{
    // What other fermatas have put in stays out, so that the result does not hang on which of them played first.
    const CMidiTrack* conductor = m_measure.GetTrack().GetPart().GetFirstTrack();
    const CMidiTrackEvent* event = conductor ? conductor->FindEventBefore(time + 1, CMidiTempo::kKind) : nullptr;
    while (event && dynamic_cast<const CMidiFermata*>(event->GetCreator()))
        event = conductor->FindPrevEvent(event, CMidiTempo::kKind);
    const CMidiTempo* tempo = event ? static_cast<const CMidiTempo*>(event) : m_measure.GetMidi().GetDefaultTempo();
    return tempo ? tempo->GetTempo() : CMidiTempo::kDefaultTempo;
}

int CMidiFermata::GetSlowBpm(int start) const
{
    const int bpm = ConvertTempoBpm(TempoInForce(start));
    return std::max((bpm * m_chunk.GetFermataPercent() + 50) / 100, 1);
}

void CMidiFermata::Apply(CMidiMeasure& measure)
{
    if (&measure != &m_measure)
        return;
    DeleteTempos();
    int first = 0;
    int last = 0;
    if (!GetSpan(first, last))
        return;
    const int slowBpm = GetSlowBpm(first);
    int restore = TempoInForce(last);
    const int restoreBpm = ConvertTempoBpm(restore);

    // Where another fermata of the bar is still held at this one's end, the tempo goes back to its slower one, and
    // of several to that of the one that ends last.
    const CMidiSystem& system = measure.GetSystem();
    // One that starts right at the end sets the tempo there itself.
    int latest = last;
    bool followed = false;
    for (int track = 0; track < system.GetMeasureSlotCount(); ++track) {
        const CMidiMeasure* other = system.GetMeasureAt(track);
        for (const CMidiNoteGroup* group : other ? other->GetNoteGroups() : std::vector<CMidiNoteGroup*>()) {
            const auto* fermata = dynamic_cast<const CMidiFermata*>(group);
            int start = 0;
            int end = 0;
            if (!fermata || fermata == this || !fermata->GetSpan(start, end))
                continue;
            followed = followed || start == last;
            if (start >= last || end <= latest)
                continue;
            const int held = fermata->GetSlowBpm(start);
            if (held < restoreBpm) {
                latest = end;
                restore = ConvertTempoBpm(held);
            }
        }
    }
    Place(m_slowDown, first, ConvertTempoBpm(slowBpm));
    if (!followed)
        Place(m_restore, last, restore);
}

void CMidiArpeggio::InvalidateMeasure(CMidiMeasure&)
{
    InvalidateMeasures();
}

void CMidiArpeggio::Apply(CMidiMeasure& measure)
{
    const std::vector<CMidiMeasure*> measures = GetMeasures();
    if (measures.empty() || measures.front() != &measure)
        return;
    std::vector<CMidiNote*> notes = GetNotes();
    const int start = notes.front()->GetAbsTime();
    int end = std::numeric_limits<int>::max();
    for (const CMidiNote* note : notes) {
        if (note->GetAbsTime() != start)
            return;
        end = std::min(end, start + note->GetDuration());
    }
    if (start >= end)
        return;
    const int spread = (end - start) * m_chunk.GetSpread() / kSpreadUnits;
    const bool downwards = m_chunk.GetDirection() == ArpeggioDirection::Down;
    std::ranges::stable_sort(notes, [downwards](const CMidiNote* first, const CMidiNote* second) {
        return downwards ? first->GetKey() > second->GetKey() : first->GetKey() < second->GetKey();
    });
    if (spread < 1 || notes.front()->GetKey() == notes.back()->GetKey())
        return;
    std::vector<int> keys;
    for (const CMidiNote* note : notes) {
        if (std::ranges::find(keys, note->GetKey()) == keys.end())
            keys.push_back(note->GetKey());
    }
    const double step = static_cast<double>(spread) / static_cast<double>(keys.size());
    double position = start;
    for (std::size_t index = 0; index < notes.size(); ++index) {
        CMidiNote& note = *notes[index];
        if (index > 0 && note.GetKey() != notes[index - 1]->GetKey())
            position += step;
        if (note.GetPrevTie())
            continue;
        const int delay = static_cast<int>(std::floor(position + 0.5)) - start;
        const int length = note.GetDuration() - delay;
        if (length > 0) {
            note.SetTimes(note.GetTime() + delay, note.GetOriginalTime());
            note.SetDurations(length, note.GetOriginalDuration());
        }
    }
    SortNotes();
}

CMidiAccelerando::~CMidiAccelerando()
{
    DeleteTempos();
}

void CMidiAccelerando::DeleteTempos()
{
    m_deleting = true;
    for (CMidiTempo* tempo : std::exchange(m_tempos, {})) {
        if (!tempo->DetachFromMeasure())
            tempo->SetCreator(nullptr);
    }
    m_deleting = false;
}

void CMidiAccelerando::ForgetCreatedEvent(CMidiTrackEvent& event)
{
    if (!m_deleting)
        std::erase(m_tempos, &event);
}

void CMidiAccelerando::InvalidateMeasure(CMidiMeasure&)
{
    InvalidateMeasures();
}

void CMidiAccelerando::Apply(CMidiMeasure& measure)
{
    const std::vector<CMidiMeasure*> measures = GetMeasures();
    if (measures.empty() || measures.front() != &measure)
        return;
    DeleteTempos();
    const CVerticalEventChunk* last = m_data.GetLastMemberEvent();
    const CMidiNote* lastNote = GetNotes().back();
    const int start = GetNotes().front()->GetAbsTime();
    const int end = lastNote->GetAbsTime() - lastNote->GetTime() +
                    lastNote->GetMeasure()->ScoreDurationToTicks(last->GetTime() + last->GetMaxLength(false));
    const int span = end - start;
    if (span <= 0)
        return;

    CMidi& midi = measure.GetMidi();
    const CMidiTempo* base = midi.FindTempoAt(start + 1);
    base = base ? base : midi.GetDefaultTempo();
    const int saved = base ? base->GetTempo() : CMidiTempo::kDefaultTempo;
    const int bpm = ConvertTempoBpm(saved);
    const TBeginEnd percent = m_data.GetValues();
    const int startBpm = percent.begin * bpm / 100;
    const int delta = percent.end * bpm / 100 - startBpm;
    const int step = span / 10;
    if (step <= 0 || delta == 0)
        return;

    CMidiTrack& conductor = *measure.GetTrack().GetPart().GetFirstTrack();
    for (int time = start + step; time <= end; time += step) {
        CMidiMeasure* home = conductor.FindMeasureAt(time);
        if (!home)
            break;
        const int tempoBpm =
            std::max(startBpm + static_cast<int>(std::int64_t{time - start} * delta / (span - step)), 1);
        auto tempo = std::make_unique<CMidiTempo>(midi.NewId(), ConvertTempoBpm(tempoBpm));
        tempo->SetTimes(time - home->GetStart(), time - home->GetStart());
        tempo->SetCreator(this);
        m_tempos.push_back(&home->AddEvent(std::move(tempo)));
    }
    if (!m_tempos.empty())
        m_tempos.back()->SetTempo(saved);
}

std::unique_ptr<CMidiNoteGroup> CreateTempoLineGroup(const CAccelerandoChunkData& data,
                                                     const CVerticalEventChunk& event)
{
    if (data.GetFirstMemberEvent() != &event || !data.GetLastMemberEvent())
        return nullptr;
    auto group = std::make_unique<CMidiAccelerando>(data);
    for (const CVerticalEventChunk* member : data.GetMembers()) {
        for (const CNoteBaseChunk* note : member->GetNotes()) {
            if (auto* twin = dynamic_cast<CMidiNote*>(note->GetMidiTwin()))
                twin->AddGroup(*group);
        }
    }
    if (group->GetNotes().empty())
        return nullptr;
    return group;
}

std::unique_ptr<CMidiNoteGroup> CreateArpeggioGroup(const CArpeggioChunk& arpeggio)
{
    if (arpeggio.GetUpperPartner())
        return nullptr;
    auto group = std::make_unique<CMidiArpeggio>(arpeggio);
    for (const CArpeggioChunk* link : arpeggio.GetChain()) {
        for (const CNoteChunk* note : link->GetCoveredNotes()) {
            if (auto* twin = dynamic_cast<CMidiNote*>(note->GetMidiTwin()))
                twin->AddGroup(*group);
        }
    }
    return group;
}

void CMidiTrill::Apply(CMidiMeasure& measure)
{
    DeleteCreatedNotes(&measure);
    const int division = measure.GetMidi().GetDivision();
    for (CMidiNote* note : MembersIn(*this, measure)) {
        const auto* chunk = dynamic_cast<const CNoteChunk*>(note->GetScoreTwin());
        if (!chunk || !MayAct(*this, *note))
            continue;
        const int duration = std::max(note->GetDuration(), 1);
        const int pairs = static_cast<int>(std::ceil(m_data.GetValue() * duration / double(division) * 0.5));
        const int length = pairs > 0 ? duration / (2 * pairs) : 0;
        if (length < 1 || length >= duration)
            continue;
        const int start = note->GetTime();
        const int key = note->GetKey();
        const int upper = NeighbourKey(*chunk, 1, m_data.GetAccidental());
        CMidiNote* const following = note->GetNextTie();
        note->SetDuration(length);
        CMidiNote* piece = note;
        for (int k = 1; start + (k + 1) * length <= start + duration; ++k)
            piece = &AddPiece(*piece, k % 2 == 1 ? upper : key, start + k * length, length);
        if (piece->GetTime() + piece->GetDuration() != start + duration)
            piece->SetDuration(start + duration - piece->GetTime());
        // The tie goes on from the last piece, when that has the key that is held.
        if (following && piece != note) {
            note->SetNextTie(nullptr);
            if (piece->GetKey() == following->GetKey() &&
                MidiNotesMeet(piece->GetTime() + piece->GetDuration(), piece->GetMeasure(), following->GetTime(),
                              following->GetMeasure()))
                piece->SetNextTie(following);
        }
    }
}

void CMidiGlissando::InvalidateMeasure(CMidiMeasure&)
{
    InvalidateMeasures();
}

void CMidiGlissando::Apply(CMidiMeasure& measure)
{
    const auto twinOf = [](const CNoteChunk* note) {
        return note ? dynamic_cast<CMidiNote*>(note->GetMidiTwin()) : nullptr;
    };
    CMidiNote* first = twinOf(m_data.GetStartNote());
    CMidiNote* second = twinOf(m_data.GetEndNote());
    if (!first || !second || first->GetMeasure() != &measure)
        return;
    DeleteCreatedNotes(&measure);
    const int start = first->GetAbsTime();
    const int end = second->GetAbsTime() + second->GetDuration();
    const int distance = std::abs(second->GetKey() - first->GetKey());
    if (first->GetNextTie() || second->GetPrevTie() || !MayAct(*this, *first) || !MayAct(*this, *second) ||
        distance <= 1 || end <= start)
        return;

    const int count = distance + 1;
    const int direction = second->GetKey() > first->GetKey() ? 1 : -1;
    const double step = static_cast<double>(end - start) / count;
    const double velocityStep = static_cast<double>(second->GetVelocity() - first->GetVelocity()) / count;
    CMidiTrack& track = measure.GetTrack();
    const int firstLength = static_cast<int>(std::ceil(step));
    first->SetDuration(std::min(firstLength, measure.GetLength() - first->GetTime()));
    int boundary = start + firstLength;
    double position = boundary + step;
    double velocity = first->GetVelocity();
    CMidiNote* piece = first;
    for (int key = first->GetKey() + direction; key != second->GetKey(); key += direction) {
        const int next = static_cast<int>(std::floor(position + 0.5));
        CMidiMeasure* home = next != boundary ? track.FindMeasureAt(boundary) : nullptr;
        if (home) {
            const int length = std::min(next - boundary, home->GetStart() + home->GetLength() - boundary);
            piece = &AddPiece(*piece, key, boundary - home->GetStart(), length, home);
            piece->SetVelocity(ClampMidiValue(static_cast<int>(std::floor(velocity + 0.5))), true);
            boundary = next;
        }
        position += step;
        velocity += velocityStep;
    }
    // The second note keeps its end, and starts where the slide reaches it.
    CMidiMeasure& last = *second->GetMeasure();
    const int at = std::clamp(boundary - last.GetStart(), 0, second->GetTime() + second->GetDuration());
    const int secondEnd = second->GetTime() + second->GetDuration();
    second->SetTimes(at, second->GetOriginalTime());
    second->SetDurations(secondEnd - at, second->GetOriginalDuration());
    piece->SetNextPiece(second);
}

void CMidiAltTremolo::InvalidateMeasure(CMidiMeasure&)
{
    InvalidateMeasures();
}

void CMidiAltTremolo::Apply(CMidiMeasure& measure)
{
    const std::vector<CMidiNote*>& notes = GetNotes();
    CMidiNote* first = notes.size() == 2 ? notes[0] : nullptr;
    CMidiNote* second = notes.size() == 2 ? notes[1] : nullptr;
    const bool playable = first && second && !first->GetNextTie() && !second->GetPrevTie() &&
                          MidiNotesMeet(first->GetTime() + first->GetDuration(), first->GetMeasure(), second->GetTime(),
                                        second->GetMeasure());
    if (!playable) {
        DeleteCreatedNotes();
        return;
    }
    if (first->GetMeasure() != &measure)
        return;
    DeleteCreatedNotes(&measure);

    const double period = static_cast<double>(measure.GetMidi().GetDivision()) / (1 << m_data.GetBarCount());
    const int length = static_cast<int>(std::floor(period - period / 3 + 0.5));
    if (period <= 0 || length <= 0)
        return;
    const int start = first->GetAbsTime();
    const double last = start + first->GetDuration() + second->GetDuration() - period;
    CMidiTrack& track = measure.GetTrack();
    CMidiNote* const following = second->GetNextTie();
    first->SetDuration(length);
    CMidiNote* piece = first;
    double position = start + period;
    for (int k = 2; position < last; ++k, position += period) {
        const int at = static_cast<int>(std::floor(position + 0.5));
        CMidiMeasure* home = track.FindMeasureAt(at);
        if (!home)
            break;
        const CMidiNote& source = k % 2 == 0 ? *second : *first;
        piece = &AddPiece(*piece, source.GetKey(), at - home->GetStart(), length, home);
        piece->SetVelocity(source.GetVelocity(), false);
    }
    // The second chord ends the alternation, and its tie goes on from there.
    CMidiMeasure& home = *second->GetMeasure();
    const int at = static_cast<int>(std::floor(position + 0.5)) - home.GetStart();
    if (at >= 0 && at < home.GetLength()) {
        second->SetNextTie(nullptr);
        second->SetTimes(at, second->GetOriginalTime());
        second->SetDurations(std::min(length, home.GetLength() - at), second->GetOriginalDuration());
        if (following &&
            MidiNotesMeet(at + second->GetDuration(), &home, following->GetTime(), following->GetMeasure()))
            second->SetNextTie(following);
    }
    piece->SetNextPiece(second);
}

std::unique_ptr<CMidiNoteGroup> CreateGlissandoGroup(const CGlissChunkData& data)
{
    auto group = std::make_unique<CMidiGlissando>(data);
    for (const CNoteChunk* note : {data.GetStartNote(), data.GetEndNote()}) {
        if (auto* twin = note ? dynamic_cast<CMidiNote*>(note->GetMidiTwin()) : nullptr)
            twin->AddGroup(*group);
    }
    if (group->GetNotes().size() != 2)
        return nullptr;
    return group;
}

std::vector<std::unique_ptr<CMidiNoteGroup>> CreateSpannerGroups(const CStemChunk& stem)
{
    std::vector<std::unique_ptr<CMidiNoteGroup>> groups;
    for (CLongChunkData* spanner : stem.GetSpanners()) {
        std::unique_ptr<CMidiNoteGroup> group;
        std::vector<CDurationChunk*> members;
        if (auto* slur = dynamic_cast<CSlurChunkData*>(spanner); slur && slur->GetFirstMember() == &stem) {
            group = std::make_unique<CMidiSlur>(*slur);
            members = slur->GetMembers();
        } else if (auto* dynamics = dynamic_cast<CDynamicsChunkData*>(spanner);
                   dynamics && dynamics->GetFirstMember() == &stem) {
            group = std::make_unique<CMidiCrescendo>(*dynamics);
            members = dynamics->GetMembers();
        } else if (auto* trill = dynamic_cast<CTrillChunkData*>(spanner); trill && trill->GetFirstMember() == &stem) {
            group = std::make_unique<CMidiTrill>(*trill);
            members = trill->GetMembers();
        } else if (auto* tremolo = dynamic_cast<CLongTremoloChunkData*>(spanner);
                   tremolo && tremolo->GetFirstStem() == &stem && tremolo->GetSecondStem()) {
            group = std::make_unique<CMidiAltTremolo>(*tremolo);
            members = {tremolo->GetFirstStem(), tremolo->GetSecondStem()};
        }
        if (!group)
            continue;
        for (const CDurationChunk* member : members) {
            for (const CNoteBaseChunk* note : member->GetNotes()) {
                if (auto* twin = dynamic_cast<CMidiNote*>(note->GetMidiTwin()))
                    twin->AddGroup(*group);
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::unique_ptr<CMidiNoteGroup>> CreateArticulationGroups(CStemChunk& stem)
{
    const CStemArticulations& marks = stem.GetArticulations();
    std::vector<std::unique_ptr<CMidiArticulationGroup>> groups;
    if (marks.suddenAccent == SuddenAccent::Sforzato)
        groups.push_back(std::make_unique<CMidiAccent>(MidiGroupKind::Sforzato));
    if (marks.suddenAccent == SuddenAccent::Sforzando)
        groups.push_back(std::make_unique<CMidiAccent>(MidiGroupKind::Sforzando));
    if (marks.softAccent != MarkSide::None)
        groups.push_back(std::make_unique<CMidiAccent>(MidiGroupKind::StrongAccent));
    if (marks.accent != MarkSide::None)
        groups.push_back(std::make_unique<CMidiAccent>(MidiGroupKind::Accent));
    if (marks.staccato != MarkSide::None)
        groups.push_back(std::make_unique<CMidiStaccatoTenuto>(true));
    if (marks.tenuto != MarkSide::None)
        groups.push_back(std::make_unique<CMidiStaccatoTenuto>(false));
    if (marks.invertedMordent != MarkSide::None)
        groups.push_back(std::make_unique<CMidiOrnament>(MidiGroupKind::InvertedMordent));
    if (marks.mordent != MarkSide::None)
        groups.push_back(std::make_unique<CMidiOrnament>(MidiGroupKind::Mordent));
    if (marks.tremoloStrokes > 0 && !stem.HasTremolo())
        groups.push_back(std::make_unique<CMidiOrnament>(MidiGroupKind::Tremolo));
    if (marks.turn != MarkSide::None)
        groups.push_back(std::make_unique<CMidiOrnament>(MidiGroupKind::Turn));

    std::vector<std::unique_ptr<CMidiNoteGroup>> made;
    for (auto& group : groups) {
        group->SetChunk(&stem);
        made.push_back(std::move(group));
    }
    return made;
}

} // namespace notavio
