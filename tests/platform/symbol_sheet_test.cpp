// Draws every stroke of the drawing context on one sheet. Set NOTAVIO_SHEET_FOLDER to keep the pictures and look.

#include "base/settings/setting_choices.h"
#include "model/drawing/articulation_marks.h"
#include "model/drawing/guitar_chord_drawer.h"
#include "model/drawing/score_draw_context.h"
#include "model/drawing/text_styles.h"
#include "model/libraries/guitar_chord_def.h"
#include "model/score/staff_position.h"
#include "platform/canvas/qt_canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace notavio {
namespace {

constexpr int kSpace = 609;
constexpr int kHead = HeadWidth(kSpace);
constexpr int kRowWidth = 68000;
constexpr int kRowCount = 8;
constexpr int kStem = 7 * kFinePerStep;

class CSymbolSheet {
public:
    explicit CSymbolSheet(int dpi) : m_image(dpi * 17 / 2, dpi * 11, QImage::Format_RGB32)
    {
        m_context.SetZoom(100.0 * dpi / kPageUnitsPerInch);
        m_context.ResetLayout(PageArrangement::Printing);
        m_context.AddPage(nullptr, {77724, 100584, 4572, 4572, 4572, 4572, 4000});
        for (int row = 0; row < kRowCount; ++row) {
            m_context.AddStaff(Row(row), {.staffNumber = row,
                                          .spaceAbove = 4400,
                                          .lineSpacing = kSpace,
                                          .spaceBelow = 4200,
                                          .rowCount = row == 3 ? 2 : 1,
                                          .joinAbove = true});
        }
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        CQtCanvas canvas(painter);
        m_context.BeginDraw(canvas, true, true);
        m_context.DrawPageTitle(nullptr, 3000, "Every symbol");
        m_context.DrawPageComposer(nullptr, 4000, "Antonín Dvořák");
        m_context.DrawPageNumber(nullptr, false, 3000, 0, 0, 0, 12);
        const auto rows = {&CSymbolSheet::DrawNotes, &CSymbolSheet::DrawSigns,    &CSymbolSheet::DrawArticulations,
                           &CSymbolSheet::DrawBars,  &CSymbolSheet::DrawBeams,    &CSymbolSheet::DrawWords,
                           &CSymbolSheet::DrawLines, &CSymbolSheet::DrawForGuitar};
        for (int row = 0; const auto draw : rows) {
            m_context.SelectStaff(Row(row++));
            m_context.DrawStaffLines(0, kRowWidth, 5, kBottomLine, 0);
            m_x = 0;
            (this->*draw)();
        }
        m_context.EndDraw();
    }

    const QImage& GetImage() const { return m_image; }
    const TStaffLayout& GetStaff(int row) const { return m_context.GetStaffLayout(Row(row)); }

private:
    RowKey Row(int row) const { return reinterpret_cast<RowKey>(m_keys + row); }
    int Next(double spaces = 3) { return m_x += static_cast<int>(spaces * kSpace); }
    TSpannerSpan Span(int spaces) { return {Next(2), m_x, Next(spaces), m_x}; }

    void Note(int x, int code, int step, bool up, int shape = 0, int tremolo = 0, int length = kStem)
    {
        const int at = PositionOfStep(step);
        m_context.DrawNoteHead(x, code, at, up, shape);
        m_context.DrawStem(x, code, at, at, code <= 2 ? 0 : up ? length : -length, false, tremolo, length != kStem);
        m_context.DrawLedgerLines(x, up ? at : 1, up ? at : 0, up ? 1 : at, up ? 0 : at,
                                  code <= 2 ? LedgerHeads::Whole : LedgerHeads::Normal, kBottomLine, kTopLine);
    }

    void DrawNotes()
    {
        for (int code = 1; code <= 9; ++code)
            Note(Next(), code, code - 4, code > 2);
        for (int code = 3; code <= 9; ++code)
            Note(Next(2.5), code, 16 - code, false);
        for (int shape = 1; shape <= 5; ++shape) {
            Note(Next(2.6), 4, 3, true, shape);
            Note(Next(1), 4, 5, false, shape);
        }
        for (const int accidental : {0x80, 0x20, 0x08, 0xC0, 0x30, 0x84}) {
            m_context.DrawNoteAccidental(Next(4.2), PositionOfStep(5), accidental);
            Note(m_x, 4, 5, false);
        }
        m_context.DrawDots(m_x + kHead + kSpace * 3 / 4, 2, std::array{PositionOfStep(5)});
        for (int code = 4; code <= 6; ++code) {
            const int at = PositionOfStep(code == 4 ? 10 : 4);
            m_context.DrawNoteMark(Next(4), at, true);
            m_context.DrawNoteShapeGlyph(m_x - kHead / 2, at, 0x80);
            m_context.DrawStem(m_x, code, at, at, kStem / 2, true, 0, false);
            m_context.DrawLedgerLines(m_x, at, at, 1, 0, LedgerHeads::Grace, kBottomLine, kTopLine);
        }
    }

    void DrawSigns()
    {
        const int clefSteps[] = {2, 6, 2, 4, 6, 2, 2, 6, 6, 4, 6};
        for (int kind = 1; kind <= 11; ++kind)
            m_context.DrawClef(kind, Next(kind == 1 ? 0.8 : 3.5), PositionOfStep(clefSteps[kind - 1]), false);
        m_context.DrawClef(1, Next(), PositionOfStep(2), true);
        m_context.DrawKeySignature(Next(), 0x80, std::array{kMiddleLine, kMiddleLine + 3},
                                   std::array{kTopLine, kTopLine - 3, kTopLine + 1});
        m_context.DrawTimeSignature(Next(7.5), 12, 8, false);
        m_context.DrawTimeSignature(Next(), 4, 0, false);
        m_context.DrawTimeSignature(Next(), 2, 0, false);
        for (int code = 1; code <= 9; ++code)
            m_context.DrawRest(Next(2.5), code, PositionOfStep(4));
        m_context.DrawRest(Next(), 2, PositionOfStep(8));
        m_context.DrawMultiMeasureRest(Next(8), 12, 8 * kSpace);
        m_context.DrawMeasureRepeat(Next(8));
        m_context.DrawArpeggio(Next(4), Row(1), FineOfStep(9), Row(1), FineOfStep(0), true);
        m_context.DrawBreathMark(Next(2), FineOfStep(10));
    }

    void DrawArticulations()
    {
        for (const int side : {-1, 1}) {
            const TArticulationMarks samples[] = {{.staccato = side},
                                                  {.tenuto = side},
                                                  {.staccato = side, .accent = side},
                                                  {.softAccent = side},
                                                  {.turn = side, .upperAccidental = 0x20, .lowerAccidental = 0x80},
                                                  {.mordent = side},
                                                  {.invertedMordent = side},
                                                  {.bowing = side},
                                                  {.bowing = 2 * side},
                                                  {.sforzato = side < 0 ? 1 : 2}};
            int step = side < 0 ? 4 : 2;
            for (const TArticulationMarks& marks : samples) {
                const bool up = side > 0;
                step ^= 1;
                Note(Next(4), 4, step, up);
                m_context.DrawArticulations(m_x + (up ? -kHead : kHead) / 2, PositionOfStep(step + (up ? 10 : 3)),
                                            PositionOfStep(step - (up ? 3 : 10)), &marks, marks.sforzato ? side : 0);
            }
        }
        for (int strokes = 1; strokes <= 4; ++strokes)
            Note(Next(4), 4, strokes % 2 ? 2 : 6, strokes % 2, 0, strokes);
        Note(Next(4), 2, 3, false, 0, 3);
    }

    void DrawBars()
    {
        m_context.DrawBracket(Row(3), Row(4));
        m_context.DrawBrace(Row(3), Row(4), true);
        m_context.DrawStaffName(Row(3), Row(4), "Pno.", 700, true);
        m_context.DrawBarline(0, 1, true, false);
        m_context.DrawBarlineText(0, 17);
        for (int kind = 1; kind <= 6; ++kind)
            m_context.DrawBarline(Next(5), kind, false, false);
        m_context.DrawEndingBracket(10 * kSpace, false, false, 0b101, false);
        m_context.DrawEndingBracket(20 * kSpace, false, false, 0, true);
        m_context.DrawBarlineText(25 * kSpace, 18);
        for (const int jump : {6, 8, 9, 11, 5, 1, 7})
            m_context.DrawJumpMark(Next(jump == 1 || jump == 7 ? 13 : jump == 9 ? 12 : 7), FineOfStep(12), jump);
        m_context.DrawBarline(kRowWidth, 5, false, true);
    }

    void DrawBeams()
    {
        m_x = 32 * kSpace;
        for (int count = 1; count <= 3; ++count) {
            const bool up = count != 2;
            const int first = up ? 1 : 7;
            const int start = Next(4);
            Note(start, 4, first, up, 0, 0, kStem + 1);
            Note(Next(4), 4, first + count - 1, up, 0, 0, kStem + 1);
            m_context.DrawBeam(count, m_x - start, (count - 1) * kFinePerStep, start, start, m_x,
                               FineOfStep(first + (up ? 7 : -7)), !up, false);
        }
        Note(Next(4), 3, 1, true);
        m_context.DrawTremoloBeam(3, 5 * kSpace, kFinePerStep, m_x, m_x, m_x + 5 * kSpace, FineOfStep(8), false);
        Note(Next(5), 3, 2, true);
        const TSpannerSpan slur = Span(12);
        const TCurvePoint curve[] = {{slur.start, FineOfStep(9)},
                                     {slur.start + 3 * kSpace, FineOfStep(13)},
                                     {slur.end - 3 * kSpace, FineOfStep(14)},
                                     {slur.end, FineOfStep(11)}};
        m_context.DrawSlur(curve, slur.start, slur.start + 5 * kSpace);
        m_context.DrawSlur(curve, slur.start + 5 * kSpace, slur.end);
        using enum setting::TupletStyle;
        m_context.DrawTupletBracket(Span(6), FineOfStep(12), FineOfStep(13), "3", Beamed, false, false);
        m_context.DrawTupletBracket(Span(6), FineOfStep(-3), FineOfStep(-3), "5:4", Round, false, false);
        m_context.DrawTupletBracket(Span(6), FineOfStep(12), FineOfStep(12), "6", None, false, false);
    }

    void DrawWords()
    {
        for (int kind = 3; kind <= 15; ++kind)
            m_context.DrawDynamicsMark(Next(5), FineOfStep(-5), kind);
        m_context.DrawExpressionText(Next(5), FineOfStep(-5), "dolce");
        m_context.DrawPedalMark(Next(8), FineOfStep(-7), 1);
        m_context.DrawPedalMark(Next(5), FineOfStep(-7), 0);
        m_context.DrawLyricText(Next(6), FineOfStep(-3), 0, 0, "Al");
        m_context.DrawLyricExtender(m_x + kSpace, m_x + 4 * kSpace, FineOfStep(-3), 0, 0, "-");
        m_context.DrawLyricText(Next(5), FineOfStep(-3), 0, 0, "le");
        m_context.DrawLyricExtender(m_x + kSpace, m_x + 6 * kSpace, FineOfStep(-3), 0, 0, "_");
        m_x = 0;
        m_context.DrawTempoWord(Next(), FineOfStep(12), 5);
        m_context.DrawTempoMark(Next(12), FineOfStep(11), 5, 1, 72);
        m_context.DrawRehearsalMark(Next(12), FineOfStep(12), 9);
        m_context.DrawTextBlock(Next(6), FineOfStep(17), std::array<std::string, 2>{"Two lines", "of text"}, 99);
    }

    void DrawLines()
    {
        m_context.DrawHairpin(Span(9), true, FineOfStep(-3), FineOfStep(-6));
        m_context.DrawOttava(Span(12), true, true, FineOfStep(13));
        m_context.DrawOttava(Span(10), true, false, FineOfStep(-5));
        m_context.DrawTrill(Span(9), true, FineOfStep(11), 0x20);
        m_context.DrawGlissando(Span(4), FineOfStep(1), FineOfStep(7));
        m_context.DrawPedalBracket(Span(6), FineOfStep(-7), FineOfStep(-4));
        m_context.DrawPedalLine(Span(9), FineOfStep(-7), FineOfStep(-4), std::array{4 * kSpace});
        m_context.DrawCrescendoText(Span(16), FineOfStep(-5), true, kDrawBlack, true);
        m_context.DrawTempoChangeText(Span(10), FineOfStep(12), 9, kDrawBlack, true);
    }

    void DrawForGuitar()
    {
        m_context.DrawTimeSignature(Next(), 3, 4, true);
        for (int code = 2; code <= 6; ++code) {
            m_context.DrawTabNumber(Next(), PositionOfStep(2 * (code - 2)), 3 * code);
            m_context.DrawTabRhythm(m_x, code, code % 2, code < 6);
            m_context.DrawTabRest(Next(), code, code % 2, true);
        }
        CGuitarChordDef chord;
        chord.baseFret = 3;
        chord.strings = {{{0, StringMark::Muted},
                          {1, StringMark::Played, false, true, 1, 5},
                          {3, StringMark::Played},
                          {0, StringMark::Played}}};
        for (int appearance = 0; appearance < 3; ++appearance) {
            const TFont font =
                CGuitarChordChunkDrawer::MakeChordNameFont("Times New Roman", false, false, 100, appearance);
            m_context.DrawGuitarChord(Next(12), FineOfStep(12), 100, {chord, "Cm7", font, kBlack}, kDrawBlack,
                                      appearance);
        }
    }

    const CETextStyleMgr m_styles;
    CScoreDrawContext m_context{m_styles};
    char m_keys[kRowCount]{};
    QImage m_image;
    int m_x = 0;
};

TEST(SymbolSheet, StaffLinesAreCrispAndEvenAndHeadsAreInkedAtEveryZoom)
{
    for (const int dpi : {48, 96, 131, 384}) {
        SCOPED_TRACE(dpi);
        const CSymbolSheet sheet(dpi);
        const QImage& image = sheet.GetImage();
        if (const QString folder = qEnvironmentVariable("NOTAVIO_SHEET_FOLDER"); !folder.isEmpty())
            image.save(QString("%1/symbols-%2.png").arg(folder).arg(dpi));

        const TStaffLayout& staff = sheet.GetStaff(0);
        const auto toPixels = [&](int x) { return Scale(staff.x + x, dpi, kPageUnitsPerInch); };
        const int ink = qGray(image.pixel(toPixels(kSpace), static_cast<int>(staff.y0)));
        std::vector<int> lineTops;
        for (int y = static_cast<int>(staff.y0) - 4; y < staff.GetBottom() + 4; ++y) {
            const int grey = qGray(image.pixel(toPixels(kSpace), y));
            EXPECT_TRUE(grey == ink || grey == 255);
            if (grey == ink && qGray(image.pixel(toPixels(kSpace), y - 1)) != ink)
                lineTops.push_back(y);
        }
        ASSERT_EQ(lineTops.size(), 5u);
        for (int line = 1; line < 5; ++line)
            EXPECT_EQ(lineTops[line] - lineTops[line - 1], staff.spacing);

        // The eighth note in the lowest space; without the music font there would be paper.
        const int headY = static_cast<int>(staff.GetBottom() - staff.spacing / 2);
        EXPECT_LT(qGray(image.pixel(toPixels(15 * kSpace - kHead / 2), headY)), 100);
    }
}

} // namespace
} // namespace notavio
