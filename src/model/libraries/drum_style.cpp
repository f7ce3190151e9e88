#include "model/libraries/drum_style.h"

#include "base/files.h"
#include "base/geometry.h"
#include "base/text.h"
#include "model/libraries/built_in_styles.h"
#include "model/libraries/library_files.h"

#include <algorithm>
#include <tuple>

namespace notavio {
namespace {

constexpr std::string_view kMagic = "QxDP";
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kStoredEventSize = 9;
constexpr const char* kStyleFolder = "Style";
constexpr const char* kStyleExtension = ".qxd";

constexpr const char* kCategoryNames[kDrumStyleCategoryCount] = {"Rock",
                                                                 "Pop",
                                                                 "Rock & Roll",
                                                                 "Rhytm & Blues",
                                                                 "Blues",
                                                                 "Dance",
                                                                 "Disco",
                                                                 "Triad Jazz",
                                                                 "Contemp Jazz",
                                                                 "Latin",
                                                                 "Caribbean",
                                                                 "Country & Western",
                                                                 "World Music",
                                                                 "Ballroom Standard",
                                                                 "Ballroom Latin",
                                                                 "Classic",
                                                                 "Swing",
                                                                 "Easy Jazz",
                                                                 "Rap",
                                                                 "House",
                                                                 "Trance",
                                                                 "AfroCuban",
                                                                 "New Country",
                                                                 "Waltz"};

std::uint16_t ToU16(int value, int minimum)
{
    return static_cast<std::uint16_t>(std::clamp<int>(value, minimum, std::numeric_limits<std::uint16_t>::max()));
}

int GetBeatLength(int barLength, int beats)
{
    return barLength / std::max(1, beats);
}

std::filesystem::path GetStyleFolder(bool userFolder)
{
    return userFolder ? GetUserFilePath(kStyleFolder) : GetProgramFilePath(kStyleFolder);
}

// Names come from score files, so one must not lead out of the folder.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() &&
           std::ranges::none_of(name, [](unsigned char c) { return c < ' ' || c == '/' || c == '\\'; });
}

std::vector<std::filesystem::path> ListStyleFiles(bool userFolder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(GetStyleFolder(userFolder), error), end; !error && entry != end;
         entry.increment(error)) {
        if (ExtensionOf(entry->path()) == kStyleExtension)
            files.push_back(entry->path());
    }
    std::ranges::sort(files);
    return files;
}

std::filesystem::path FindStyleFile(const std::string& name)
{
    for (const bool userFolder : {true, false}) {
        for (const std::filesystem::path& file : ListStyleFiles(userFolder)) {
            if (file.stem() == name)
                return file;
        }
    }
    return {};
}

const CDrumData* FindBuiltInStyle(const std::string& name)
{
    const auto found = std::ranges::find(GetBuiltInDrumStyles(), name, &CDrumData::GetName);
    return found == GetBuiltInDrumStyles().end() ? nullptr : &*found;
}

} // namespace

int CDrumEvent::GetTime(int barLength, int beats) const
{
    const int beatLength = GetBeatLength(barLength, beats);
    const std::int64_t time = std::int64_t{beat} * beatLength + std::int64_t{fraction} * beatLength / kUnitsPerBeat;
    return static_cast<int>(std::min<std::int64_t>(time, std::numeric_limits<int>::max()));
}

int CDrumEvent::GetDuration(int barLength, int beats) const
{
    return std::max(1, Scale(duration, GetBeatLength(barLength, beats), kUnitsPerBeat));
}

void CDrumEvent::SetFromMidi(int time, int length, int barLength, int beats)
{
    const int beatLength = std::max(1, GetBeatLength(barLength, beats));
    beat = static_cast<std::uint8_t>(time / beatLength);
    fraction = ToU16(Scale(time % beatLength, kUnitsPerBeat, beatLength), 0);
    duration = ToU16(Scale(length, kUnitsPerBeat, beatLength), 0);
}

const char* GetDrumStyleCategoryName(int category)
{
    return category >= 0 && category < kDrumStyleCategoryCount ? kCategoryNames[category] : "Unknown";
}

CDrumData::CDrumData(std::string name, int firstMeasure, int lastMeasure)
    : m_name(std::move(name)), m_firstMeasure(firstMeasure), m_lastMeasure(lastMeasure)
{
}

void CDrumData::SetNameFromFile(const std::filesystem::path& file)
{
    m_name = file.stem().string();
}

void CDrumData::Clear()
{
    *this = CDrumData({}, m_firstMeasure, m_lastMeasure);
}

void CDrumData::ExtendMeasures(int measureCount)
{
    m_measureCount = ToU16(measureCount, m_measureCount);
}

void CDrumData::ExtendBeats(int beatCount)
{
    m_beatCount = ToU16(beatCount, m_beatCount);
}

std::string CDrumData::Format() const
{
    const long long first = m_firstMeasure + 1LL;
    if (RunsToTheEnd())
        return notavio::Format("%3lli - ...\t%s", first, m_name.c_str());
    return notavio::Format("%3lli - %-3i\t%s", first, m_lastMeasure + 1, m_name.c_str());
}

void CDrumData::AddEvent(const CDrumEvent& event)
{
    m_events.push_back(event);
    ExtendMeasures(event.measure + 1);
    ExtendBeats(event.beat + 1);
}

void CDrumData::SortEvents()
{
    std::ranges::stable_sort(
        m_events, {}, [](const CDrumEvent& event) { return std::tuple(event.measure, event.beat, event.fraction); });
}

int CDrumData::GetPatternMeasure(int barIndex) const
{
    return static_cast<int>((static_cast<unsigned>(barIndex) - static_cast<unsigned>(m_firstMeasure)) % m_measureCount);
}

std::vector<CDrumEvent> CDrumData::GetEventsOfBar(int barIndex) const
{
    std::vector<CDrumEvent> events;
    const int measure = GetPatternMeasure(barIndex);
    std::ranges::copy_if(m_events, std::back_inserter(events),
                         [measure](const CDrumEvent& event) { return event.measure == measure; });
    return events;
}

std::filesystem::path CDrumData::GetStylePath(bool userFolder) const
{
    return IsPlainFileName(m_name) ? GetStyleFolder(userFolder) / (m_name + kStyleExtension) : std::filesystem::path();
}

bool CDrumData::Exists() const
{
    return !FindStyleFile(m_name).empty() || FindBuiltInStyle(m_name);
}

bool CDrumData::Load(bool withEvents)
{
    if (IsSilent())
        return true;
    m_events.clear();
    if (const std::filesystem::path file = FindStyleFile(m_name); !file.empty())
        return LoadFile(file, withEvents);

    if (const CDrumData* style = FindBuiltInStyle(m_name)) {
        m_category = style->m_category;
        m_measureCount = style->m_measureCount;
        m_beatCount = style->m_beatCount;
        if (withEvents)
            m_events = style->m_events;
    }
    return true;
}

bool CDrumData::LoadFile(const std::filesystem::path& path, bool withEvents)
{
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return false;
    CByteReader reader(*bytes, ByteOrder::LittleEndian);
    if (reader.ReadText(kMagic.size()) != kMagic || reader.ReadU16() > kVersion)
        return false;
    m_category = reader.ReadU8();
    m_beatCount = ToU16(reader.ReadU16(), 1);
    m_measureCount = ToU16(reader.ReadU16(), 1);

    const std::uint32_t count = withEvents ? reader.ReadU32() : 0;
    if (!reader.ExpectItems(count, kStoredEventSize))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        AddEvent({.measure = reader.ReadU16(),
                  .beat = reader.ReadU8(),
                  .fraction = reader.ReadU16(),
                  .key = static_cast<std::uint8_t>(reader.ReadU8() & 0x7F),
                  .duration = reader.ReadU16(),
                  .velocity = std::min<std::uint8_t>(reader.ReadU8(), 0x7F)});
    }
    return !reader.Failed();
}

CStatus CDrumData::Save() const
{
    const std::filesystem::path path = GetStylePath(true);
    if (path.empty())
        return TError{"\"" + m_name + "\" cannot be the name of a drum style."};

    CByteWriter writer(ByteOrder::LittleEndian);
    writer.WriteText(kMagic);
    writer.WriteU16(kVersion);
    writer.WriteU8(m_category);
    writer.WriteU16(m_beatCount);
    writer.WriteU16(m_measureCount);
    writer.WriteU32(static_cast<std::uint32_t>(m_events.size()));
    for (const CDrumEvent& event : m_events) {
        writer.WriteU16(event.measure);
        writer.WriteU8(event.beat);
        writer.WriteU16(event.fraction);
        writer.WriteU8(event.key);
        writer.WriteU16(event.duration);
        writer.WriteU8(event.velocity);
    }
    return WriteLibraryFile(path, writer.Bytes());
}

std::vector<CDrumData> ListDrumStyles()
{
    std::vector<CDrumData> styles;
    const auto add = [&styles](const std::string& name) {
        CDrumData style(name, 0, CDrumData::kToTheEnd);
        if (std::ranges::count(styles, name, &CDrumData::GetName) == 0 && style.Load(false))
            styles.push_back(std::move(style));
    };
    for (const bool userFolder : {true, false}) {
        for (const std::filesystem::path& file : ListStyleFiles(userFolder))
            add(file.stem().string());
    }
    for (const CDrumData& style : GetBuiltInDrumStyles())
        add(style.GetName());
    return styles;
}

} // namespace notavio
