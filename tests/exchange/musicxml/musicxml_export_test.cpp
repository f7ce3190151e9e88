#include "base/progress.h"
#include "base/prompts.h"
#include "exchange/musicxml/musicxml_export.h"
#include "exchange/musicxml/musicxml_import.h"
#include "tests/support/files.h"
#include "tests/support/test_score.h"

#include <gmock/gmock.h>

#include <fstream>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each chord or rest of a measure as "time keys/length", in quarters.
std::vector<std::string> Describe(const CMeasure& measure)
{
    std::vector<std::string> found;
    for (const CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        for (const CDurationChunk* member : event->GetMembers()) {
            if (member->IsHidden())
                continue;
            std::string keys;
            for (const CNoteBaseChunk* note : member->GetNotes())
                keys += (keys.empty() ? "" : ",") + std::to_string(note->GetKey());
            found.push_back(Format("%g %s/%g", event->GetTime() / double(kQuarterTicks),
                                   keys.empty() ? "r" : keys.c_str(), member->GetLength(true) / double(kQuarterTicks)));
        }
    }
    return found;
}

class CRecordingPrompts : public IPrompts {
public:
    void ShowMessage(Severity, const std::string& text) override { messages.push_back(text); }
    bool Ask(const TQuestion& question) override
    {
        messages.push_back(question.text);
        return answer;
    }

    std::vector<std::string> messages;
    bool answer = false;
};

TEST(MusicXmlExport, ComesBackAsItWasWritten)
{
    CTestScore written({"treble key:2 3/4 f#4/4 g4+b4 r | c#5/2. v2 a3/4 r/2", "bass d3/2. | d2/2."});
    const CTempFolder folder;
    CProgress progress;
    ASSERT_TRUE(ExportMusicXml(written.GetScore(), folder / "song.xml", progress));

    CScoreDocument read;
    const CStatus imported = ImportMusicXml(read, folder / "song.xml", progress);
    ASSERT_TRUE(imported) << imported.Error().message;
    const CSystemManager& grid = read.GetScore().GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid.GetStaffCount(), 2);
    EXPECT_THAT(Describe(*grid.GetMeasure(0, 0)), ElementsAre("0 66/1", "1 67,71/1", "2 r/1"));
    EXPECT_THAT(Describe(*grid.GetMeasure(1, 0)), ElementsAre("0 73/3", "0 57/1", "1 r/2"));
    EXPECT_THAT(Describe(*grid.GetMeasure(1, 1)), ElementsAre("0 38/3"));
}

TEST(MusicXmlExport, AsksBeforeTheFilesOfFurtherPartsReplaceOthers)
{
    CTestScore score({"treble c4/1"});
    score.AddPart({"treble d4/1"});
    const CTempFolder folder;
    const std::vector<std::filesystem::path> files = ListMusicXmlFiles(score.GetScore(), folder / "song.xml");
    ASSERT_THAT(files, ElementsAre(folder / "song_part1.xml", folder / "song_part2.xml"));

    CRecordingPrompts prompts;
    EXPECT_TRUE(ConfirmMusicXmlFiles(score.GetScore(), folder / "song.xml", prompts));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("2 score parts")));

    std::ofstream(files[1]) << "kept";
    prompts.messages.clear();
    EXPECT_FALSE(ConfirmMusicXmlFiles(score.GetScore(), folder / "song.xml", prompts));
    ASSERT_EQ(prompts.messages.size(), 2U);
    EXPECT_THAT(prompts.messages[1], HasSubstr("song_part2.xml"));
}

} // namespace
} // namespace notavio
