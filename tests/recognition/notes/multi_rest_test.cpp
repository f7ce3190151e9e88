// Rests of several bars on engraved pages, and the reading of their numbers.
#include "images/gear.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "ocr/ocr_item.h"
#include "recognition/notes/multi_rest_detector.h"
#include "recognition/run/page_recognizer.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

TEST(MultiRests, EachBarOfRestsGetsTheNumberWrittenAboveIt)
{
    CGear holder;
    const TRecogOptions options{.readText = false};
    CProgress progress;
    const std::string file = TestData("pages/multirest.tif");
    ASSERT_TRUE(holder.LoadPage(file, 1));
    CPageRecognizer recognizer(CRecogItem{file, 1}, holder, options, progress);
    CResult<TRecognizedPage> page = recognizer.RecognizePage();
    ASSERT_TRUE(page);
    std::vector<int> counts; // 0 for a bar that stands for itself.
    for (const auto& bar : page->score->GetParts().front()->GetSystemManager().GetSystems())
        counts.push_back(bar->GetMultiRestCount());
    EXPECT_THAT(counts, testing::ElementsAre(0, 2, 0, 3, 10, 0, 24, 0));
}

COcrItem Read(const char* text, const char* alternative = "")
{
    COcrItem item;
    item.text = text;
    item.alternative = alternative;
    return item;
}

TEST(MultiRests, TheNumberIsReadFromDigitsAndTheLettersThatLookLikeThem)
{
    struct TCase {
        const char* name;
        std::vector<COcrItem> read;
        std::optional<int> count;
    };
    const TCase cases[] = {
        {"digits", {Read("1"), Read("2")}, 12},
        {"a letter l for a one", {Read("l"), Read("2")}, 12},
        {"round letters for noughts", {Read("1"), Read("o"), Read("O")}, 100},
        {"an unread glyph by its nearest character", {Read("2"), Read("@", "4")}, 24},
        {"other letters are passed over", {Read("x"), Read("8")}, 8},
        {"nothing readable", {Read("*"), Read("-")}, std::nullopt},
        {"only noughts", {Read("0")}, std::nullopt},
        {"more digits than any count has", {Read("1"), Read("t"), Read("l"), Read("I")}, std::nullopt},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ReadBarCount(test.read), test.count);
    }
}

} // namespace
} // namespace notavio
