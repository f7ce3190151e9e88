#include "model/score/enf_read_stream.h"

#include "base/files.h"
#include "base/text.h"
#include "model/score/enf_write_stream.h"
#include "model/score/staff_position.h"

namespace notavio {

namespace {

constexpr int kLongestDistance = 1 << 22; // Some ten metres of paper.
constexpr int kHighestFinePosition = kFineSelectorMask | 0xFFFFFF;
constexpr std::string_view kCutShort = "data cut short";

} // namespace

CENFReadStream::CENFReadStream(TBytes bytes)
    : m_bytes(std::move(bytes)), m_reader(m_bytes, ByteOrder::BigEndian), m_magic(kEnfMagic), m_version(kEnfVersion)
{
}

CENFReadStream::CENFReadStream(const CENFWriteStream& source) : CENFReadStream(source.GetBytes()) {}

CENFReadStream::CENFReadStream(std::filesystem::path path) : CENFReadStream(TBytes())
{
    m_path = std::move(path);
}

CStatus CENFReadStream::LoadFile()
{
    CResult<TBytes> bytes = ReadFile(m_path);
    if (!bytes)
        return bytes.Error();
    m_bytes = *std::move(bytes);
    m_reader = CByteReader(m_bytes, ByteOrder::BigEndian);
    return {};
}

void CENFReadStream::ReadFileHeader()
{
    m_magic = ReadU32();
    m_version = ReadU16();
}

std::uint32_t CENFReadStream::ReadBE(int width)
{
    const std::uint64_t value = m_reader.ReadUnsigned(static_cast<std::size_t>(width));
    Require(!m_reader.Failed(), kCutShort);
    return static_cast<std::uint32_t>(value);
}

int CENFReadStream::ReadDistance()
{
    return std::clamp(ReadI32(), -kLongestDistance, kLongestDistance);
}

int CENFReadStream::ReadFinePosition()
{
    return std::clamp(ReadI32(), -kLongestDistance, kHighestFinePosition);
}

int CENFReadStream::ReadCount(int minItemSize)
{
    std::uint32_t count = ReadBE(2);
    if (count == kEnfLongCount)
        count = ReadU32();
    Require(m_reader.ExpectItems(count, static_cast<std::size_t>(minItemSize)), kCutShort);
    return static_cast<int>(count);
}

std::string CENFReadStream::ReadString()
{
    const std::string_view text = AsText(Take(static_cast<std::size_t>(ReadCount())));
    return DecodeStoredText(text.substr(0, text.find('\0')));
}

TBytes CENFReadStream::ReadByteVector()
{
    return ReadBytes(static_cast<std::size_t>(ReadCount()));
}

TBytes CENFReadStream::ReadBytes(std::size_t count)
{
    const TByteSpan bytes = Take(count);
    return {bytes.begin(), bytes.end()};
}

std::vector<ObjectId> CENFReadStream::ReadIdList()
{
    std::vector<ObjectId> ids(static_cast<std::size_t>(ReadCount(sizeof(ObjectId))));
    for (ObjectId& id : ids)
        id = ReadU32();
    return ids;
}

void CENFReadStream::Skip(std::size_t count)
{
    Take(count);
}

void CENFReadStream::ReadBlock(const std::function<void(CByteReader&)>& read, std::string_view what)
{
    read(m_reader);
    Require(!m_reader.Failed(), what);
}

void CENFReadStream::Seek(std::size_t position)
{
    m_reader.Seek(position);
    Require(!m_reader.Failed(), kCutShort);
}

TByteSpan CENFReadStream::Take(std::size_t count)
{
    const TByteSpan bytes = m_reader.ReadBytes(count);
    Require(!m_reader.Failed(), kCutShort);
    return bytes;
}

void CENFReadStream::Refuse(std::string_view what) const
{
    throw CENFError("The file is damaged (" + std::string(what) + ").");
}

void CENFReadStream::Require(bool condition, std::string_view what) const
{
    if (!condition)
        Refuse(what);
}

int CENFReadStream::InRange(int value, int lowest, int highest, std::string_view what) const
{
    Require(value >= lowest && value <= highest, what);
    return value;
}

void CENFReadStream::ReadOwner(const CScoreObject& child)
{
    m_namedOwners.push_back({&child, ReadU32()});
}

void CENFReadStream::Defer(std::function<void(CScoreObject&)> take, CScoreObject* newOwner)
{
    if (const ObjectId id = ReadU32(); id != kNoId)
        m_pendingLinks.push_back({id, newOwner, std::move(take)});
}

} // namespace notavio
