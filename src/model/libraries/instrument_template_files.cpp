// The default instrument templates, and the text files that replace them. Such a file has a line with the count
// and the two name sets, then one line of comma-separated fields for each template.

#include "base/files.h"
#include "base/text.h"
#include "model/libraries/instrument_templates.h"
#include "model/libraries/library_files.h"

#include <optional>

namespace notavio {
namespace {

constexpr const char* kUserFileName = "instemp.def";
constexpr const char* kProgramFileName = "instemp.dat";
constexpr std::string_view kEndOfText = "\\0";

// The fields after the abbreviation; those in between are constants.
enum Field { ProgramField = 1, TranspositionField = 2, ColorField = 4, DrumField = 8 };

constexpr std::uint32_t kKeyboardColor = 0x000000;
constexpr std::uint32_t kVoiceColor = 0xB0306A;
constexpr std::uint32_t kWoodwindColor = 0x1E7A3C;
constexpr std::uint32_t kBrassColor = 0xB06A00;
constexpr std::uint32_t kStringColor = 0x1F4FB0;
constexpr std::uint32_t kPluckedColor = 0x7A3CB0;
constexpr std::uint32_t kPercussionColor = 0xB02828;

std::vector<TInstrumentTemplate> GetBuiltInTemplates()
{
    return {
        {"Piano", "Pno", 0, 0, kKeyboardColor},
        {"PianoR", "PnoR", 0, 0, kKeyboardColor},
        {"PianoL", "PnoL", 0, 0, kKeyboardColor},
        {"Organ", "Org", 19, 0, kKeyboardColor},
        {"Harpsichord", "Hpd", 6, 0, kKeyboardColor},
        {"Accordion", "Acc", 21, 0, kKeyboardColor},
        {"Voice", "V", 52, 0, kVoiceColor},
        {"Soprano", "S", 52, 0, kVoiceColor},
        {"Alto", "A", 52, 0, kVoiceColor},
        {"Tenor", "T", 52, 0, kVoiceColor},
        {"Baritone", "Bar", 52, 0, kVoiceColor},
        {"Bass", "B", 52, 0, kVoiceColor},
        {"Piccolo", "Picc", 72, 12, kWoodwindColor},
        {"Flute", "Fl", 73, 0, kWoodwindColor},
        {"Recorder", "Rec", 74, 0, kWoodwindColor},
        {"Oboe", "Ob", 68, 0, kWoodwindColor},
        {"English Horn", "EH", 69, -7, kWoodwindColor},
        {"Clarinet in Bb", "Cl", 71, -2, kWoodwindColor},
        {"Clarinet in A", "Cl", 71, -3, kWoodwindColor},
        {"Bass Clarinet", "BCl", 71, -14, kWoodwindColor},
        {"Bassoon", "Bsn", 70, 0, kWoodwindColor},
        {"Soprano Sax", "SSax", 64, -2, kWoodwindColor},
        {"Alto Sax", "ASax", 65, -9, kWoodwindColor},
        {"Tenor Sax", "TSax", 66, -14, kWoodwindColor},
        {"Baritone Sax", "BSax", 67, -21, kWoodwindColor},
        {"Horn in F", "Hn", 60, -7, kBrassColor},
        {"Trumpet in Bb", "Tpt", 56, -2, kBrassColor},
        {"Trumpet in C", "Tpt", 56, 0, kBrassColor},
        {"Trombone", "Tbn", 57, 0, kBrassColor},
        {"Euphonium", "Euph", 58, 0, kBrassColor},
        {"Tuba", "Tba", 58, 0, kBrassColor},
        {"Violin", "Vln", 40, 0, kStringColor},
        {"Viola", "Vla", 41, 0, kStringColor},
        {"Cello", "Vc", 42, 0, kStringColor},
        {"Contrabass", "Cb", 43, -12, kStringColor},
        {"Strings", "Str", 48, 0, kStringColor},
        {"Harp", "Hp", 46, 0, kPluckedColor},
        {"Guitar", "Gtr", 24, -12, kPluckedColor},
        {"Electric Guitar", "EGtr", 27, -12, kPluckedColor},
        {"Bass Guitar", "BGtr", 33, -12, kPluckedColor},
        {"Timpani", "Timp", 47, 0, kPercussionColor},
        {"Glockenspiel", "Glk", 9, 24, kPercussionColor},
        {"Xylophone", "Xyl", 13, 12, kPercussionColor},
        {"Vibraphone", "Vib", 11, 0, kPercussionColor},
        {"Drums", "Dr", 0, 0, kPercussionColor, true},
    };
}

std::string Quote(const std::string& text, std::size_t fieldLength)
{
    return '"' + text + std::string(kEndOfText) + std::string(fieldLength - ToCodePoints(text).size(), '.') + '"';
}

// Takes the next quoted text off the front of the line.
std::optional<std::string> TakeQuoted(std::string_view& line)
{
    const std::size_t opening = line.find('"');
    std::size_t end = opening;
    while (end != std::string_view::npos && (end = line.find(kEndOfText, end + 1)) != std::string_view::npos) {
        const std::size_t closing = line.find_first_not_of(".0", end + kEndOfText.size());
        if (closing != std::string_view::npos && line[closing] == '"') {
            std::string text(line.substr(opening + 1, end - opening - 1));
            line.remove_prefix(closing + 1);
            return text;
        }
    }
    return std::nullopt;
}

int GetNumberField(std::string_view line, std::size_t index)
{
    const std::vector<std::string_view> fields = Split(line, ',');
    return index < fields.size() ? ParseInt(fields[index]).value_or(0) : 0;
}

std::optional<TInstrumentTemplate> ParseTemplate(std::string_view line)
{
    const std::optional<std::string> name = TakeQuoted(line);
    const std::optional<std::string> abbreviation = TakeQuoted(line);
    if (!name || !abbreviation)
        return std::nullopt;
    return TInstrumentTemplate{.name = *name,
                               .abbreviation = *abbreviation,
                               .program = GetNumberField(line, ProgramField),
                               .transposition = GetNumberField(line, TranspositionField),
                               .color = SwapRedAndBlue(GetNumberField(line, ColorField)),
                               .isDrum = GetNumberField(line, DrumField) != 0};
}

} // namespace

bool CInstrumentTemplates::ReadText(const std::filesystem::path& path)
{
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return false;
    const std::string text = DecodeStoredText(AsText(*bytes));
    const std::vector<std::string_view> lines = Split(text, '\n');
    const int count = lines.empty() ? 0 : GetNumberField(lines.front(), 0);
    if (count <= 0)
        return false;

    for (int i = 0; i < count; ++i) {
        if (i + 1 >= std::ssize(lines) || GetNumberField(lines[i + 1], 0) != i)
            return false;
        const std::optional<TInstrumentTemplate> entry = ParseTemplate(lines[i + 1]);
        if (!entry || (i == GetCount() && AddTemplate() == kNotFound))
            return false;
        Set(i, *entry);
    }
    Truncate(count);
    SetInstrumentNameSet(static_cast<NameSet>(GetNumberField(lines.front(), 1)));
    SetDrumNameSet(static_cast<NameSet>(GetNumberField(lines.front(), 2)));
    return true;
}

CStatus CInstrumentTemplates::WriteText(const std::filesystem::path& path) const
{
    std::string text =
        Format("%d, %d, %d,\n", GetCount(), static_cast<int>(m_instrumentNames), static_cast<int>(m_drumNames));
    for (int i = 0; i < GetCount(); ++i) {
        const TInstrumentTemplate& entry = At(i);
        text +=
            Format("        %3d, %s, %s, %3d, %3d, 0, %3u, \"\\000\", \"\\000\", 0,%s\n", i,
                   Quote(entry.name, kMaxNameLength).c_str(), Quote(entry.abbreviation, kMaxAbbreviationLength).c_str(),
                   entry.program, entry.transposition, SwapRedAndBlue(entry.color), entry.isDrum ? " 1," : "");
    }
    return WriteLibraryFile(path, AsBytes(text));
}

bool CInstrumentTemplates::LoadUserDefaults()
{
    return ReadText(GetUserFilePath(kUserFileName));
}

void CInstrumentTemplates::LoadProgramDefaults()
{
    if (ReadText(GetProgramFilePath(kProgramFileName)))
        return;
    m_templates = GetBuiltInTemplates();
    m_instrumentNames = NameSet::GeneralMidi;
    m_drumNames = NameSet::GeneralMidiDrums;
}

CStatus CInstrumentTemplates::SaveUserDefaults() const
{
    return WriteText(GetUserFilePath(kUserFileName));
}

} // namespace notavio
