#include "model/score/enf_write_stream.h"

#include "base/files.h"
#include "model/score/score_object.h"

#include <limits>

namespace notavio {

void CENFWriteStream::WriteBE(std::int64_t value, int width)
{
    m_writer.WriteUnsigned(static_cast<std::uint64_t>(value), static_cast<std::size_t>(width));
}

void CENFWriteStream::WriteCount(std::size_t count)
{
    const bool isLong = count >= kEnfLongCount;
    WriteU16(isLong ? kEnfLongCount : static_cast<int>(count));
    if (isLong)
        WriteU32(static_cast<std::int64_t>(count));
}

void CENFWriteStream::WriteString(std::string_view text)
{
    WriteBytes(AsBytes(text));
}

void CENFWriteStream::WriteBytes(TByteSpan bytes)
{
    WriteCount(bytes.size());
    m_writer.WriteBytes(bytes);
}

void CENFWriteStream::WriteLink(const CScoreObject* object)
{
    WriteId(object && Includes(*object) ? object->GetId() : kNoId);
}

void CENFWriteStream::WriteIdList(std::vector<const CScoreObject*>& objects)
{
    std::erase_if(objects, [this](const CScoreObject* object) { return !Includes(*object); });
    WriteCount(objects.size());
    for (const CScoreObject* object : objects)
        WriteId(object->GetId());
}

void CENFWriteStream::WriteId(ObjectId id)
{
    if (m_useSerialIds && id != kNoId)
        id = m_serialIds.try_emplace(id, static_cast<ObjectId>(m_serialIds.size() + 1)).first->second;
    WriteU32(id);
}

void CENFWriteStream::BeginRecord(KindTag kind, ObjectId id)
{
    m_recordStart = m_writer.Size();
    WriteU32(kind);
    WriteU16(kEnfLongRecord);
    WriteId(id);
}

void CENFWriteStream::EndRecord()
{
    const std::size_t length = m_writer.Size() - m_recordStart;
    if (length <= std::numeric_limits<std::uint16_t>::max()) {
        m_writer.PatchUnsigned(m_recordStart + sizeof(KindTag), length, sizeof(std::uint16_t));
        return;
    }

    const TBytes written = m_writer.TakeBytes();
    const std::size_t bodyStart = m_recordStart + kEnfRecordHeaderSize;
    m_writer = CByteWriter(ByteOrder::BigEndian);
    m_writer.WriteBytes(TByteSpan(written).first(bodyStart));
    m_writer.WriteU32(static_cast<std::uint32_t>(length + sizeof(std::uint32_t)));
    m_writer.WriteBytes(TByteSpan(written).subspan(bodyStart));
}

bool CENFWriteStream::Includes(const CScoreObject& object) const
{
    return object.IsStored() && (!m_markedOnly || object.IsMarked() || object.IsAlwaysCopied());
}

CStatus CENFWriteStream::SaveToFile(const std::filesystem::path& path) const
{
    return WriteFileSafely(path, m_writer.Bytes());
}

} // namespace notavio
