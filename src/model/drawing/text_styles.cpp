#include "model/drawing/text_styles.h"

#include "base/bytes.h"
#include "base/files.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace notavio {
namespace {

constexpr std::string_view kLibraryHeader{"QTSL\0\0\0\1", 8};
constexpr std::size_t kLibraryRecordSize = 132;
// Two empty strings and the fixed fields.
constexpr std::size_t kSmallestScoreRecord = 40;

tagETextStyle MakeStandardStyle(int index)
{
    constexpr Colour kBlue = 0x0000FF;
    constexpr int kBold = tagETextStyle::kBoldWeight;
    const std::string face = "Times New Roman";
    switch (index) {
    case kLyricTextStyle: return {.name = "Lyric", .face = face, .height = -13, .colour = kBlue};
    case kTitleTextStyle: return {" Title", face, -32, kBold, true};
    case kComposerTextStyle: return {" Composer", face, -18, kBold, true};
    case kPartNameTextStyle: return {" Part names", face, -12, kBold, true};
    default: return {"Default", face, -16};
    }
}

// Files hold red in the lowest byte.
Colour SwapRedAndBlue(std::uint32_t colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

std::string_view CutBetweenCharacters(std::string_view text, std::size_t maxLength)
{
    if (text.size() <= maxLength)
        return text;
    while (maxLength > 0 && (text[maxLength] & 0xC0) == 0x80)
        --maxLength;
    return text.substr(0, maxLength);
}

std::string DecodeField(std::string_view stored, std::size_t maxLength)
{
    return std::string(CutBetweenCharacters(DecodeStoredText(stored.substr(0, stored.find('\0'))), maxLength));
}

// A score file puts a length before a text, the library pads it to the size of its field.
enum class TextForm { Counted, Padded };

std::string ReadField(CByteReader& reader, std::size_t maxLength, TextForm form)
{
    return DecodeField(reader.ReadText(form == TextForm::Counted ? reader.ReadU16() : maxLength + 1), maxLength);
}

void WriteField(CByteWriter& writer, std::string_view text, std::size_t maxLength, TextForm form)
{
    std::string stored(CutBetweenCharacters(text, maxLength));
    if (form == TextForm::Counted)
        writer.WriteU16(static_cast<std::uint16_t>(stored.size()));
    else
        stored.resize(maxLength + 1);
    writer.WriteText(stored);
}

tagETextStyle ReadStyle(CByteReader& reader, TextForm form)
{
    tagETextStyle style;
    style.name = ReadField(reader, tagETextStyle::kMaxNameLength, form);
    for (int* field : {&style.height, &style.width, &style.escapement, &style.orientation, &style.weight})
        *field = reader.ReadI32();
    for (bool* field : {&style.italic, &style.underline, &style.strikeOut})
        *field = reader.ReadU8() != 0;
    for (auto* field :
         {&style.charSet, &style.outPrecision, &style.clipPrecision, &style.quality, &style.pitchAndFamily})
        *field = reader.ReadU8();
    style.face = ReadField(reader, tagETextStyle::kMaxFaceLength, form);
    style.colour = SwapRedAndBlue(reader.ReadU32());
    style.reserved = reader.ReadU32();
    return style;
}

void WriteStyle(CByteWriter& writer, const tagETextStyle& style, TextForm form)
{
    WriteField(writer, style.name, tagETextStyle::kMaxNameLength, form);
    for (const int field : {style.height, style.width, style.escapement, style.orientation, style.weight})
        writer.WriteI32(field);
    for (const bool field : {style.italic, style.underline, style.strikeOut})
        writer.WriteU8(field);
    for (const auto field :
         {style.charSet, style.outPrecision, style.clipPrecision, style.quality, style.pitchAndFamily})
        writer.WriteU8(field);
    WriteField(writer, style.face, tagETextStyle::kMaxFaceLength, form);
    writer.WriteU32(SwapRedAndBlue(style.colour));
    writer.WriteU32(style.reserved);
}

template <class Predicate>
int FindFrom(const std::vector<tagETextStyle>& styles, int first, Predicate matches)
{
    for (int index = first; index < static_cast<int>(styles.size()); ++index) {
        if (matches(styles[index]))
            return index;
    }
    return -1;
}

} // namespace

TFont tagETextStyle::GetFont() const
{
    constexpr double kPageUnitsPerPixel = 9144.0 / 96;
    constexpr double kLargestSize = 2000;
    constexpr int kLightestBold = 600;
    const double pixels = std::clamp(std::abs(static_cast<double>(height)), 1.0, kLargestSize);
    return {face, pixels * kPageUnitsPerPixel, weight >= kLightestBold, italic, underline, strikeOut};
}

const tagETextStyle& CETextStyleMgr::GetStyle(int index) const
{
    if (index >= 0 && index < GetCount())
        return m_styles[index];
    static const tagETextStyle fallback = MakeStandardStyle(kDefaultTextStyle);
    return m_styles.empty() ? fallback : m_styles.front();
}

void CETextStyleMgr::SetDefaultStyles()
{
    for (int index = 0; index < kStandardTextStyleCount; ++index)
        SetStyle(index, MakeStandardStyle(index));
}

void CETextStyleMgr::SetStyle(int index, const tagETextStyle& style)
{
    if (index < 0)
        return;
    // The style may be one of this table's, which growing moves.
    tagETextStyle copy = style;
    if (index >= GetCount())
        m_styles.resize(index + 1);
    m_styles[index] = std::move(copy);
}

int CETextStyleMgr::AppendStyle(const tagETextStyle& style)
{
    m_styles.push_back(style);
    return GetCount() - 1;
}

void CETextStyleMgr::ReplaceStyle(int index, const tagETextStyle& style)
{
    if (index < GetCount())
        SetStyle(index, style);
}

int CETextStyleMgr::FindStyle(const tagETextStyle& wanted) const
{
    return FindFrom(m_styles, 0, [&](const tagETextStyle& style) {
        return style.reserved == wanted.reserved && style.colour == wanted.colour && style.height == wanted.height &&
               style.width == wanted.width && style.italic == wanted.italic && style.underline == wanted.underline &&
               style.name == wanted.name && style.face == wanted.face;
    });
}

int CETextStyleMgr::FindStyleByName(std::string_view name) const
{
    return FindFrom(m_styles, 0, [&](const tagETextStyle& style) { return style.name == name; });
}

int CETextStyleMgr::FindOrAddStyle(const CETextStyleMgr& other, int index)
{
    const tagETextStyle& style = other.GetStyle(index);
    const int found = FindStyle(style);
    return found >= 0 ? found : AppendStyle(style);
}

void CETextStyleMgr::MergeStyles(const CETextStyleMgr& other, std::map<int, int>& remap)
{
    for (int index = 0; index < other.GetCount(); ++index)
        remap[index] = FindOrAddStyle(other, index);
}

int CETextStyleMgr::FindRecognitionStyle(int size, bool italic) const
{
    return FindFrom(m_styles, kStandardTextStyleCount,
                    [&](const tagETextStyle& style) { return style.height == -size && style.italic == italic; });
}

int CETextStyleMgr::AddRecognitionStyle(int size, bool italic)
{
    tagETextStyle style = GetStyle(kDefaultTextStyle);
    style.name = Format("Recognition %i", size);
    style.height = -size;
    style.italic = italic;
    return AppendStyle(style);
}

void CETextStyleMgr::ReadStyles(CByteReader& reader)
{
    const std::uint32_t count = reader.ReadU32();
    if (!reader.ExpectItems(count, kSmallestScoreRecord))
        return;
    std::vector<tagETextStyle> styles;
    for (std::uint32_t index = 0; index < count; ++index)
        styles.push_back(ReadStyle(reader, TextForm::Counted));
    if (reader.Failed())
        return;
    m_styles = std::move(styles);
    while (GetCount() < kStandardTextStyleCount)
        AppendStyle(MakeStandardStyle(GetCount()));
}

void CETextStyleMgr::WriteStyles(CByteWriter& writer) const
{
    writer.WriteU32(GetCount());
    for (const tagETextStyle& style : m_styles)
        WriteStyle(writer, style, TextForm::Counted);
}

CETextStyleLib::CETextStyleLib(std::filesystem::path path) : m_path(std::move(path))
{
    Load();
}

CETextStyleLib::~CETextStyleLib()
{
    // Merely looking at a file that could not be read must not replace it with an empty one.
    if (m_styles != m_saved)
        static_cast<void>(Save());
}

std::filesystem::path CETextStyleLib::GetFilePath()
{
    return GetUserFilePath("Notavio.tsl");
}

void CETextStyleLib::RemoveStyle(int index)
{
    if (index >= 0 && index < GetCount())
        m_styles.erase(m_styles.begin() + index);
}

bool CETextStyleLib::Load()
{
    m_styles.clear();
    m_saved.clear();
    const CResult<TBytes> bytes = ReadFile(m_path);
    if (!bytes)
        return false;
    CByteReader reader(*bytes, ByteOrder::LittleEndian);
    if (reader.ReadText(kLibraryHeader.size()) != kLibraryHeader)
        return false;
    while (reader.Remaining() >= kLibraryRecordSize)
        m_styles.push_back(ReadStyle(reader, TextForm::Padded));
    m_saved = m_styles;
    return reader.AtEnd();
}

CStatus CETextStyleLib::Save()
{
    CByteWriter writer(ByteOrder::LittleEndian);
    writer.WriteText(kLibraryHeader);
    for (const tagETextStyle& style : m_styles)
        WriteStyle(writer, style, TextForm::Padded);
    std::error_code reportedByWriting;
    std::filesystem::create_directories(m_path.parent_path(), reportedByWriting);
    CStatus status = WriteFileSafely(m_path, writer.Bytes());
    if (status)
        m_saved = m_styles;
    return status;
}

} // namespace notavio
