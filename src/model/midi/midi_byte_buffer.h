// The bytes of MIDI files and events: big-endian numbers, and variable-length numbers of seven bits a byte.

#pragma once

#include "base/bytes.h"

#include <optional>

namespace notavio {

constexpr int kMaxMidiVarLen = 0x0FFFFFFF;

class CMidiByteBuffer : public CByteWriter {
public:
    CMidiByteBuffer() : CByteWriter(ByteOrder::BigEndian) {}

    // From 0 to kMaxMidiVarLen.
    void WriteVarLen(int value);
    // The count as a variable-length number, then the bytes.
    void WriteCountedBytes(TByteSpan bytes);
};

class CMidiByteReader : public CByteReader {
public:
    explicit CMidiByteReader(TByteSpan bytes) : CByteReader(bytes, ByteOrder::BigEndian) {}

    // Empty when the number is larger than a MIDI file allows.
    std::optional<int> ReadVarLen();
    // Steps over the tag and gives the chunk's length, or stays put when something else follows.
    std::optional<std::uint32_t> ExpectChunk(std::string_view tag);
};

} // namespace notavio
