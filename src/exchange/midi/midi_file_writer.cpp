#include "exchange/midi/midi_file_writer.h"

#include "base/files.h"
#include "exchange/midi/midi_timeline.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"
#include "model/midi/midi_note.h"
#include "model/midi/midi_part.h"
#include "model/midi/midi_track.h"
#include "model/midi/text_events.h"

#include <set>

namespace notavio {

namespace {

constexpr std::size_t kMaxTrackCount = 0xFFFF;

// Keeps the instruments on the channels of a single General MIDI port for its lifetime.
class CFileChannels {
public:
    explicit CFileChannels(CMidiInstrumentList& list)
    {
        for (const auto& instrument : list.GetInstruments())
            m_outputs.push_back({instrument.get(), instrument->GetPort(), instrument->GetChannel()});
        list.AllocateOn({TMidiPort{}});
    }
    CFileChannels(const CFileChannels&) = delete;
    ~CFileChannels()
    {
        for (const TOutput& output : m_outputs) {
            output.instrument->SetPort(output.port);
            output.instrument->SetChannel(output.channel);
        }
    }

private:
    struct TOutput {
        CMidiInstrument* instrument;
        int port;
        int channel;
    };

    std::vector<TOutput> m_outputs;
};

struct TFileTrack {
    TMidiTimeline timeline;
    std::string addedName; // Where the track has a name that none of its events states.
};

bool IsSignature(const CMidiTrackEvent& event)
{
    return event.Is(CMidiTimeSignature::kKind) || event.Is(CMidiMetaKeySignature::kKind);
}

// Where both state a signature at one time, the earlier track's holds.
void Merge(TMidiTimeline& target, const TMidiTimeline& source)
{
    std::set<std::pair<std::int64_t, TMidiEventKind>> stated;
    for (const TTimedMidiEvent& entry : target.events) {
        if (IsSignature(*entry.event))
            stated.emplace(entry.time, entry.event->GetKind());
    }
    for (const TTimedMidiEvent& entry : source.events) {
        if (!stated.contains({entry.time, entry.event->GetKind()}))
            target.events.push_back(entry);
    }
    target.end = std::max(target.end, source.end);
}

std::vector<TFileTrack> CollectTracks(const CMidi& midi, bool isSingleTrack)
{
    std::vector<TFileTrack> tracks(1);
    for (const auto& part : midi.GetParts()) {
        const std::vector<CMidiSystem*> playedBars = part->ListPlayedSystems();
        for (const auto& track : part->GetTracks()) {
            TMidiTimeline timeline = UnfoldMidiTrack(*track, playedBars);
            // As in playback, the first part sets the tempo for all.
            if (track.get() != midi.GetFirstTrack())
                std::erase_if(timeline.events, [](const auto& entry) { return entry.event->Is(CMidiTempo::kKind); });

            const bool statesName = track->FindNextEvent(nullptr, CMidiTrackNameText::kKind);
            if (isSingleTrack || track->IsConductor())
                Merge(tracks.front().timeline, timeline);
            else
                tracks.push_back({std::move(timeline), statesName ? "" : track->GetName()});
        }
    }
    return tracks;
}

// An instrument name brings its own prefix along.
bool IsNeedlessPrefix(const CMidiTrackEvent& event, const CMidiTrackEvent& next)
{
    return event.Is(TMidiEventKind::Meta(midi_meta::kChannelPrefix)) && next.Is(CMidiInstrumentNameText::kKind) &&
           next.GetInstrument();
}

CResult<TBytes> EncodeTrack(TFileTrack& track)
{
    std::vector<TTimedMidiEvent>& events = track.timeline.events;
    const CMidiTrackNameText name(kNoMidiId, track.addedName);
    if (!track.addedName.empty())
        events.insert(events.begin(), {0, MidiEventRank::Setup, &name});
    std::ranges::stable_sort(events, {},
                             [](const TTimedMidiEvent& entry) { return std::pair(entry.time, entry.rank); });
    const CMidiMetaEOT end(kNoMidiId);
    events.push_back({std::max(track.timeline.end, events.empty() ? 0 : events.back().time), end.GetRank(), &end});

    CMidiByteBuffer buffer;
    std::int64_t time = 0;
    for (std::size_t index = 0; index < events.size(); ++index) {
        const TTimedMidiEvent& entry = events[index];
        if (entry.event != &end && IsNeedlessPrefix(*entry.event, *events[index + 1].event))
            continue;
        if (entry.time - time > kMaxMidiVarLen)
            return TError{"The music is too long for a MIDI file."};
        buffer.WriteVarLen(static_cast<int>(entry.time - time));
        time = entry.time;
        if (entry.endsNote)
            AsMidiNote(entry.event)->WriteEnd(buffer, TimeKind::Performed);
        else
            entry.event->Write(buffer, TimeKind::Performed);
    }
    return buffer.TakeBytes();
}

void WriteChunk(CByteWriter& writer, std::string_view tag, TByteSpan content)
{
    writer.WriteText(tag);
    writer.WriteU32(static_cast<std::uint32_t>(content.size()));
    writer.WriteBytes(content);
}

TBytes WrapInRiff(TByteSpan file)
{
    CByteWriter form(ByteOrder::LittleEndian);
    form.WriteText("RMID");
    WriteChunk(form, "data", file);
    if (file.size() % 2 != 0)
        form.WriteU8(0);
    CByteWriter riff(ByteOrder::LittleEndian);
    WriteChunk(riff, "RIFF", form.Bytes());
    return riff.TakeBytes();
}

} // namespace

CResult<TBytes> WriteMidiFile(CMidi& midi, const TMidiFileFormat& format)
{
    if (midi.GetPartCount() == 0)
        return TError{"There is no music to write."};
    midi.SyncPending(true);
    const CFileChannels channels(midi.GetInstrumentList());
    std::vector<TFileTrack> tracks = CollectTracks(midi, format.isSingleTrack);
    if (tracks.size() > kMaxTrackCount)
        return TError{"The music has too many tracks for a MIDI file."};

    CMidiByteBuffer header;
    header.WriteU16(format.isSingleTrack ? 0 : 1);
    header.WriteU16(static_cast<std::uint16_t>(tracks.size()));
    header.WriteU16(static_cast<std::uint16_t>(midi.GetDivision()));
    CMidiByteBuffer file;
    WriteChunk(file, "MThd", header.Bytes());
    for (TFileTrack& track : tracks) {
        const CResult<TBytes> bytes = EncodeTrack(track);
        if (!bytes)
            return bytes.Error();
        WriteChunk(file, "MTrk", *bytes);
    }
    return format.hasRiffWrapper ? WrapInRiff(file.Bytes()) : file.TakeBytes();
}

CStatus SaveMidiFile(const std::filesystem::path& path, CMidi& midi, const TMidiFileFormat& format)
{
    const CResult<TBytes> bytes = WriteMidiFile(midi, format);
    return bytes ? WriteFileSafely(path, *bytes) : WriteError(path, bytes.Error().message);
}

} // namespace notavio
