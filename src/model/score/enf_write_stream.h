#pragma once

// Writes the big-endian values and tagged records of the ENF format (docs/enf.md) into memory.

#include "base/bytes.h"
#include "base/result.h"
#include "model/score/kind_tags.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace notavio {

class CScoreObject;

constexpr int kEnfVersion = 581;
constexpr KindTag kEnfMagic = MakeTag("ENF ");
// In place of a 16-bit count or record length, these announce a 32-bit one.
constexpr int kEnfLongCount = 0xFFFF;
constexpr int kEnfLongRecord = 0;
constexpr std::size_t kEnfRecordHeaderSize = 10;

class CENFWriteStream {
public:
    // Only the low bits of a value are written, so these serve for signed values too.
    void WriteU8(std::int64_t value) { WriteBE(value, 1); }
    void WriteU16(std::int64_t value) { WriteBE(value, 2); }
    void WriteU32(std::int64_t value) { WriteBE(value, 4); }
    void WriteI8(int value) { WriteBE(value, 1); }
    void WriteI16(int value) { WriteBE(value, 2); }
    void WriteI32(int value) { WriteBE(value, 4); }
    void WriteBool(bool value) { WriteBE(value ? 1 : 0, 1); }
    template <class Enum>
    void WriteEnum(Enum value, int width)
    {
        WriteBE(static_cast<std::int64_t>(value), width);
    }
    void WriteBE(std::int64_t value, int width);

    // The length of a list: 16 bits, with an escape for longer ones.
    void WriteCount(std::size_t count);
    void WriteString(std::string_view text);
    // The length, then the bytes.
    void WriteBytes(TByteSpan bytes);

    // The id of a child, an owner or any other object; 0 for null and for an object that is not being written.
    void WriteLink(const CScoreObject* object);
    // An id list of those objects that are being written, from plain or owning pointers.
    template <class Range>
    void WriteLinks(const Range& objects)
    {
        std::vector<const CScoreObject*> list;
        for (const auto& object : objects)
            list.push_back(&*object);
        WriteIdList(list);
    }

    void BeginRecord(KindTag kind, ObjectId id);
    void EndRecord();

    // Leaves out the objects that are not marked.
    void SetMarkedOnly(bool markedOnly) { m_markedOnly = markedOnly; }
    bool IsMarkedOnly() const { return m_markedOnly; }
    bool Includes(const CScoreObject& object) const;
    // Numbers the objects from 1 as they are mentioned, so that equal scores give equal bytes.
    void UseSerialIds() { m_useSerialIds = true; }

    // For a block that writes itself as plain bytes.
    CByteWriter& GetWriter() { return m_writer; }
    const TBytes& GetBytes() const { return m_writer.Bytes(); }
    TBytes TakeBytes() { return m_writer.TakeBytes(); }
    // A failure leaves an older file of that name as it was.
    CStatus SaveToFile(const std::filesystem::path& path) const;

private:
    void WriteIdList(std::vector<const CScoreObject*>& objects);
    void WriteId(ObjectId id);

    CByteWriter m_writer{ByteOrder::BigEndian};
    std::size_t m_recordStart = 0;
    bool m_markedOnly = false;
    bool m_useSerialIds = false;
    std::unordered_map<ObjectId, ObjectId> m_serialIds;
};

} // namespace notavio
