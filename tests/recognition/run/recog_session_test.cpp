#include "recognition/run/recog_session.h"

#include "images/gear.h"
#include "images/rotation.h"
#include "images/tiff_file.h"
#include "model/score/enf_file.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "recognition/run/recog_score.h"
#include "tests/recognition/drawn_page.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

CImage PageOf(std::initializer_list<int> systemSizes)
{
    CImage image = BlankPage();
    int top = 300;
    for (const int size : systemSizes) {
        DrawSystem(image, {top}, size);
        top += 200 * size + 150;
    }
    return image;
}

class RecogSession : public testing::Test, public CSilentPrompts {
protected:
    bool Ask(const TQuestion& question) override
    {
        m_questions.push_back(question.text);
        return m_goOn;
    }

    void AddFile(const char* name, const std::vector<CImage>& images, int dpi = 300)
    {
        std::vector<DibImage> pages;
        for (const CImage& image : images)
            pages.push_back({image, {dpi, dpi}});
        ASSERT_TRUE(SaveImages(m_folder / name, pages, TiffCompression::PackBits));
        ASSERT_TRUE(m_list.AddFile(m_folder / name));
    }

    TRecogResult Recognize(int workers, const TRecogOptions& options = {.readText = false})
    {
        m_questions.clear();
        CWorkerProgress progress(workers);
        return CRecogSession(m_list, options, *this, progress).Run();
    }

    // The score of all pages as it would be saved.
    TBytes RecognizeToENF(int workers)
    {
        const TRecogOptions options;
        TRecogResult result = Recognize(workers, options);
        CScoreDocument document;
        CProgress merging;
        std::unique_ptr<CScore> score = MergeIntoScore(result, document, options, merging);
        if (!score)
            return {};
        document.SetScore(std::move(score));
        return WriteENF(document);
    }

    CTempFolder m_folder;
    CRecogList m_list;
    std::vector<std::string> m_questions;
    bool m_goOn = true;
};

TEST_F(RecogSession, BadPagesAreReportedAndTheRestKeepTheirOrderAndParts)
{
    AddFile("first.tif", {PageOf({3, 2}), BlankPage(), PageOf({5, 2})});
    m_list.BeginPart("Trio");
    m_list.AddPage(m_folder / "missing.tif", 1);
    AddFile("second.tif", {PageOf({5}), PageOf({1})});

    for (const int workers : {1, 8}) {
        const TRecogResult result = Recognize(workers);
        std::vector<std::string> pages;
        for (const TRecognizedPage& page : result.pages)
            pages.push_back((page.startsPart ? m_list.GetPartName(page.item.part) + ": " : "") + page.item.Title());
        EXPECT_THAT(pages, ElementsAre("first: first.tif, p. 1", "first.tif, p. 3", "Trio: second.tif, p. 1",
                                       "second.tif, p. 2"));
        EXPECT_THAT(m_questions,
                    testing::UnorderedElementsAre(StartsWith("Recognition failed for page first.tif, p. 2"),
                                                  StartsWith("Recognition failed for page missing.tif")));
        EXPECT_EQ(result.stats.FormatReport(), "Number of Systems Found = 6  system(s) found on 4 pages\n"
                                               "Largest System Found = 5 part(s) found in 2 systems\n"
                                               "Smallest System Found = 1 part(s) found in 1 system on Page 4\n");
    }
}

TEST_F(RecogSession, CancellingAtAFailureKeepsOnlyTheFinishedPages)
{
    AddFile("pages.tif", {PageOf({2}), BlankPage(), PageOf({2})});
    m_goOn = false;
    const TRecogResult result = Recognize(1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.pages.size(), 1u);
}

TEST_F(RecogSession, ASkewedPageIsTurned)
{
    AddFile("skewed.tif", {ThreeShearRotate(PageOf({2, 2}), 1.5)});
    const TRecogResult result = Recognize(1);
    ASSERT_EQ(result.pages.size(), 1u);
    EXPECT_NEAR(result.pages[0].rotation, -1.5, 0.1);
    EXPECT_THAT(result.pages[0].systemSizes, ElementsAre(2, 2));
}

TEST_F(RecogSession, AnEngravedPageTurnedByAFewDegreesIsTurnedBack)
{
    CGear holder;
    ASSERT_TRUE(holder.LoadPage(TestData("pages/lines.tif"), 1));
    AddFile("level.tif", {holder.GetImage()});
    const TRecogResult level = Recognize(1);
    ASSERT_EQ(level.pages.size(), 1u);
    ASSERT_FALSE(level.pages[0].systemSizes.empty());

    for (const double degrees : {2.5, -3.0}) {
        SCOPED_TRACE(degrees);
        m_list = CRecogList();
        AddFile("turned.tif", {ThreeShearRotate(holder.GetImage(), degrees)});
        const TRecogResult turned = Recognize(1);
        ASSERT_EQ(turned.pages.size(), 1u);
        EXPECT_NEAR(turned.pages[0].rotation, -degrees, 0.2);
        EXPECT_EQ(turned.pages[0].systemSizes, level.pages[0].systemSizes);
    }
}

TEST_F(RecogSession, OneWorkerAndEightMakeTheSameScore)
{
    for (const char* name : {"jumps.tif", "voices.tif", "lines_on_pages.tif", "dynamics.tif", "arcs.tif"})
        ASSERT_TRUE(m_list.AddFile(TestData(std::string("pages/") + name)));
    const TBytes alone = RecognizeToENF(1);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(RecognizeToENF(8), alone);
}

TEST_F(RecogSession, AWronglyStatedResolutionIsAskedAboutOnce)
{
    AddFile("large.tif", {PageOf({1}), PageOf({1})}, 100);
    AddFile("enough.tif", {PageOf({1})}, 200);
    const TRecogResult result = Recognize(3);
    EXPECT_THAT(m_questions, ElementsAre(HasSubstr("original 100 dpi and will be rescaled to new 310 dpi")));
    ASSERT_EQ(result.pages.size(), 3u);
    EXPECT_EQ(result.pages[1].resolution, 310);
    EXPECT_EQ(result.pages[2].resolution, 200);
}

TEST_F(RecogSession, RescanEndsTheWholeRun)
{
    AddFile("good.tif", {PageOf({1})});
    AddFile("coarse.tif", {CImage(600, 800), CImage(600, 800)}, 100);
    m_goOn = false;
    const TRecogResult result = Recognize(3);
    EXPECT_THAT(m_questions, ElementsAre(HasSubstr("should probably be rescanned")));
    EXPECT_TRUE(result.rescanWanted);
    EXPECT_TRUE(result.pages.empty());
}

} // namespace
} // namespace notavio
