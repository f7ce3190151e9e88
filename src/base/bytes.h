// Reading and writing binary files in either byte order. Every byte from outside goes through CByteReader.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

using TBytes = std::vector<std::uint8_t>;
using TByteSpan = std::span<const std::uint8_t>;

enum class ByteOrder { BigEndian, LittleEndian };

TByteSpan AsBytes(std::string_view text);
std::string_view AsText(TByteSpan bytes);

// A cursor over bytes that it does not own. A read past the end yields zero or nothing and makes the reader fail
// for good, so a parser can read a whole record and ask Failed() once, before it trusts the values.
class CByteReader {
public:
    CByteReader(TByteSpan bytes, ByteOrder order) : m_bytes(bytes), m_order(order) {}

    std::uint8_t ReadU8() { return static_cast<std::uint8_t>(ReadUnsigned(1)); }
    std::uint16_t ReadU16() { return static_cast<std::uint16_t>(ReadUnsigned(2)); }
    std::uint32_t ReadU32() { return static_cast<std::uint32_t>(ReadUnsigned(4)); }
    std::int8_t ReadI8() { return static_cast<std::int8_t>(ReadU8()); }
    std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    std::uint64_t ReadUnsigned(std::size_t byteCount);
    double ReadDouble();
    TByteSpan ReadBytes(std::size_t count);
    std::string ReadText(std::size_t count); // the bytes as they are

    void Skip(std::size_t count) { ReadBytes(count); }
    void Seek(std::size_t position);

    // Checks a stored count before memory is reserved for it; fails when that many items cannot follow.
    bool ExpectItems(std::uint64_t count, std::size_t minItemSize);

    std::size_t Position() const { return m_position; }
    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }

    // Also for the caller to report a value that makes no sense. A failed reader stays at its end.
    void Fail();
    bool Failed() const { return m_failed; }

private:
    TByteSpan m_bytes;
    ByteOrder m_order;
    std::size_t m_position = 0;
    bool m_failed = false;
};

// A growing buffer.
class CByteWriter {
public:
    explicit CByteWriter(ByteOrder order) : m_order(order) {}

    void WriteU8(std::uint8_t value) { m_bytes.push_back(value); }
    void WriteU16(std::uint16_t value) { WriteUnsigned(value, 2); }
    void WriteU32(std::uint32_t value) { WriteUnsigned(value, 4); }
    void WriteI8(std::int8_t value) { WriteU8(static_cast<std::uint8_t>(value)); }
    void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteUnsigned(std::uint64_t value, std::size_t byteCount);
    void WriteDouble(double value);
    void WriteBytes(TByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void WriteText(std::string_view text) { WriteBytes(AsBytes(text)); }

    // Overwrites what was written earlier, such as a length that was not yet known.
    void PatchUnsigned(std::size_t position, std::uint64_t value, std::size_t byteCount);

    std::size_t Size() const { return m_bytes.size(); }
    const TBytes& Bytes() const { return m_bytes; }
    TBytes TakeBytes() { return std::move(m_bytes); }

private:
    TBytes m_bytes;
    ByteOrder m_order;
};

} // namespace notavio
