#include "model/midi/midi_byte_buffer.h"

namespace notavio {

namespace {

constexpr int kBitsPerGroup = 7;
constexpr int kGroupMask = 0x7F;
constexpr int kMoreFollows = 0x80;

} // namespace

void CMidiByteBuffer::WriteVarLen(int value)
{
    for (int shift = 3 * kBitsPerGroup; shift > 0; shift -= kBitsPerGroup) {
        if (value >> shift > 0)
            WriteU8(kMoreFollows | (value >> shift & kGroupMask));
    }
    WriteU8(value & kGroupMask);
}

void CMidiByteBuffer::WriteCountedBytes(TByteSpan bytes)
{
    WriteVarLen(static_cast<int>(bytes.size()));
    WriteBytes(bytes);
}

std::optional<int> CMidiByteReader::ReadVarLen()
{
    for (int value = 0; value <= kMaxMidiVarLen >> kBitsPerGroup;) {
        const int byte = ReadU8();
        value = value << kBitsPerGroup | (byte & kGroupMask);
        if (!(byte & kMoreFollows))
            return value;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> CMidiByteReader::ExpectChunk(std::string_view tag)
{
    if (Remaining() < tag.size() + sizeof(std::uint32_t))
        return std::nullopt;
    const std::size_t start = Position();
    if (AsText(ReadBytes(tag.size())) == tag)
        return ReadU32();
    Seek(start);
    return std::nullopt;
}

} // namespace notavio
