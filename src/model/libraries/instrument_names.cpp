#include "model/libraries/instrument_names.h"

#include "base/files.h"
#include "base/settings/settings.h"
#include "base/text.h"
#include "model/libraries/standard_names.h"

#include <algorithm>
#include <mutex>
#include <span>

namespace notavio {
namespace {

constexpr std::string_view kInstrumentSection = "[InstrumentNames]";
constexpr std::string_view kDrumSection = "[DrumNames]";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct TNameSetRow {
    const char* title;
    std::span<const char* const> names;
    int firstIndex;
};

const TNameSetRow kNameSets[] = {
    {"General Midi", kGeneralMidiNames, 0},
    {"MT32", kMt32Names, 0},
    {"Roland GS", kGeneralMidiNames, 0},
    {"Yamaha XG", kGeneralMidiNames, 0},
    {"Numeric", {}, 0},
    {"Custom", {}, 0},
    {"No Drums", {}, 0},
    {"General Midi Drums", kGeneralMidiDrumNames, kFirstGeneralMidiDrum},
    {"Roland GS Drums", kGeneralMidiDrumNames, kFirstGeneralMidiDrum},
    {"Yamaha XG Drums", kGeneralMidiDrumNames, kFirstGeneralMidiDrum},
    {"Numeric", {}, 0},
    {"Custom", {}, 0},
};

const TNameSetRow& GetRow(NameSet set)
{
    return kNameSets[static_cast<int>(std::clamp(set, NameSet::GeneralMidi, NameSet::CustomDrums))];
}

std::string GetStandardName(int index, NameSet set)
{
    const TNameSetRow& row = GetRow(set);
    const int entry = index - row.firstIndex;
    return entry >= 0 && entry < std::ssize(row.names) ? row.names[entry] : Format(" - %d - ", index + 1);
}

bool IsNameIndex(int index)
{
    return index >= 0 && index < kNamesPerSet;
}

using TNames = std::array<std::string, kNamesPerSet>;

TNames GetStandardNames(NameSet set)
{
    TNames names;
    for (int i = 0; i < kNamesPerSet; ++i)
        names[i] = GetStandardName(i, set);
    return names;
}

// Import jobs ask for names on their own threads.
struct TCustomNames {
    std::mutex mutex;
    TNames instruments = GetStandardNames(NameSet::GeneralMidi);
    TNames drums = GetStandardNames(NameSet::GeneralMidiDrums);
};

TCustomNames& CustomNames()
{
    static TCustomNames names;
    return names;
}

void ReplaceCustomNames(TNames instruments, TNames drums)
{
    const std::scoped_lock lock(CustomNames().mutex);
    CustomNames().instruments = std::move(instruments);
    CustomNames().drums = std::move(drums);
}

std::string FormatSection(std::string_view section, NameSet set)
{
    std::string text = std::string(section) + "\n";
    for (int i = 0; i < kNamesPerSet; ++i) {
        std::string name = GetInstrumentName(i, set);
        std::ranges::replace(name, '\n', ' ');
        text += Format("%d=%s\n", i, name.c_str());
    }
    return text;
}

TNames ParseSection(std::string_view text, std::string_view section)
{
    TNames names;
    bool inSection = false;
    for (const std::string_view rawLine : Split(text, '\n')) {
        const std::string_view line = Trim(rawLine);
        const std::size_t equals = line.find('=');
        if (line.starts_with('[')) {
            inSection = EqualsIgnoringCase(line, section);
        } else if (inSection && equals != std::string_view::npos) {
            const int index = ParseInt(line.substr(0, equals)).value_or(-1);
            if (IsNameIndex(index))
                names[index] = Trim(line.substr(equals + 1));
        }
    }
    return names;
}

} // namespace

std::string GetInstrumentName(int index, NameSet set)
{
    if (!IsNameIndex(index) || (set != NameSet::Custom && set != NameSet::CustomDrums))
        return GetStandardName(index, set);
    const std::scoped_lock lock(CustomNames().mutex);
    return set == NameSet::Custom ? CustomNames().instruments[index] : CustomNames().drums[index];
}

std::string GetNameSetTitle(NameSet set)
{
    return GetRow(set).title;
}

void SetCustomInstrumentName(int program, const std::string& name)
{
    const std::scoped_lock lock(CustomNames().mutex);
    if (IsNameIndex(program))
        CustomNames().instruments[program] = name;
}

void SetCustomDrumName(int key, const std::string& name)
{
    const std::scoped_lock lock(CustomNames().mutex);
    if (IsNameIndex(key))
        CustomNames().drums[key] = name;
}

void ResetCustomNames()
{
    ReplaceCustomNames(GetStandardNames(NameSet::GeneralMidi), GetStandardNames(NameSet::GeneralMidiDrums));
}

CStatus SaveCustomNamesFile(NameSet instruments, NameSet drums, const std::filesystem::path& path)
{
    const std::string text = FormatSection(kInstrumentSection, instruments) + FormatSection(kDrumSection, drums);
    CStatus status = WriteFileSafely(path, AsBytes(text));
    if (status)
        AppSettings().Set(setting::kCustomInstrumentFile, path.string());
    return status;
}

CStatus LoadCustomNamesFile(const std::filesystem::path& path)
{
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return bytes.Error();
    std::string text = DecodeStoredText(AsText(*bytes));
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    ReplaceCustomNames(ParseSection(text, kInstrumentSection), ParseSection(text, kDrumSection));
    AppSettings().Set(setting::kCustomInstrumentFile, path.string());
    return {};
}

void LoadCustomInstrumentNames()
{
    if (!LoadCustomNamesFile(AppSettings().Get(setting::kCustomInstrumentFile)))
        ResetCustomNames();
}

} // namespace notavio
