// Everything on a score page is drawn through this class, and pointer positions are turned back into score positions
// through it. A layout pass tells it where pages and staff rows lie; drawing then works on one selected row.
//
// Units: an `int` x or width is in page units (1/9144 inch), x counted from the origin, which is the selected row's
// left end unless moved. A "step" is a staff step word, a "position" the same in 1/256 steps; both may name the row
// above or below. A `double` is in device units. Nothing is drawn outside BeginDraw and EndDraw.
#pragma once

#include "base/canvas.h"
#include "model/drawing/draw_colours.h"
#include "model/drawing/draw_flags.h"
#include "model/drawing/glyph.h"
#include "model/drawing/page_desk.h"
#include "model/drawing/score_font_cache.h"

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

class CETextStyleMgr;
class CGuitarChordChunkDrawer;
class IPropertiesOwner;
struct TArticulationMarks;

// Abbreviated staff names are set smaller than full ones.
constexpr double kAbbreviatedNameScale = 0.75;

enum class LedgerHeads { Normal = 0, Grace = 1, Whole = 2 };

namespace setting {
enum class TupletStyle;
}

// A point of a slur or tie.
struct TCurvePoint {
    int x = 0;
    int position = 0;
};

// A spanner is drawn whole and shown only between the ends of the piece at hand.
struct TSpannerSpan {
    int start = 0;
    int pieceLeft = 0;
    int pieceRight = 0;
    int end = 0;
};

class CScoreDrawContext : public CPageDesk {
public:
    explicit CScoreDrawContext(const CETextStyleMgr& textStyles);

    // The document's properties choose the text fonts; null for plain defaults.
    void SetDocument(const IPropertiesOwner* properties);
    const CETextStyleMgr& GetTextStyles() const { return m_textStyles; }

    // Reads the colours, fonts and other choices for this pass from the settings and the document.
    void BeginDraw(ICanvas& canvas, bool monochrome, bool printOutput);
    void EndDraw();
    ICanvas* GetCanvas() const { return m_canvas; }
    bool IsMonochrome() const { return m_monochrome; }
    // Printing, or showing pages as they print.
    bool IsPrintOutput() const { return m_printOutput; }

    // Shows only what lies over the stretches where the selected row is present, until ResetClip.
    void ClipToStaffRanges();
    void ResetClip();

    // Colours. A voice is 0 to 3, or -1 for none.
    const TDrawColours& GetColours() const { return m_colours; }
    Colour GetSymbolColor(int voice, unsigned flags, Colour ownColour = {}) const;
    Colour GetLineTintColour() const;
    void PushSymbolStyle(unsigned flags, int voice = -1, Colour ownColour = {});
    void PushStyle(Colour colour);
    void PopSymbolStyle(int count = 1);

    // Notes. x is the middle of the stem; a head with `alignRight` lies left of it.
    void DrawNoteHead(int x, int durationCode, int step, bool alignRight, int headShape);
    void DrawNoteAccidental(int x, int step, int accidentalCode);
    // The head and the accidental of a grace note.
    void DrawNoteMark(int x, int step, bool alignRight);
    void DrawNoteShapeGlyph(int x, int step, int accidentalCode);
    // `length` is in 1/256 steps from the outer head, positive upwards.
    void DrawStem(int x, int durationCode, int lowStep, int highStep, int length, bool grace, int tremoloStrokes,
                  bool beamed);
    // The extreme steps of the heads on each side of the stem; a side without heads passes low > high.
    // The lines go on the staff that `bottomLineStep` names.
    void DrawLedgerLines(int x, int leftLow, int leftHigh, int rightLow, int rightHigh, LedgerHeads heads,
                         int bottomLineStep, int topLineStep);
    // x is the middle of the first dot.
    void DrawDots(int x, int count, std::span<const int> steps);
    // x is the middle of the heads; the steps lie three beyond the chord. `fermata` is a side, as in the marks.
    void DrawArticulations(int x, int stepAbove, int stepBelow, const TArticulationMarks* marks, int fermata);
    void DrawStemConnector(int x1, int position1, int x2, int position2, LineStyle style, int voice, unsigned flags);
    void DrawNoteEllipse(int x, int step);
    // x is the rest's left edge; GetRestGlyph gives its size.
    void DrawRest(int x, int durationCode, int step);
    // Centred on x.
    void DrawMultiMeasureRest(int x, int count, int width);
    void DrawArpeggio(int x, RowKey topRow, int topPosition, RowKey bottomRow, int bottomPosition, bool arrow);

    // Tablature.
    void DrawTabNumber(int x, int step, int fret);
    void DrawTabNoteLines(int x1, int position1, int x2, int position2);
    void DrawTabRhythm(int x, int durationCode, int dots, bool above);
    void DrawTabRest(int x, int durationCode, int dots, bool above);

    // Clefs and signatures. x is the left edge, but the middle of a time signature.
    void DrawClef(int clefKind, int x, int step, bool small);
    void DrawKeySignature(int x, int accidentalCode, std::span<const int> naturalSteps,
                          std::span<const int> accidentalSteps);
    // A denominator of 0 stands for common time, or for cut time with a numerator of 2.
    void DrawTimeSignature(int x, int numerator, int denominator, bool small);

    // Barlines, at x over the rows of the line whose first row is selected.
    void DrawBarline(int x, int kind, bool atLineStart, bool atLineEnd);
    // The number stands above the staff and above `clearOf`, a fine position of the notes beside the barline.
    void DrawBarlineText(int x, int barNumber, int clearOf = INT_MIN);
    // Bit n of `endings` stands for ending n + 1.
    void DrawEndingBracket(int x, bool atLineStart, bool atLineEnd, std::uint32_t endings, bool closes);
    // The stretch of an ending's line between its hooks.
    void DrawEndingLine(int left, int right);
    void DrawJumpMark(int x, int position, int jumpKind);

    // Marks and words.
    void DrawDynamicsMark(int x, int position, int kind);
    void DrawDynamicsText(int x, int position, std::string_view text);
    void DrawTempoWord(int x, int position, int kind);
    void DrawTempoText(int x, int position, std::string_view text);
    void DrawTempoMark(int x, int position, int durationCode, int dots, int perMinute);
    void DrawExpressionText(int x, int position, std::string_view text);
    void DrawBreathMark(int x, int position);
    // Kind 1 presses the pedal, kind 0 releases it.
    void DrawPedalMark(int x, int position, int kind);
    // Numbers count from 0.
    void DrawRehearsalMark(int x, int position, int number);
    // (x, position) is the block's top left corner.
    void DrawTextBlock(int x, int position, std::span<const std::string> lines, int style);
    void DrawGuitarChord(int x, int position, int scalePercent, const CGuitarChordChunkDrawer& chord, unsigned flags,
                         int appearance);

    // Lyrics, on the row of `verse` below `position`, raised by `eighths` of a row.
    double GetTextBaseline(int position, int verse, int eighths) const;
    // Centred on x.
    void DrawLyricText(int x, int position, int verse, int eighths, std::string_view text);
    // Fills the gap between two syllables: "_" with a line, "-" with one hyphen or, in a wide gap, several.
    void DrawLyricExtender(int start, int end, int position, int verse, int eighths, std::string_view fill);

    // Beams run from (x, position) over `length` and `rise`, and show between the clip values.
    void DrawBeam(int count, int length, int rise, int x, int clipLeft, int clipRight, int position, bool below,
                  bool small);
    void DrawTremoloBeam(int count, int length, int rise, int x, int clipLeft, int clipRight, int position, bool below);

    // Spanners.
    void DrawSlur(std::span<const TCurvePoint, 4> points, int clipLeft, int clipRight);
    void DrawTupletBracket(const TSpannerSpan& span, int startPosition, int endPosition, std::string_view number,
                           setting::TupletStyle style, bool halfSize, bool numberInside);
    void DrawHairpin(const TSpannerSpan& span, bool crescendo, int upperLip, int lowerLip);
    void DrawOttava(const TSpannerSpan& span, bool showWord, bool higher, int position);
    void DrawTrill(const TSpannerSpan& span, bool showSign, int position, int accidentalCode);
    void DrawGlissando(const TSpannerSpan& span, int startPosition, int endPosition);
    void DrawPedalBracket(const TSpannerSpan& span, int linePosition, int hookPosition);
    // The changes of pedal are counted from the piece's left end.
    void DrawPedalLine(const TSpannerSpan& span, int linePosition, int hookPosition, std::span<const int> changes);
    // The word stands on the piece that holds the start.
    void DrawCrescendoText(const TSpannerSpan& span, int position, bool crescendo, unsigned flags, bool showLine);
    void DrawCrescendoCustomText(const TSpannerSpan& span, int position, std::string_view text, unsigned flags,
                                 bool showLine);
    void DrawTempoChangeText(const TSpannerSpan& span, int position, int kind, unsigned flags, bool showLine);
    void DrawTempoChangeCustomText(const TSpannerSpan& span, int position, std::string_view text, unsigned flags,
                                   bool showLine);

    // Staves. Bit n of `hiddenLines` leaves out line n, counted from the bottom.
    void DrawStaffBackground(int x, int width, bool selected, bool hasError);
    void DrawStaffLines(int x, int width, int lineCount, int bottomLineStep, int hiddenLines);
    void DrawMeasureRepeat(int x);
    // A brace that is `shifted` leaves room for a bracket.
    void DrawBrace(RowKey topRow, RowKey bottomRow, bool shifted);
    void DrawBracket(RowKey topRow, RowKey bottomRow);
    // Centred between the rows, `offset` from the page's left edge.
    void DrawStaffName(RowKey topRow, RowKey bottomRow, std::string_view name, int offset, bool abbreviated);

    // Pages.
    void DrawPageFrame(PageKey page, bool imagePage);
    void DrawMargins(PageKey page);
    // Negative alignment is left, positive right, 0 centred.
    void DrawPageNumber(PageKey page, bool atTop, int distance, int leftInset, int rightInset, int alignment,
                        int number);
    // Its top left corner is the page's; the size is in page units.
    void DrawPageImage(PageKey page, const TInkBitmap& image, TSize size);
    // The text ends `offset` below the top margin.
    void DrawPageTitle(PageKey page, int offset, std::string_view text);
    void DrawPageComposer(PageKey page, int offset, std::string_view text);
    void DrawLineBackground(RowKey firstRow, RowKey lastRow);
    void DrawLineMarks(RowKey firstRow, RowKey lastRow);

    // Editing aids.
    void DrawLayoutGuideDown(int x, int position);
    void DrawLayoutGuideH(int x1, int x2, int position);
    void DrawLayoutGuideV(int x, int position1, int position2);
    // Returns the handle's middle, for hit tests.
    TPointF DrawLayoutHandle(int x, int position);
    void DrawLayoutLink(int x1, int position1, int x2, int position2);
    // Returns the triangle's bounds, empty outside a drawing pass.
    TRectF DrawLayoutPointer(int x, int offsetDown);
    void DrawDragRect(const TRectF& rect, double frameWidth);

private:
    enum class Align { Left, Centre, Right };

    // Shows only a spanner's piece for as long as it lives, leaving the spanner's own ends uncut.
    class CPieceClip {
    public:
        CPieceClip(CScoreDrawContext& context, const TSpannerSpan& span);
        ~CPieceClip();

    private:
        ICanvas* m_canvas = nullptr;
    };

    Colour GetInk() const;
    double GetStroke(int pageUnits) const;
    double GetThinStroke() const;
    double GetStemWidth() const;
    double GetStemLeft(int x) const;
    void FillHorizontal(double left, double right, double y, double thickness);
    void FillVertical(double left, double top, double bottom, double thickness);
    void StrokeLines(std::initializer_list<TPointF> points, double width, LineStyle style = LineStyle::Solid);
    void DrawCurve(std::span<const TPointF, 4> points, double thickness);

    // `size` is the staff space that the glyph or font is scaled to.
    void DrawGlyph(Glyph glyph, double x, double y, double size, Align align = Align::Left);
    void DrawCentredGlyph(Glyph glyph, double x, double y, double size);
    void WriteText(ScoreFont font, double size, std::string_view text, double x, double y, Align align = Align::Left);
    void WriteWord(ScoreFont font, std::string_view text, int x, int position);
    double MeasureText(ScoreFont font, std::string_view text) const;
    void WriteDynamicsWord(int kind, double x, double y, Align align);
    void WriteFigures(int number, double x, double y, double size);

    void DrawHeadGlyph(Glyph glyph, double stemLeft, double y, double size, bool alignRight);
    void DrawWholeHeadGlyph(Glyph glyph, double stemX, double y, double size, bool alignRight);
    void DrawAccidentalGlyph(int accidentalCode, double right, double y, double size);
    void DrawFlagGlyph(int strokes, double stemLeft, double tipY, double size, bool stemDown);
    void DrawGraceSlash(double stemLeft, double tipY, bool stemDown);
    void DrawTremoloStrokes(double x, double tipY, int strokes, int length, bool beamed);
    class CMarkStack;

    void DrawBarlineSegments(int x, double left, double width, bool throughAll);
    const TStaffLayout* FindJoinedRow(int row, int x, bool throughAll) const;
    void DrawRepeatDots(int x, double middle);
    void DrawBeamSegment(int length, int rise, int x, int clipLeft, int clipRight, int outerEdge, int depth);
    void DrawDashedLineWithHook(const TSpannerSpan& span, int position, double gap);
    void DrawWordWithLine(const TSpannerSpan& span, int position, ScoreFont font, std::string_view word, unsigned flags,
                          bool showLine);
    void DrawGuide(int x1, int position1, int x2, int position2, const TPen& pen);
    void DrawPageText(PageKey page, int offset, std::string_view text, int style, Align align);
    Colour GetStyleColour(int style) const;

    const CETextStyleMgr& m_textStyles;
    const IPropertiesOwner* m_document = nullptr;
    CScoreFontCache m_fonts;
    ICanvas* m_canvas = nullptr;
    TDrawColours m_colours;
    std::vector<Colour> m_inks;
    bool m_monochrome = false;
    bool m_printOutput = false;
    bool m_rehearsalLetters = false;
    bool m_clippedToStaff = false;
};

// Draws in a symbol's colour for as long as it lives.
class CSymbolStyle {
public:
    CSymbolStyle(CScoreDrawContext& context, unsigned flags, int voice = -1, Colour ownColour = {}) : m_context(context)
    {
        m_context.PushSymbolStyle(flags, voice, ownColour);
    }
    ~CSymbolStyle() { m_context.PopSymbolStyle(); }
    CSymbolStyle(const CSymbolStyle&) = delete;
    CSymbolStyle& operator=(const CSymbolStyle&) = delete;

private:
    CScoreDrawContext& m_context;
};

} // namespace notavio
