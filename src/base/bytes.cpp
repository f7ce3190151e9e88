#include "base/bytes.h"

#include <bit>

namespace notavio {

namespace {

// How far the byte at `index` of a number stored in `byteCount` bytes is shifted.
std::size_t BitShift(ByteOrder order, std::size_t index, std::size_t byteCount)
{
    return 8 * (order == ByteOrder::LittleEndian ? index : byteCount - 1 - index);
}

} // namespace

TByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view AsText(TByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::uint64_t CByteReader::ReadUnsigned(std::size_t byteCount)
{
    const TByteSpan bytes = ReadBytes(byteCount);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::uint64_t{bytes[i]} << BitShift(m_order, i, byteCount);
    return value;
}

double CByteReader::ReadDouble()
{
    return std::bit_cast<double>(ReadUnsigned(sizeof(double)));
}

TByteSpan CByteReader::ReadBytes(std::size_t count)
{
    if (count > Remaining()) {
        Fail();
        return {};
    }
    m_position += count;
    return m_bytes.subspan(m_position - count, count);
}

std::string CByteReader::ReadText(std::size_t count)
{
    return std::string(AsText(ReadBytes(count)));
}

void CByteReader::Seek(std::size_t position)
{
    if (m_failed || position > m_bytes.size())
        Fail();
    else
        m_position = position;
}

bool CByteReader::ExpectItems(std::uint64_t count, std::size_t minItemSize)
{
    if (minItemSize > 0 && count > Remaining() / minItemSize)
        Fail();
    return !m_failed;
}

void CByteReader::Fail()
{
    m_failed = true;
    m_position = m_bytes.size();
}

void CByteWriter::WriteUnsigned(std::uint64_t value, std::size_t byteCount)
{
    for (std::size_t i = 0; i < byteCount; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> BitShift(m_order, i, byteCount)));
}

void CByteWriter::WriteDouble(double value)
{
    WriteUnsigned(std::bit_cast<std::uint64_t>(value), sizeof(double));
}

void CByteWriter::PatchUnsigned(std::size_t position, std::uint64_t value, std::size_t byteCount)
{
    for (std::size_t i = 0; i < byteCount; ++i)
        m_bytes.at(position + i) = static_cast<std::uint8_t>(value >> BitShift(m_order, i, byteCount));
}

} // namespace notavio
