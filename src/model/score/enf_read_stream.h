#pragma once

// Reads what CENFWriteStream wrote. Nothing in the data is trusted: reading past the end of a record, a value out of
// range and a bad link all throw CENFError, which the loader turns into a message.

#include "base/bytes.h"
#include "base/result.h"
#include "model/score/score_object.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

class CENFError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CENFReadStream {
public:
    // These two stand for data of the current version.
    explicit CENFReadStream(TBytes bytes);
    explicit CENFReadStream(const CENFWriteStream& source);
    // Empty until LoadFile.
    explicit CENFReadStream(std::filesystem::path path);
    CENFReadStream(const CENFReadStream&) = delete;
    CENFReadStream& operator=(const CENFReadStream&) = delete;

    CStatus LoadFile();
    void ReadFileHeader();
    KindTag GetMagic() const { return m_magic; }
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    const std::filesystem::path& GetPath() const { return m_path; }

    int ReadU8() { return static_cast<int>(ReadBE(1)); }
    int ReadU16() { return static_cast<int>(ReadBE(2)); }
    std::uint32_t ReadU32() { return ReadBE(4); }
    int ReadI8() { return static_cast<std::int8_t>(ReadBE(1)); }
    int ReadI16() { return static_cast<std::int16_t>(ReadBE(2)); }
    int ReadI32() { return static_cast<std::int32_t>(ReadBE(4)); }
    bool ReadBool() { return ReadBE(1) != 0; }
    std::uint32_t ReadBE(int width);
    template <class Enum>
    Enum ReadEnum(int width, Enum first, Enum last, std::string_view what)
    {
        const int value = static_cast<int>(ReadBE(width));
        return static_cast<Enum>(InRange(value, static_cast<int>(first), static_cast<int>(last), what));
    }
    // A 32-bit length in page units or fine units, limited so that sums of such lengths cannot overflow.
    int ReadDistance();
    // A 32-bit position in fine units.
    int ReadFinePosition();

    // The length of a list; refused when the rest of the record cannot hold that many items.
    int ReadCount(int minItemSize = 1);
    // Gives UTF-8, up to the first zero byte.
    std::string ReadString();
    TBytes ReadByteVector();
    TBytes ReadBytes(std::size_t count);
    std::vector<ObjectId> ReadIdList();
    void Skip(std::size_t count);
    // For a block that reads itself from plain bytes, and fails the reader when they make no sense.
    void ReadBlock(const std::function<void(CByteReader&)>& read, std::string_view what);

    // From the start of the current record's body, or of the data.
    std::size_t GetPosition() const { return m_reader.Position(); }
    void Seek(std::size_t position);
    // Up to the end of the current record, or of the data. Fields appended to a record are read only if !AtEnd().
    std::size_t GetRemaining() const { return m_reader.Remaining(); }
    bool AtEnd() const { return m_reader.AtEnd(); }

    // "what" names the offending thing in a few words, such as "clef kind".
    [[noreturn]] void Refuse(std::string_view what) const;
    void Require(bool condition, std::string_view what) const;
    int InRange(int value, int lowest, int highest, std::string_view what) const;

    // Each of the following reads an id or an id list now and fills its target when all records have been read,
    // so the target must stay where it is. A missing object, one of another class, or a child with two owners is
    // refused. In a copy, links to what was left out become null.
    template <class T>
    void ReadLink(T*& link)
    {
        ReadLinkWith<T>([&link](T& object) { link = &object; });
    }
    template <class T>
    void ReadLinks(std::vector<T*>& links)
    {
        for (int count = ReadCount(sizeof(ObjectId)); count > 0; --count)
            ReadLinkWith<T>([&links](T& object) { links.push_back(&object); });
    }
    template <class T, class Take>
    void ReadLinkWith(Take take)
    {
        Defer([this, take](CScoreObject& object) { take(Expect<T>(object)); }, nullptr);
    }
    template <class T>
    void ReadChild(CScoreObject& owner, std::unique_ptr<T>& child)
    {
        Defer([this, &child](CScoreObject& object) { child.reset(&Expect<T>(object)); }, &owner);
    }
    template <class T>
    void ReadChildren(CScoreObject& owner, std::vector<std::unique_ptr<T>>& children)
    {
        for (int count = ReadCount(sizeof(ObjectId)); count > 0; --count)
            Defer([this, &children](CScoreObject& object) { children.emplace_back(&Expect<T>(object)); }, &owner);
    }
    // Reads the id that WriteLink(GetOwner()) wrote, which has to agree with the owner's own record.
    void ReadOwner(const CScoreObject& child);

private:
    friend class CENFObjectList;

    struct TPendingLink {
        ObjectId id;
        CScoreObject* newOwner; // Null for a plain link.
        std::function<void(CScoreObject&)> take;
        const CScoreObject* source = nullptr;
    };
    struct TNamedOwner {
        const CScoreObject* child;
        ObjectId ownerId;
    };

    template <class T>
    T& Expect(CScoreObject& object) const
    {
        T* typed = dynamic_cast<T*>(&object);
        Require(typed != nullptr, "link to a symbol of the wrong kind");
        return *typed;
    }
    void Defer(std::function<void(CScoreObject&)> take, CScoreObject* newOwner);
    TByteSpan Take(std::size_t count);

    std::filesystem::path m_path;
    TBytes m_bytes;
    CByteReader m_reader;
    KindTag m_magic;
    int m_version;
    std::vector<TPendingLink> m_pendingLinks;
    std::vector<TNamedOwner> m_namedOwners;
};

} // namespace notavio
