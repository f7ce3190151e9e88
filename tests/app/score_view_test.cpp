#include "base/files.h"
#include "images/page_file.h"
#include "images/tiff_file.h"
#include "model/layout/part_layout.h"
#include "model/operations/undo_transaction.h"
#include "model/score/auto_save.h"
#include "model/score/enf_file.h"
#include "model/score/measure.h"
#include "model/score/new_score.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"
#include "model/symbols/clef_chunk.h"
#include "tests/support/score_window.h"
#include "ui/dialogs/preferences_dlg.h"
#include "ui/framework/conversions.h"
#include "ui/framework/progress_dlg.h"
#include "ui/view/emf_frame.h"
#include "ui/view/score_feature.h"

#include <QClipboard>
#include <QSpinBox>

#include <thread>

namespace notavio {
namespace {

class ScoreView : public CScoreWindowTest {
protected:
    // A second part of several pages.
    static CPart& AddLongPart()
    {
        TNewPart settings = TNewPart::Piano();
        settings.systemCount = 14;
        CPart* part = InsertNewPart(Doc().GetTransaction(), 1, settings);
        Doc().FinishEdit();
        return *part;
    }

    static std::optional<QPoint> FindMarker(LayoutMarker kind, int row = 0)
    {
        for (const auto orientation : {Qt::Horizontal, Qt::Vertical})
            for (const TRulerMarker& marker : View().GetRuler(orientation).GetMarkers())
                if (marker.code == static_cast<int>(kind) + row)
                    return View().GetRuler(orientation).GetMarkerPoint(marker);
        return {};
    }

    static std::vector<int> CountBarsOfLines()
    {
        std::vector<int> counts;
        for (const CScoreLine* line = Score().GetPage(0)->GetLine(0); line; line = line->GetNext())
            counts.push_back(line->GetBarCount());
        return counts;
    }
};

TEST_F(ScoreView, SavedScoreReopensAndADamagedOneIsRefused)
{
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Score().GetPageCount(), 1);
    AddLongPart();
    EXPECT_TRUE(View().GetFrame()->isWindowModified());
    user.ExpectFileDialog(folder / "song");
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(View().GetFrame()->isWindowModified());
    const TBytes saved = WriteENF(Doc().GetModel());
    Command("file.close");

    user.ExpectFileDialog(folder / "song.enf");
    Command("file.open");
    EXPECT_EQ(WriteENF(Doc().GetModel()), saved);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Status(StatusPane::Part), " Part 1 / 2");

    ASSERT_TRUE(WriteFileSafely(folder / "cut.enf", TByteSpan(saved).first(saved.size() / 2)));
    user.ExpectMessage("cut.enf");
    EXPECT_FALSE(Workspace().OpenDocumentFile(folder / "cut.enf"));
    EXPECT_EQ(Workspace().GetDocuments().size(), 1u);
}

TEST_F(ScoreView, CancelledLoadGivesNoDocumentEvenWhenTheReaderFinished)
{
    user.Expect<CProgressDlg>([](CProgressDlg& dialog) { ClickButton(dialog, "Cancel"); });
    const TDocumentResult document = CNotavio4Doc::Build("Loading", [](CScoreDocument&, IProgress& progress) {
        while (!progress.IsCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return CStatus();
    });
    ASSERT_FALSE(document);
    EXPECT_TRUE(document.Error().cancelled);
}

TEST_F(ScoreView, NewScoreTakesTheDefaultPaper)
{
    AppSettings().Set(setting::kDefaultPaper, setting::Paper::A4);
    AppSettings().Set(setting::kDefaultOrientation, setting::Orientation::Landscape);
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Engine().GetPageSize(), (TSize{297 * 360, 210 * 360}));
}

TEST_F(ScoreView, RecoveryCopyOpensAsUnsavedWork)
{
    AddLongPart();
    std::filesystem::create_directories(CAutoSave::GetFolder());
    ASSERT_TRUE(WriteFileSafely(CAutoSave::GetFolder() / "recover9000.enf", WriteENF(Doc().GetModel())));
    user.ExpectMessage("ended abnormally", "Yes");
    user.ExpectMessage("This is a retrieved file", "No");
    RecoverScores(Workspace());
    EXPECT_EQ(Doc().GetTitle(), "Untitled 2");
    EXPECT_EQ(Score().GetPartCount(), 2);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ScoreView, PagesTurnAndThePositionSurvivesTheLossOfItsPage)
{
    const int pageCount = AddLongPart().GetLayout().GetPageCount();
    ASSERT_GE(pageCount, 3);
    Engine().GoTo(GoToKind::Part, 2);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Status(StatusPane::Page), " Page 2 / " + std::to_string(pageCount));
    EXPECT_EQ(View().GetScrollPosition(), View().GetPageRect().topLeft());

    Engine().PreviousLine();
    EXPECT_EQ(Engine().GetLine(), Engine().GetPage()->GetLines().back());
    EXPECT_EQ(Engine().GetPageNumber(), 0);
    Engine().GoTo(GoToKind::Bar, 56);
    EXPECT_TRUE(Engine().IsLastPage());
    EXPECT_FALSE(Engine().CanGoToNextLine());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Status(StatusPane::Part), " Part 1 / 1");
    EXPECT_TRUE(Engine().GetRow());
    View().repaint();
}

TEST_F(ScoreView, ZoomAndViewModesArrangeThePages)
{
    AddLongPart();
    EXPECT_EQ(Status(StatusPane::Zoom), "100%");
    EXPECT_NEAR(View().GetPageSize().width(), 8.5 * View().logicalDpiX(), 1);
    EXPECT_EQ(View().GetTotalSize(), View().GetDocSize() + View().GetClientRect().size() / 4);
    Command("view.fit-height");
    EXPECT_TRUE(View().GetVisibleRect().contains(View().GetPageRect()));

    const QSize page = View().GetPageSize();
    EXPECT_GT(View().GetDocSize().width(), 4 * page.width());
    Command("view.vertical");
    EXPECT_GT(View().GetDocSize().height(), 4 * page.height());
    Command("view.long");
    EXPECT_EQ(Score().GetPageCount(), 2);
    for (const char* zoom : {"view.zoom-8", "view.zoom-1600"}) {
        Command(zoom);
        View().repaint();
    }
    EXPECT_EQ(Status(StatusPane::Zoom), "1600%");
}

TEST_F(ScoreView, PointerChoosesTheActiveRowAndShowsItsPlace)
{
    const CScoreLine& line = *Engine().GetPage()->GetLine(1);
    const auto toClient = [](TPoint onPage) {
        return View().DocumentToClient(ToQPoint(Engine().GetPagePoint() + onPage) * View().GetZoom() / 100);
    };
    MoveMouse(toClient({20000, line.GetRowY(line.GetLastRow())}));
    EXPECT_TRUE(Engine().IsRowActive(*line.GetLastRow()));
    EXPECT_FALSE(Engine().IsRowActive(*line.GetFirstRow()));
    Command("view.active-staff");
    EXPECT_TRUE(Engine().IsRowActive(*line.GetFirstRow()));

    AppSettings().Set(setting::kDisplayUnits, setting::DisplayUnits::Centimetres);
    MoveMouse(toClient({7200, 3600}));
    EXPECT_EQ(Status(StatusPane::Position), " 2.0,1.0 cm");
}

TEST_F(ScoreView, EveryRulerMarkerFollowsADragAndOneUndoBringsItBack)
{
    using enum LayoutMarker;
    const TBytes before = WriteENF(Doc().GetModel());
    const std::vector<int> bars = CountBarsOfLines();
    const std::tuple<LayoutMarker, int, QPoint> drags[] = {
        {LeftIndent, 0, {60, 0}}, {RightIndent, 0, {-60, 0}}, {PartNameIndent, 0, {12, 0}}, {Title, 0, {0, -12}},
        {Composer, 0, {0, 12}},   {LineTop, 0, {0, 12}},      {RowTop, 0, {0, 12}},         {RowTop, 1, {0, 12}},
        {StaffSize, 1, {0, 12}},  {RowBottom, 1, {0, 12}}};
    for (const auto& [marker, row, distance] : drags) {
        SCOPED_TRACE(static_cast<int>(marker) + row);
        const QPoint from = FindMarker(marker, row).value();
        Drag(from, from + distance);
        EXPECT_LE((*FindMarker(marker, row) - from - distance).manhattanLength(), 1);
        EXPECT_EQ(CountBarsOfLines(), bars);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(WriteENF(Doc().GetModel()), before);
    }
    Command("view.part-names-5");
    EXPECT_FALSE(FindMarker(PartNameIndent));
}

TEST_F(ScoreView, MarginsCannotBeDraggedAcrossThePage)
{
    const std::vector<int> bars = CountBarsOfLines();
    Engine().ApplyRulerDrag(static_cast<int>(LayoutMarker::LeftMargin), 20000);
    EXPECT_EQ(Engine().GetPage()->GetTemplate().marginLeft, 20000);
    EXPECT_EQ(CountBarsOfLines(), bars);
    Engine().ApplyRulerDrag(static_cast<int>(LayoutMarker::BottomMargin), 0);
    EXPECT_GT(Engine().GetPage()->GetTemplate().GetPrintableHeight(), 0);
}

TEST_F(ScoreView, DocumentPreferenceShowsWhileItsDialogIsOpen)
{
    const QImage before = View().grab().toImage();
    user.Expect<CPreferencesDlg>([&](CPreferencesDlg& dialog) {
        dialog.findChild<QSpinBox*>(QString::number(setting::kStartingNumber.id))->setValue(17);
        EXPECT_EQ(Score().GetPart(0)->GetSystemManager().GetFirstBarNumber(), 17);
        EXPECT_NE(View().grab().toImage(), before);
        dialog.close();
    });
    Command("edit.document-preferences");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ScoreView, CancelledEditIsTakenBack)
{
    const TBytes before = WriteENF(Doc().GetModel());
    CNotavio4Doc& document = Doc();
    user.Expect<CProgressDlg>([](CProgressDlg& dialog) { ClickButton(dialog, "Cancel"); });
    EXPECT_FALSE(document.RunEditJob("Add", [&](IProgress& progress) {
        InsertNewPart(document.GetTransaction(), 0, TNewPart::Piano());
        document.GetScore().Reformat();
        while (!progress.IsCancelled())
            std::this_thread::yield();
        return CStatus();
    }));
    EXPECT_EQ(WriteENF(Doc().GetModel()), before);
    EXPECT_FALSE(Doc().GetModel().GetUndoManager().CanUndo());
    EXPECT_EQ(Status(StatusPane::Part), " Part 1 / 1");
}

TEST_F(ScoreView, FollowsASoundingSymbolWithinItsPartOnly)
{
    CChunk& clef = *AddLongPart().GetSystemManager().GetFirstMeasure()->GetClefAt(0);
    View().ShowPlaying(clef, true);
    EXPECT_TRUE(View().GetScrollPosition().isNull());

    Engine().GoTo(GoToKind::Page, 4);
    View().ShowPlaying(clef, true);
    const QPoint following = View().GetScrollPosition();
    EXPECT_TRUE(View().GetVisibleRect().intersects(View().GetPageRect()));
    EXPECT_TRUE(clef.IsHighlighted());
    View().ShowPlaying(clef, true);
    EXPECT_EQ(View().GetScrollPosition(), following);
}

TEST_F(ScoreView, PrintsEveryPageToPdfAndCopiesARectangle)
{
    AddLongPart();
    const int pageCount = Score().GetPageCount();
    Command("view.long");
    user.ExpectFileDialog(folder / "song");
    Command("file.print-to-pdf");
    EXPECT_EQ(*GetImageFilePageCount(folder / "song.pdf"), pageCount);
    EXPECT_EQ(Score().GetViewMode(), ViewMode::Long);

    Engine().CopyRectAsBitmap({400, 300, 50, 100});
    const QImage copy = QApplication::clipboard()->image();
    EXPECT_EQ(copy.size(), QSize(350, 200));
    EXPECT_GT(copy.convertToFormat(QImage::Format_Indexed8).colorCount(), 1);
}

TEST_F(ScoreView, ExportLeavesTheDocumentAloneAndOpensInTheChosenProgram)
{
    Workspace().FileTypes().AddWriter({"XML",
                                       {".xml"},
                                       [](const CDocument&) { return true; },
                                       [](CDocument&, const auto& path) { return WriteFileSafely(path, {}); },
                                       true});
    EXPECT_FALSE(Workspace().Commands().Execute("file.open-in-notation-program"));

    const auto program = folder / "other program";
    const std::string script = "#!/bin/sh\ncp \"$1\" \"$1.opened\"\n";
    ASSERT_TRUE(WriteFileSafely(program, TBytes(script.begin(), script.end())));
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    AppSettings().Set(setting::kNotationProgram, program.string());

    Doc().SetModified(true);
    user.ExpectFileDialog(folder / "a; b $(c)");
    Command("file.open-in-notation-program");
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(folder / "a; b $(c).xml.opened"); }));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPath().empty());
}

TEST_F(ScoreView, MusicXmlOpensAsAnUnboundScoreAndIsExportedAgain)
{
    const std::string text = "<score-partwise><part-list><score-part id=\"P1\"><part-name>Flute</part-name>"
                             "</score-part></part-list><part id=\"P1\"><measure><attributes><divisions>1"
                             "</divisions></attributes><note><pitch><step>A</step><octave>4</octave></pitch>"
                             "<duration>4</duration><type>whole</type></note></measure></part></score-partwise>";
    ASSERT_TRUE(WriteFileSafely(folder / "tune.xml", TBytes(text.begin(), text.end())));
    user.ExpectFileDialog(folder / "tune.xml");
    Command("file.open");
    EXPECT_EQ(Doc().GetTitle(), "tune");
    EXPECT_TRUE(Doc().GetPath().empty());
    EXPECT_EQ(Score().GetPart(0)->GetSystemManager().GetStaff(0)->GetName(), "Flute");

    user.ExpectFileDialog(folder / "copy");
    Command("file.export-musicxml");
    const CResult<TBytes> exported = ReadFile(folder / "copy.xml");
    ASSERT_TRUE(exported);
    EXPECT_NE(std::string(exported->begin(), exported->end()).find("<step>A</step>"), std::string::npos);

    // Its performance is saved as a MIDI file, which leaves the score unbound.
    user.ExpectFileDialog(folder / "tune.mid");
    Command("file.save-as");
    const CResult<TBytes> performed = ReadFile(folder / "tune.mid");
    ASSERT_TRUE(performed);
    const std::string bytes(performed->begin(), performed->end());
    EXPECT_EQ(bytes.substr(0, 4), "MThd");
    EXPECT_NE(bytes.find("\x90\x45"), std::string::npos);
    EXPECT_TRUE(Doc().GetPath().empty());

    ASSERT_TRUE(WriteFileSafely(folder / "cut.xml", TBytes(text.begin(), text.begin() + 60)));
    user.ExpectMessage("cut.xml");
    EXPECT_FALSE(Workspace().OpenDocumentFile(folder / "cut.xml"));
}

TEST_F(ScoreView, ScannedPageStandsBesideTheScoreAndMovesWithIt)
{
    CImage scan(2550, 3300);
    scan.FillRect({300, 300, 600, 600}, true);
    ASSERT_TRUE(SaveImages(folder / "scan.tif", std::vector{DibImage{scan, {300, 300}}}, TiffCompression::Group4));
    const auto document = CNotavio4Doc::CreateNew();
    document->GetScore().GetPart(0)->GetPageImages().SetImage(0, folder / "scan.tif", 0);
    Workspace().AddDocument(document);

    CNotavio4View* images = View().GetOtherPane();
    ASSERT_TRUE(images);
    for (const char* zoom : {"view.zoom-50", "view.zoom-400"}) {
        Command(zoom);
        const auto atInches = [&](double inches) {
            return images->GetPageRect().topLeft() + QPoint(1, 1) * (inches * 91.44 * images->GetZoom());
        };
        images->ScrollToPosition(atInches(0.5));
        EXPECT_EQ(View().GetScrollPosition(), images->GetScrollPosition());
        const QImage picture = images->grab().toImage();
        EXPECT_EQ(picture.pixelColor(images->DocumentToClient(atInches(0.9))), QColor(0xFFFFC0));
        EXPECT_EQ(picture.pixelColor(images->DocumentToClient(atInches(1.1))), QColor(Qt::black));
    }
    QTest::mouseClick(images, Qt::LeftButton);
    EXPECT_FALSE(View().IsImagePane());
}

} // namespace
} // namespace notavio
