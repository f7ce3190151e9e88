#include "ui/recognition/recognition_dlg.h"

#include "base/settings/settings.h"
#include "base/text.h"
#include "images/page_file.h"
#include "images/tiff_file.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "ui/recognition/preview_wnd.h"
#include "ui/recognition/recognition_feature.h"
#include "ui/view/notavio4_doc.h"

#include "tests/support/dialogs.h"
#include "tests/support/files.h"

#include <QInputDialog>

#include <gmock/gmock.h>

namespace notavio {
namespace {

using testing::ElementsAre;

class RecognitionDlg : public testing::Test {
protected:
    // A file of blank pages.
    std::filesystem::path MakePages(const std::string& name, int count)
    {
        const std::vector<DibImage> pages(count, DibImage{CImage(64, 48), {300, 300}});
        const std::filesystem::path path = m_folder / name;
        EXPECT_TRUE(SaveImages(path, pages, TiffCompression::Group4));
        return path;
    }

    std::vector<std::string> ListPages(const CRecogList& list)
    {
        std::vector<std::string> pages;
        for (int index = 0; index < list.GetCount(); ++index) {
            const CRecogItem& item = list.GetItem(index);
            pages.push_back(
                Format("%s:%s:%d", list.GetPartName(item.part).c_str(), item.path.filename().c_str(), item.pageNumber));
        }
        return pages;
    }

    CTempFolder m_folder;
    CRecognitionDlg m_dialog{nullptr};
};

TEST_F(RecognitionDlg, EachPageIsARowAndNumbersSortByValue)
{
    EXPECT_EQ(m_dialog.AddFile(MakePages("page-100.tif", 1)), 1);
    EXPECT_EQ(m_dialog.AddFile(MakePages("three.tif", 3)), 3);
    EXPECT_EQ(m_dialog.AddFile(MakePages("page-11.tif", 1)), 1);
    EXPECT_THAT(m_dialog.GetRowTexts(),
                ElementsAre("page-11.tif", "page-100.tif", "three.tif p  1", "three.tif p  2", "three.tif p  3"));

    CDialogUser user;
    user.ExpectMessage("unsupported format");
    EXPECT_EQ(m_dialog.AddFile(m_folder / "missing.tif"), 0);
}

TEST_F(RecognitionDlg, PagesAreMovedAndHandedOverAsOnePartInTheirOrder)
{
    m_dialog.AddFile(MakePages("a.tif", 2));
    m_dialog.AddFile(MakePages("b.tif", 1));
    m_dialog.SelectRows({0});
    m_dialog.MoveUp(); // the first row stays first
    m_dialog.SelectRows({2});
    m_dialog.MoveUp();
    m_dialog.MoveUp();
    m_dialog.accept();
    EXPECT_THAT(ListPages(m_dialog.GetPages()), ElementsAre("b:b.tif:1", "b:a.tif:1", "b:a.tif:2"));
}

TEST_F(RecognitionDlg, GroupedPagesBecomeAPartOfTheirOwn)
{
    m_dialog.AddFile(MakePages("piano.tif", 2));
    m_dialog.AddFile(MakePages("voice.tif", 1));
    CDialogUser user;
    user.Expect<QInputDialog>([](QInputDialog& dialog) {
        EXPECT_EQ(dialog.textValue(), "piano");
        dialog.setTextValue("Piano");
        dialog.accept();
    });
    m_dialog.SelectRows({0, 1});
    m_dialog.GroupToPart();
    EXPECT_THAT(m_dialog.GetRowTexts(), ElementsAre("PART: Piano", "voice.tif"));

    // A list of parts and loose pages cannot be started.
    m_dialog.accept();
    EXPECT_EQ(m_dialog.GetPages().GetCount(), 0);

    user.Expect<QInputDialog>([](QInputDialog& dialog) {
        dialog.setTextValue("Voice");
        dialog.accept();
    });
    m_dialog.SelectRows({1});
    m_dialog.GroupToPart();
    m_dialog.accept();
    EXPECT_THAT(ListPages(m_dialog.GetPages()),
                ElementsAre("Piano:piano.tif:1", "Piano:piano.tif:2", "Voice:voice.tif:1"));
}

TEST_F(RecognitionDlg, SavingWritesAllPagesIntoOneFileThatTheListThenShows)
{
    m_dialog.AddFile(MakePages("a.tif", 2));
    m_dialog.AddFile(MakePages("b.tif", 2));
    CDialogUser user;
    user.ExpectFileDialog(m_folder / "all");
    m_dialog.SaveAs();
    EXPECT_EQ(*GetImageFilePageCount(m_folder / "all.tif"), 4);
    EXPECT_THAT(m_dialog.GetRowTexts(), ElementsAre("all.tif p  1", "all.tif p  2", "all.tif p  3", "all.tif p  4"));
}

TEST(PreviewWnd, PagesShrinkByAWholeFactorToFitTheirRoom)
{
    EXPECT_EQ(GetPreviewDivisor({2480, 3508}, {200, 280}), 13);
    EXPECT_EQ(GetPreviewDivisor({100, 80}, {200, 280}), 1);
    EXPECT_EQ(GetPreviewDivisor({1000, 100}, {200, 280}), 5);

    // Ink shows darker the more of a square it covers; a blank page stays white.
    CImage page(4, 2);
    page.SetPixel(0, 0, true);
    page.SetPixel(2, 0, true);
    page.SetPixel(3, 0, true);
    page.SetPixel(2, 1, true);
    page.SetPixel(3, 1, true);
    const QImage preview = RenderBilevelPreview(page, 2);
    EXPECT_EQ(preview.size(), QSize(2, 1));
    EXPECT_GT(qGray(preview.pixel(0, 0)), qGray(preview.pixel(1, 0)));
    EXPECT_EQ(qGray(preview.pixel(1, 0)), 0);
    EXPECT_EQ(qGray(RenderBilevelPreview(CImage(4, 2), 2).pixel(0, 0)), 255);
}

TEST(Recognition, ChosenPagesBecomeAScoreBesideItsScans)
{
    AppSettings().Set(setting::kShowSystemReport, false);
    CRecogList pages;
    pages.BeginPart("Marks");
    pages.AddPage(TestData("pages/marks.tif"), 1);
    const TDocumentResult document = RecognizeDocumentPages(pages);
    ASSERT_TRUE(document) << document.Error().message;
    auto& score = static_cast<CNotavio4Doc&>(**document);
    EXPECT_EQ(score.GetTitle(), "Marks");
    EXPECT_TRUE(score.IsModified());
    ASSERT_FALSE(score.GetScore().GetParts().empty());
    EXPECT_TRUE(score.HasPageImages());
    AppSettings().Reset(setting::kShowSystemReport);
}

} // namespace
} // namespace notavio
