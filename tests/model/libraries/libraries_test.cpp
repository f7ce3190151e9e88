#include "base/files.h"
#include "model/libraries/drum_pattern_plan.h"
#include "model/libraries/drum_staff_map.h"
#include "model/libraries/guch_library.h"
#include "model/libraries/instrument_templates.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <set>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gives each test an empty work folder.
class Libraries : public testing::Test {
protected:
    Libraries()
    {
        const char* previous = std::getenv(kVariable);
        m_previous = previous ? previous : "";
        setenv(kVariable, m_folder.Path().c_str(), 1);
    }
    ~Libraries() override { setenv(kVariable, m_previous.c_str(), 1); }

    static void Put(const std::filesystem::path& path, TByteSpan bytes) { ASSERT_TRUE(WriteFileSafely(path, bytes)); }

    static constexpr const char* kVariable = "XDG_DATA_HOME";
    CTempFolder m_folder;
    std::string m_previous;
};

std::vector<std::string> Describe(const CDrumPatternPlan& plan)
{
    std::vector<std::string> lines;
    for (const CDrumData& entry : plan.GetEntries()) {
        const std::string last = entry.RunsToTheEnd() ? "" : std::to_string(entry.GetLastMeasure());
        lines.push_back(entry.GetName() + std::to_string(entry.GetFirstMeasure()) + "-" + last);
    }
    return lines;
}

CGuitarChordDef FindByName(const CGuchLibrary& library, const std::string& name)
{
    return *std::ranges::find(library.GetChords(), name, [](const auto& chord) { return chord.FormatName(false); });
}

TEST_F(Libraries, NamesFallBackToNumbersAndCustomNamesComeFromTheirFile)
{
    EXPECT_EQ(GetInstrumentName(0, NameSet::Numeric), " - 1 - ");
    EXPECT_EQ(GetInstrumentName(34, NameSet::GeneralMidiDrums), " - 35 - ");
    EXPECT_EQ(GetInstrumentName(81, NameSet::RolandGsDrums), "Open Triangle");

    ASSERT_TRUE(SaveCustomNamesFile(NameSet::Mt32, NameSet::GeneralMidiDrums, m_folder / "a.cif"));
    LoadCustomInstrumentNames();
    EXPECT_EQ(GetInstrumentName(0, NameSet::Custom), "Acou Piano 1");

    Put(m_folder / "a.cif", AsBytes("[DrumNames]\r\n5=  Bass  \r\n999=x\r\n"));
    LoadCustomInstrumentNames();
    EXPECT_EQ(GetInstrumentName(5, NameSet::CustomDrums), "Bass");
    EXPECT_EQ(GetInstrumentName(5, NameSet::Custom), "");

    std::filesystem::remove(m_folder / "a.cif");
    LoadCustomInstrumentNames();
    EXPECT_EQ(GetInstrumentName(0, NameSet::Custom), "Grand Piano");
}

TEST_F(Libraries, SavedTemplatesBecomeTheDefaults)
{
    CInstrumentTemplates templates;
    EXPECT_EQ(templates.GetName(0), "Piano");
    templates.Truncate(1);
    templates.AddTemplate({"Flûte, \"d'amour\" \\ with a long name", "Fl", 73, -3, 0x112233, true});
    templates.SetInstrumentNameSet(NameSet::Mt32);
    ASSERT_TRUE(templates.SaveUserDefaults());

    EXPECT_EQ(CInstrumentTemplates(), templates);
    EXPECT_EQ(templates.GetName(1), "Flûte, \"d'amour\" \\ with a");
    EXPECT_THAT(std::string(AsText(*ReadFile(GetUserFilePath("instemp.def")))),
                HasSubstr("  0, \"Piano\\0....................\", \"Pno\\0........\",   0,   0, 0,   0, "));
}

TEST_F(Libraries, MergingTemplatesAddsOnlyWhatIsMissing)
{
    CInstrumentTemplates all;
    CInstrumentTemplates few;
    few.Truncate(2);
    few.SetName(0, "Fortepiano");
    const int count = all.GetCount();
    EXPECT_THAT(all.Merge(few), ElementsAre(count, 1));
    all.Merge(all);
    EXPECT_EQ(all.GetCount(), count + 1);
}

TEST_F(Libraries, EveryDrumOfAPartGetsAPlace)
{
    const std::pair<std::vector<int>, int> cases[] = {
        {{81}, 1}, {{38, 36}, 2}, {{36, 38, 42, 49}, 3}, {{36, 38, 42, 49, 60, 61, 75}, 5}};
    for (const auto& [keys, lineCount] : cases) {
        CDrumStaffMap map;
        CDrumStaffMap::TKeySet used;
        for (const int key : keys)
            used.set(key);
        ASSERT_EQ(map.ArrangeKeys(used), lineCount);
        for (const int key : keys)
            EXPECT_EQ(map.GetKey(lineCount, map.FindStep(lineCount, key).value()), key);
        EXPECT_EQ(map.GetKey(5, 5), 38);
    }
}

TEST_F(Libraries, ThePlanCoversEveryMeasureOnce)
{
    CDrumPatternPlan plan;
    plan.AddEntry("Rock", 4, 7);
    EXPECT_THAT(Describe(plan), ElementsAre("0-3", "Rock4-7", "8-"));
    plan.AddEntry("Rock", 8, 9);
    plan.AddEntry("Pop", 8, 11);
    EXPECT_THAT(Describe(plan), ElementsAre("0-3", "Rock4-7", "Pop8-11", "12-"));
    EXPECT_EQ(plan.FindMeasure(11)->GetName(), "Pop");

    plan.Select(1);
    EXPECT_EQ(plan.GetEndMaximum(), 10);
    plan.SwapWithNext();
    EXPECT_THAT(Describe(plan), ElementsAre("0-3", "Pop4-7", "Rock8-11", "12-"));
    plan.Select(3);
    EXPECT_EQ(plan.GetBeginMinimum(), 9);
    plan.DeleteSelected();
    EXPECT_THAT(Describe(plan), ElementsAre("0-3", "Pop4-7", "Rock8-"));
    plan.AddOpenEnded("", 20);
    EXPECT_THAT(Describe(plan), ElementsAre("0-3", "Pop4-7", "Rock8-19", "20-"));
    EXPECT_TRUE(plan.LoadStyles());
}

TEST_F(Libraries, AUsersStyleReplacesTheBuiltInOneAndDamageIsRefused)
{
    CDrumData mine("Rock", 4, 99);
    mine.AddEvent({.measure = 2, .beat = 1, .fraction = 500, .key = 38, .duration = 250, .velocity = 90});
    mine.ExtendMeasures(4);
    const std::size_t styleCount = ListDrumStyles().size();
    ASSERT_TRUE(mine.Save());
    EXPECT_EQ(ListDrumStyles().size(), styleCount);

    CDrumData loaded("Rock", 4, 99);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded, mine);
    EXPECT_EQ(loaded.GetEventsOfBar(10).at(0).GetTime(172032, 4), 64512);

    TBytes bytes = *ReadFile(mine.GetStylePath(true));
    bytes[9] = 0; // the pattern length
    Put(mine.GetStylePath(true), bytes);
    ASSERT_TRUE(loaded.Load(false));
    EXPECT_EQ(loaded.GetPatternMeasure(10), 0);
    bytes.pop_back();
    Put(mine.GetStylePath(true), bytes);
    EXPECT_FALSE(loaded.Load());
    EXPECT_FALSE(loaded.IsLoaded());

    mine.SetName("../escape");
    EXPECT_FALSE(mine.Save());
}

TEST_F(Libraries, EveryDefaultChordSoundsItsName)
{
    const std::map<std::string, std::set<int>> intervalsOfKind = {
        {"", {0, 4, 7}},           {"M", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},     {"M7", {0, 4, 7, 11}},     {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
        {"9", {0, 2, 4, 7, 10}},   {"m9", {0, 2, 3, 7, 10}},  {"M9", {0, 2, 4, 7, 11}},  {"11", {0, 2, 5, 7, 10}},
        {"13", {0, 4, 7, 9, 10}},  {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},    {"aug", {0, 4, 8}},
        {"sus", {0, 5, 7}},        {"7sus", {0, 5, 7, 10}},   {"(add9)", {0, 2, 4, 7}},  {"7(b5)", {0, 4, 6, 10}},
        {"7(#5)", {0, 4, 8, 10}},  {"7-9", {0, 1, 4, 7, 10}}, {"7+9", {0, 3, 4, 7, 10}}, {"m7(b5)", {0, 3, 6, 10}},
        {"m(maj7)", {0, 3, 7, 11}}};
    const int openKeys[] = {40, 45, 50, 55, 59, 64};
    CGuchLibrary library;
    ASSERT_GT(library.LoadDefault(), 500);

    for (const CGuitarChordDef& chord : library.GetChords()) {
        std::set<int> intervals;
        for (int i = 0; i < chord.stringCount; ++i) {
            const int fret = chord.strings[i].row == 0 ? 0 : chord.strings[i].row + chord.baseFret - 1;
            if (chord.strings[i].mark == StringMark::Played)
                intervals.insert((openKeys[i] + fret - chord.root.GetPitchClass()) % 12);
        }
        const std::string name = chord.FormatName(false);
        const std::string kind = name.substr(chord.root.Format().size());
        std::set<int> expected = intervalsOfKind.at(kind);
        if (kind == "13" && intervals.contains(2))
            expected.insert(2);
        if (expected.size() > 3 && !intervals.contains(7))
            expected.erase(7);
        EXPECT_EQ(intervals, expected) << name << " at fret " << chord.baseFret;
    }
}

TEST_F(Libraries, AFingeringIsNamedToSuitTheKey)
{
    CGuchLibrary library;
    library.LoadDefault();
    const std::tuple<const char*, bool, bool, const char*> cases[] = {
        {"F", false, false, "F"}, {"F#", false, true, "Gb"}, {"Bb", true, false, "A#"}, {"G#m", true, false, "G#m"}};
    for (const auto& [source, sharps, flats, expected] : cases) {
        CGuitarChordDef chord;
        chord.CopyFingeringFrom(FindByName(library, source));
        library.NameFingering(chord, sharps, flats);
        EXPECT_EQ(chord.FormatName(false), expected);
    }
}

TEST_F(Libraries, ADamagedChordFileLeavesTheLibraryAlone)
{
    CGuchLibrary library;
    EXPECT_EQ(library.LoadUserLibrary(), CGuchLibrary::LoadResult::Loaded);
    const int defaultCount = library.GetCount();
    library.RemoveChord(0);
    ASSERT_TRUE(library.Save(GetUserChordLibraryPath()));

    CGuchLibrary reloaded;
    reloaded.LoadUserLibrary();
    EXPECT_EQ(reloaded.GetChords(), library.GetChords());

    TBytes bytes = *ReadFile(GetUserChordLibraryPath());
    bytes.pop_back();
    Put(GetUserChordLibraryPath(), bytes);
    EXPECT_EQ(reloaded.Load(GetUserChordLibraryPath()), CGuchLibrary::LoadResult::NotALibrary);
    EXPECT_EQ(reloaded.GetCount(), defaultCount - 1);
    EXPECT_EQ(reloaded.LoadUserLibrary(), CGuchLibrary::LoadResult::NotALibrary);
    EXPECT_EQ(reloaded.GetCount(), defaultCount);
}

TEST_F(Libraries, OldChordFilesCountBarreRowsDifferently)
{
    for (const auto& [version, word] : {std::pair{1, 0x5293}, {2, 0x5393}}) {
        CByteWriter writer(ByteOrder::LittleEndian);
        writer.WriteText("glib");
        writer.WriteU32(version);
        writer.WriteU32(1);
        writer.WriteBytes(TBytes(14, 0xFF));
        writer.WriteBytes(CGuitarChordDef().PackHead());
        writer.WriteU16(0x5393);
        writer.WriteBytes(TBytes(30));
        Put(m_folder / "old.gcl", writer.Bytes());

        CGuchLibrary library;
        ASSERT_EQ(library.Load(m_folder / "old.gcl"), CGuchLibrary::LoadResult::Loaded);
        EXPECT_EQ(library.GetChords().at(0).strings[0].ToWord(), word);
    }
}

} // namespace
} // namespace notavio
