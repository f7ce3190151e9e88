#include "exchange/midi/midi_file_reader.h"

#include "base/files.h"
#include "base/text.h"
#include "exchange/midi/midi_song_builder.h"
#include "model/midi/midi.h"
#include "model/midi/midi_byte_buffer.h"

#include <queue>

namespace notavio {

namespace {

constexpr const char* kNoFile = "MIDI File does not exist.";
constexpr const char* kNotMidi = "This is not MIDI file";
constexpr const char* kWrongTrackHeader = "Wrong MIDI track header";
constexpr const char* kWrongStatus = "Wrong MIDI status byte";
constexpr const char* kUnexpectedEnd = "Unexpected end of MIDI file";
constexpr const char* kUnreadable = "Error while opening MIDI file";
constexpr const char* kSmpteDivision = "MIDI files that are timed in SMPTE frames cannot be read";
constexpr const char* kZeroDivision = "The MIDI file has no ticks per quarter note";

constexpr std::size_t kTagSize = 4;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinHeaderLength = 6;
constexpr int kStatusBit = 0x80;

struct TTrackReadState {
    int index = 0;
    CMidiByteReader reader; // Ends where the track's chunk ends.
    std::int64_t time = 0;  // Of the next event.
    int runningStatus = 0;
    bool finished = false;
};

class CMidiFileReader {
public:
    CMidiFileReader(TByteSpan bytes, CMidi& midi) : m_bytes(bytes), m_file(bytes), m_builder(midi) {}

    CStatus Load();
    std::size_t GetPosition() const { return m_position.value_or(m_file.Position()); }

private:
    CStatus SkipRiffWrapper();
    CStatus ReadHeader();
    CStatus ReadTrackChunks(int trackCount);
    CStatus ReadAllTracks();
    CStatus Advance(TTrackReadState& track, bool readsEvent);
    CStatus ReadEvent(TTrackReadState& track);
    CStatus ReadChannelEvent(TTrackReadState& track, int status);
    CStatus ReadLongEvent(TTrackReadState& track, MidiStatus status);

    TByteSpan m_bytes;
    CMidiByteReader m_file;
    CMidiSongBuilder m_builder;
    std::vector<TTrackReadState> m_tracks;
    std::optional<std::size_t> m_position; // Of the last event, once the tracks are being read.
};

CStatus CMidiFileReader::Load()
{
    if (m_bytes.size() < kChunkHeaderSize)
        return TError{kNoFile};
    CStatus status = SkipRiffWrapper();
    if (status)
        status = ReadHeader();
    return status ? ReadAllTracks() : status;
}

CStatus CMidiFileReader::SkipRiffWrapper()
{
    CByteReader riff(m_bytes, ByteOrder::LittleEndian);
    if (riff.ReadText(kTagSize) != "RIFF")
        return {};
    riff.ReadU32();
    const bool isMidi = riff.ReadText(kTagSize) == "RMID";
    while (isMidi && riff.Remaining() >= kChunkHeaderSize) {
        const bool isData = riff.ReadText(kTagSize) == "data";
        const std::size_t length = riff.ReadU32();
        if (isData) {
            m_file.Seek(riff.Position());
            return {};
        }
        riff.Skip(length + length % 2); // Chunks are padded to an even length.
    }
    m_file.Seek(riff.Position());
    return TError{kUnreadable};
}

CStatus CMidiFileReader::ReadHeader()
{
    const std::size_t length = m_file.ExpectChunk("MThd").value_or(0);
    if (length < kMinHeaderLength)
        return TError{kNotMidi};
    CMidiByteReader header(m_file.ReadBytes(length));
    if (m_file.Failed())
        return TError{kUnexpectedEnd};

    const int format = header.ReadU16();
    const int trackCount = header.ReadU16();
    const int division = header.ReadU16();
    if (division == 0 || division > CMidi::kMaxDivision)
        return TError{division == 0 ? kZeroDivision : kSmpteDivision};
    CStatus status = ReadTrackChunks(trackCount);
    return status ? m_builder.CreateTracks(format, trackCount, division) : status;
}

CStatus CMidiFileReader::ReadTrackChunks(int trackCount)
{
    const auto isPrintable = [](char character) { return character >= ' ' && character <= '~'; };
    while (std::ssize(m_tracks) < trackCount) {
        if (m_file.Remaining() < kChunkHeaderSize)
            return TError{kWrongTrackHeader};
        const std::string tag = m_file.ReadText(kTagSize);
        const std::size_t length = m_file.ReadU32();
        const bool isTrack = tag == "MTrk";
        if (length > m_file.Remaining() || !std::ranges::all_of(tag, isPrintable))
            return TError{isTrack ? kUnexpectedEnd : kWrongTrackHeader};

        // The standard asks readers to pass over chunks that they do not know.
        if (isTrack) {
            m_tracks.push_back(
                {static_cast<int>(m_tracks.size()), CMidiByteReader(m_bytes.first(m_file.Position() + length))});
            m_tracks.back().reader.Seek(m_file.Position());
        }
        m_file.Skip(length);
    }
    return {};
}

// All tracks together in the order of time, since they share their bars and their channels.
CStatus CMidiFileReader::ReadAllTracks()
{
    using TTurn = std::pair<std::int64_t, int>; // The time and the track.
    std::priority_queue<TTurn, std::vector<TTurn>, std::greater<>> turns;
    const auto advance = [&](TTrackReadState& track, bool readsEvent) {
        const CStatus status = Advance(track, readsEvent);
        if (!track.finished)
            turns.emplace(track.time, track.index);
        return status;
    };

    for (TTrackReadState& track : m_tracks) {
        if (CStatus status = advance(track, false); !status)
            return status;
    }
    while (!turns.empty()) {
        TTrackReadState& track = m_tracks[turns.top().second];
        turns.pop();
        if (CStatus status = advance(track, true); !status)
            return status;
    }
    return {};
}

// Reads an event, if one is due, and the delta time that follows it.
CStatus CMidiFileReader::Advance(TTrackReadState& track, bool readsEvent)
{
    m_position = track.reader.Position();
    if (CStatus status = readsEvent ? ReadEvent(track) : CStatus(); !status)
        return status;
    if (track.finished || track.reader.AtEnd()) {
        track.finished = true;
        return m_builder.EndTrack(track.index, static_cast<int>(track.time));
    }

    m_position = track.reader.Position();
    const std::optional<int> delta = track.reader.ReadVarLen();
    track.time += delta.value_or(0);
    if (!delta || track.time > kMaxMidiVarLen)
        return TError{CMidiSongBuilder::kTooLong};
    return track.reader.AtEnd() ? CStatus(TError{kUnexpectedEnd}) : CStatus();
}

CStatus CMidiFileReader::ReadEvent(TTrackReadState& track)
{
    int status = track.reader.ReadU8();
    if (!(status & kStatusBit)) {
        status = track.runningStatus;
        track.reader.Seek(track.reader.Position() - 1);
    }
    if (status & kStatusBit && status < static_cast<int>(MidiStatus::SysEx))
        return ReadChannelEvent(track, track.runningStatus = status);

    const auto type = static_cast<MidiStatus>(status);
    if (type != MidiStatus::SysEx && type != MidiStatus::SysCommon && type != MidiStatus::Meta)
        return TError{kWrongStatus};
    return ReadLongEvent(track, type);
}

CStatus CMidiFileReader::ReadChannelEvent(TTrackReadState& track, int status)
{
    const auto type = static_cast<MidiStatus>(status & 0xF0);
    const bool hasOneByte = type == MidiStatus::ProgramChange || type == MidiStatus::ChannelPressure;
    const TByteSpan data = track.reader.ReadBytes(hasOneByte ? 1 : 2);
    if (track.reader.Failed())
        return TError{kUnexpectedEnd};
    return m_builder.AddChannelEvent(track.index, static_cast<int>(track.time), type, status & 0x0F, data);
}

// Meta events and system messages, which state their length.
CStatus CMidiFileReader::ReadLongEvent(TTrackReadState& track, MidiStatus status)
{
    const bool isMeta = status == MidiStatus::Meta;
    const int type = isMeta ? track.reader.ReadU8() : 0;
    const std::optional<int> length = track.reader.ReadVarLen();
    const TByteSpan data = track.reader.ReadBytes(length.value_or(0));
    if (!length || track.reader.Failed())
        return TError{kUnexpectedEnd};

    const int time = static_cast<int>(track.time);
    if (!isMeta)
        return m_builder.AddSystemEvent(track.index, time, status, data);
    track.finished = type == midi_meta::kEndOfTrack;
    return track.finished ? CStatus() : m_builder.AddMetaEvent(track.index, time, type, data);
}

} // namespace

bool IsMidiFile(const std::filesystem::path& path)
{
    const std::string extension = ExtensionOf(path);
    return extension == ".mid" || extension == ".midi" || extension == ".rmi";
}

CStatus LoadMidiFile(const std::filesystem::path& path, CMidi& midi)
{
    const CResult<TBytes> bytes = ReadFile(path);
    return ReadMidiFile(bytes ? TByteSpan(*bytes) : TByteSpan(), midi);
}

CStatus ReadMidiFile(TByteSpan bytes, CMidi& midi)
{
    midi.Clear();
    CMidiFileReader reader(bytes, midi);
    if (const CStatus status = reader.Load(); !status) {
        midi.Clear();
        const std::string& reason = status.Error().message;
        return TError{(reason.empty() ? kUnreadable : reason) + Format(" at position %zX", reader.GetPosition())};
    }
    midi.UpdateInstrumentAllocation();
    return {};
}

} // namespace notavio
