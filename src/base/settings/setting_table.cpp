#include "base/settings/setting_table.h"

#include "base/settings/settings.h"

#include <algorithm>
#include <stdexcept>

namespace notavio {
namespace {

constexpr auto kApp = SettingOwner::Application;
constexpr auto kDocument = SettingOwner::Document;

// The places that the rows name.
constexpr TSettingPlace kHidden{kApp, "", ""};
constexpr TSettingPlace kGeneral{kApp, "General", "Program"};
constexpr TSettingPlace kAutoSave{kApp, "General", "Autosave"};
constexpr TSettingPlace kEditing{kApp, "Editing", "Score editor"};
constexpr TSettingPlace kPalettes{kApp, "Editing", "Palettes' options"};
constexpr TSettingPlace kTablature{kApp, "Editing", "Tablature"};
constexpr TSettingPlace kSymbolColors{kApp, "Colors", "Symbols"};
constexpr TSettingPlace kSelectionColors{kApp, "Colors", "Selection"};
constexpr TSettingPlace kPageColors{kApp, "Colors", "Pages"};
constexpr TSettingPlace kPrinting{kApp, "Printing", "Printing"};
constexpr TSettingPlace kRecognition{kApp, "Recognition", "After recognition"};
constexpr TSettingPlace kMusicXmlExport{kApp, "Music XML", "Music XML export options"};
constexpr TSettingPlace kNotationProgram{kApp, "Music XML", "Other notation program"};

constexpr TSettingPlace kSystems{kDocument, "Layout", "Systems"};
constexpr TSettingPlace kMeasures{kDocument, "Layout", "Measures"};
constexpr TSettingPlace kVoices{kDocument, "Symbols", "Voices"};
constexpr TSettingPlace kTuplets{kDocument, "Symbols", "Tuplets"};
constexpr TSettingPlace kRehearsalMarks{kDocument, "Symbols", "Rehearsal marks"};
constexpr TSettingPlace kGuitarChords{kDocument, "Guitar chords", "Chord symbols"};
constexpr TSettingPlace kChordNameFont{kDocument, "Guitar chords", "Chord names"};
constexpr TSettingPlace kMultiRestFont{kDocument, "Text symbols", "Multimeasure rests"};
constexpr TSettingPlace kTupletFont{kDocument, "Text symbols", "Tuplets"};
constexpr TSettingPlace kDynamicsFont{kDocument, "Text symbols", "Dynamics"};
constexpr TSettingPlace kCodaFont{kDocument, "Text symbols", "Coda markings"};
constexpr TSettingPlace kTempoFont{kDocument, "Text symbols", "Tempo"};
constexpr TSettingPlace kExpressionFont{kDocument, "Text symbols", "Expression"};
constexpr TSettingPlace kOctavaFont{kDocument, "Text symbols", "Octavas"};
constexpr TSettingPlace kPerformance{kDocument, "Playback", "Rhythm"};
constexpr TSettingPlace kSwing{kDocument, "Playback", "Swing"};
constexpr TSettingPlace kRandomizer{kDocument, "Playback", "Randomizer"};

constexpr int kWhite = 0xFFFFFF;

using Table = std::vector<TSettingInfo>;
using Text = std::string_view;

void AddChoice(Table& table, int id, Text name, TSettingPlace place, int value, Text label,
               std::initializer_list<Text> choices)
{
    const int last = static_cast<int>(choices.size()) - 1;
    table.push_back({id, name, SettingKind::Choice, place, label, value, 0, last, {}, choices});
}

void AddFont(Table& table, TFontSettings font, Text name, TSettingPlace place, bool bold)
{
    table.push_back({font.face.id, name, SettingKind::Face, place, "Font", 0, 0, 0, "Times New Roman"});
    table.push_back({font.bold.id, name, SettingKind::Flag, place, "Bold", bold});
    table.push_back({font.italic.id, name, SettingKind::Flag, place, "Italic", true});
    table.push_back({font.underline.id, name, SettingKind::Flag, place, "Underline", false});
    table.push_back({font.sizePercent.id, name, SettingKind::Number, place, "Size (in %)", 100, 10, 300});
}

void AddSeries(Table& table, int id, Text name, SettingKind kind, int minimum, int maximum,
               std::initializer_list<int> values)
{
    for (const int value : values)
        table.push_back({id++, name, kind, kHidden, "", value, minimum, maximum});
}

Table BuildTable()
{
    Table table;
#define FLAG(name, id, place, value, label) table.push_back({id, #name, SettingKind::Flag, k##place, label, value});
#define NUMBER(name, id, place, value, minimum, maximum, label)                                                        \
    table.push_back({id, #name, SettingKind::Number, k##place, label, value, minimum, maximum});
#define CHOICE(name, id, place, value, label, ...)                                                                     \
    AddChoice(table, id, #name, k##place, static_cast<int>(setting::value), label, {__VA_ARGS__});
#define COLOR(name, id, place, value, label)                                                                           \
    table.push_back({id, #name, SettingKind::Color, k##place, label, value, 0, kWhite});
#define TEXT(name, id, place, value, label)                                                                            \
    table.push_back({id, #name, SettingKind::Text, k##place, label, 0, 0, 0, value});
#define FACE(name, id, place, value, label)                                                                            \
    table.push_back({id, #name, SettingKind::Face, k##place, label, 0, 0, 0, value});
#define FILE_PATH(name, id, place, value, label)                                                                       \
    table.push_back({id, #name, SettingKind::FilePath, k##place, label, 0, 0, 0, value});
#define FONT(name, id, place, bold) AddFont(table, setting::name, #name, k##place, bold);
#define NUMBERS(name, id, minimum, maximum, ...)                                                                       \
    AddSeries(table, id, #name, SettingKind::Number, minimum, maximum, {__VA_ARGS__});
#define COLORS(name, id, ...) AddSeries(table, id, #name, SettingKind::Color, 0, kWhite, {__VA_ARGS__});
#include "base/settings/setting_rows.inc"
    return table;
}

std::vector<short> BuildIndexById()
{
    const auto table = GetSettingTable();
    std::vector<short> indexes(std::ranges::max_element(table, {}, &TSettingInfo::id)->id + 1, -1);
    short index = 0;
    for (const TSettingInfo& info : table)
        indexes[info.id] = index++;
    return indexes;
}

} // namespace

std::span<const TSettingInfo> GetSettingTable()
{
    static const Table table = BuildTable();
    return table;
}

int FindSettingIndex(int id)
{
    static const std::vector<short> indexes = BuildIndexById();
    return id >= 0 && id < std::ssize(indexes) ? indexes[id] : -1;
}

const TSettingInfo& GetSettingInfo(int id)
{
    const int index = FindSettingIndex(id);
    if (index < 0)
        throw std::out_of_range("unknown setting " + std::to_string(id));
    return GetSettingTable()[index];
}

int GetDefaultNumber(int id)
{
    return GetSettingInfo(id).defaultNumber;
}

} // namespace notavio
