#include "platform/canvas/score_printing.h"

#include "base/files.h"
#include "tests/support/files.h"
#include "tests/support/sample_quartet.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(ScorePrinting, ThePdfHoldsEveryPageOnItsPaperAsVectorsEvenFromTheLongView)
{
    CScore score;
    CSampleQuartet(score, 20);
    CPartPageTemplates templates;
    templates.mode = PageLayoutMode::FromRecognition;
    templates.AddRecognizedPage({});
    templates.AddRecognizedPage({.width = 106920, .height = 75600});
    score.GetPart(0)->SetPageTemplates(templates);
    score.SetViewMode(ViewMode::Long);

    const CTempFolder folder;
    ASSERT_TRUE(WriteScorePdf(score, folder / "score.pdf"));
    EXPECT_EQ(score.GetPageCount(), 1);
    QPdfDocument pdf;
    pdf.load(QString::fromStdString(folder / "score.pdf"));
    ASSERT_EQ(pdf.pageCount(), CountPrintedPages(score));
    EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(612, 792));
    EXPECT_EQ(pdf.pagePointSize(1).toSize(), QSize(842, 595));
    EXPECT_TRUE(pdf.getAllText(0).text().contains("Quartet"));
    const TBytes bytes = *ReadFile(folder / "score.pdf");
    EXPECT_NE(AsText(bytes).find("Bravura"), std::string_view::npos);
    EXPECT_EQ(AsText(bytes).find("/Subtype /Image"), std::string_view::npos);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(folder / "second.pdf"));
    ASSERT_TRUE(PrintScore(score, printer, {1, 1}));
    pdf.load(printer.outputFileName());
    EXPECT_EQ(pdf.pageCount(), 1);
    EXPECT_EQ(RenderPage(score, 0, 150).size(), QSize(1275, 1650));
}

TEST(ScorePrinting, ReportsWhatCannotBeWritten)
{
    const CTempFolder folder;
    CScore score;
    EXPECT_FALSE(WriteScorePdf(score, folder / "empty.pdf"));
    EXPECT_FALSE(WritePagePng(score, 0, 150, folder / "empty.png"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    CSampleQuartet(score, 1);
    EXPECT_FALSE(WriteScorePdf(score, folder / "missing" / "score.pdf"));
}

} // namespace
} // namespace notavio
