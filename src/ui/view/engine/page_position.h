// The editing engine of a score view: where in the score the user is working (part, page, printed line, staff row),
// and the drawing context that places the pages for painting and for hit tests.
//
// The position is kept as indexes and resolved again whenever the layout has changed, so it survives every edit; the
// pointers that it hands out do not. "Document pixels" count from the top left corner of the view's desk.

#pragma once

#include "base/geometry.h"
#include "model/score/kind_tags.h"
#include "model/score/tools.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

class QFont;
class QPainter;

namespace notavio {

class CChunk;
class CGraphicItem;
class CInsertPreview;
class CMeasure;
class CNoteEntry;
class CPaletteSet;
class CVerticalEventChunk;
class CLineStaff;
class CNotavio4Doc;
class CNotavio4View;
class CPageImagePainter;
class CPart;
class CScore;
class CScoreDrawContext;
class CScoreLine;
class CScorePage;
class CScoreTextEditor;
class CSelection;
class CSystem;
class CUndoTransaction;
class CViewRuler;
struct CPageImage;

enum class GoToKind { Part, Page, Bar };

// A measure under a click and the x in it, in page units from its left edge.
struct TMeasureHitResult {
    CMeasure* measure = nullptr;
    int x = 0;
};

// The high byte of a ruler marker's code. The low byte is the row, for the markers of rows.
enum class LayoutMarker {
    LeftIndent = 0x100,
    RightIndent = 0x200,
    PartNameIndent = 0x300,
    LineTop = 0x400,
    RowTop = 0x500,
    StaffSize = 0x600,
    RowBottom = 0x700,
    TopMargin = 0x800,
    BottomMargin = 0x900,
    Title = 0xA00,
    Composer = 0xB00,
    LeftMargin = 0xC00,
    RightMargin = 0xD00,
};

// The gesture that a press has started and its release ends.
enum class TrackMode { None = 0, SelectRect = 2, MeasureRect = 3, SpannerRange = 5, ZoomRect = 6, Nudge = 8 };

// What the view is busy with, as far as it changes how the pages are drawn.
// Where the pointer is: in document pixels, and in page units on the desk.
struct ScorePoint {
    int deviceX = 0;
    int deviceY = 0;
    int pageX = 0;
    int pageY = 0;

    static ScorePoint FromDevice(TPoint device, const CScoreDrawContext& context);
    TPoint Device() const { return {deviceX, deviceY}; }
};

struct TDisplayState {
    bool printPreview = false;
    bool editsControllers = false;
    bool layoutDialogOpen = false;
    bool spacingDialogOpen = false;
};

class CPagePosition {
public:
    explicit CPagePosition(CNotavio4View& view);
    ~CPagePosition();

    CNotavio4View& GetView() const { return m_view; }
    CNotavio4Doc& GetDocument() const;
    CScore& GetScore() const { return m_score; }
    CUndoTransaction& GetTransaction() const;
    CScoreDrawContext& GetContext();
    TDisplayState& GetDisplayState() { return m_display; }
    // The edit modes and the current tool.
    TEditFilter GetEditFilter() const;

    // The position (page_position.cpp). The pointers are null for a score without pages.
    bool Resolve();
    bool EnsureResolved();
    // Lays the current part out again.
    void Refresh();
    void SetZoom(double zoom);
    CPart* GetPageOwner();
    CScorePage* GetPage();
    CScoreLine* GetLine();
    CLineStaff* GetRow();
    void SetRow(const CLineStaff& row);
    // Indexes and numbers count from 0: the page's index through the score, its number within its part.
    int GetPageOwnerIndex();
    int GetPageIndex();
    int GetPageNumber();
    int GetPageCount();
    int GetPartCount() const;
    bool HasSeveralParts() const { return GetPartCount() > 1; }
    bool IsLastPage();
    std::string GetPageLabel();
    // In page units.
    TSize GetPageSize();
    TPoint GetPagePoint();
    // In document pixels.
    TSize GetDeskSize();
    TRect GetPageRect();
    // The scanned page that the current page was recognised from, or null.
    const CPageImage* GetPageImage();
    bool HasPageImage() { return GetPageImage() != nullptr; }
    // Makes the page, line and row under a point in document pixels current. True when that changed anything.
    bool FollowPointer(TPoint point);

    // Navigation (page_position_navigation.cpp). Whatever moves also scrolls to the new line.
    bool HasNextPart() { return GetPageOwnerIndex() < GetPartCount() - 1; }
    bool HasPreviousPart() { return GetPageOwnerIndex() > 0; }
    bool CanGoToNextPage() { return !IsLastPage(); }
    bool CanGoToPreviousPage() { return GetPageIndex() > 0; }
    bool CanGoToNextLine();
    bool CanGoToPreviousLine();
    void NextLine();
    void PreviousLine();
    void NextPage();
    void PreviousPage();
    void NextPart();
    void PreviousPart();
    // The number is the one that the user reads: parts and pages from 1, bars as they are numbered.
    void GoTo(GoToKind kind, int number);
    void ShowBar(const CSystem& bar);
    // These two do not scroll.
    void NextPageIndex();
    void PreviousPageIndex();
    void ShowItem(const CGraphicItem& item, bool samePartOnly, const TRect& visible, bool wholeLine);
    // x is in page units from the start of the row. With a visible rectangle, what is in sight already stays put.
    void ScrollToLine(int x, std::optional<TRect> visible = {});
    void ScrollToRow(int x, const TRect& visible);

    // Drawing (page_position_drawing.cpp). Painter and rectangles are in document pixels.
    void DrawPages(QPainter& painter, const TRect& visible);
    void DrawPageImages(QPainter& painter, const TRect& visible);
    // Forgets the scaled page images.
    void RefreshViewState();
    // Puts that part of the pages on the clipboard, as it would be printed.
    void CopyRectAsBitmap(const TRect& rect);
    bool IsRowActive(const CLineStaff& row);
    // Asks for a repaint of the lines that a symbol stands on.
    void RedrawSymbol(const CChunk& symbol);
    // Makes sure that the symbol's line has display items. Null for a symbol that is not shown.
    CGraphicItem* FindItem(const CChunk& symbol);

    // The layout markers of the rulers (page_position_rulers.cpp). Positions are page units from the page's edge.
    void UpdateRulerMarkers(CViewRuler& vertical, CViewRuler& horizontal);
    void ApplyRulerDrag(int code, int position);

    // Pointer tracking (page_position_tracking.cpp). Points are in document pixels.
    // Makes the row and the symbol under the point current; true when the row changed.
    bool HitTest(const ScorePoint& point, bool nearestLine);
    CGraphicItem* GetHotItem();
    CChunk* GetHotSymbol();
    void SetHotItem(CGraphicItem* item);
    void DropHotItem();
    // Sets the stem direction of the next note by the pointer's height, and moves the grey preview note.
    void UpdateStemPreview(const ScorePoint& point);
    void UpdateInsertPreview(const ScorePoint& point);
    void HideInsertPreview();
    // Within a drawing pass of the pages.
    void DrawInsertPreview(QPainter& painter);
    // Makes the tool of the symbol under the pointer current.
    void PickTool(const ScorePoint& point);

    // Clicks (page_position_clicks.cpp).
    void InsertClick(const ScorePoint& point, bool leftButton);
    void DeleteClick(const ScorePoint& point);
    // The voice, 1 to 4, that a click in the voice-change mode gives the stem or rest under the pointer.
    int GetCurrentVoice() const { return m_currentVoice; }
    void SetCurrentVoice(int voice) { m_currentVoice = std::clamp(voice, 1, 4); }
    void ChangeVoiceClick(const ScorePoint& point);
    // Opens the property dialog of the symbol under the pointer; false when it has none.
    bool PropertiesClick(const ScorePoint& point);

    // The selection and the rubber band (page_position_selection.cpp). Points are in document pixels.
    TrackMode GetTracking() const { return m_tracking; }
    void StartBand(const ScorePoint& point, TrackMode mode);
    // The band's end stays within the visible area.
    void MoveBand(const ScorePoint& point, const TRect& visible);
    // Makes what the band caught the selection; a range tool then spans it.
    void EndBand();
    void CancelTracking(bool dropSelection);
    void DrawRubberBand(QPainter& painter) const;
    // In document pixels.
    TRect GetBand() const { return TRect{m_bandStart.x, m_bandStart.y, m_bandEnd.x, m_bandEnd.y}.Normalized(); }
    CSelection* GetSelection();
    void CommitSelection(bool byRect, bool byMeasures);
    // Bars and staves count from 0; -1 stands for the first or last bar, or for every staff.
    void SelectMeasures(int firstBar, int lastBar, int staff);
    void SelectEntirePart();
    void DeleteSelection();
    // The special edits of the selected notes of the current part. FlipStems answers whether any stem was flipped.
    void BeamNotes();
    bool FlipStems();
    void SplitVoices();
    void SwapStems();
    void FlipHalfBeams();
    void DeleteSelectedArticulations();
    // Beams or spaces the selected measures again; false when no measure is selected.
    bool ApplyAutoLayout(bool beams);
    // The selected notes and rests move by steps, up for positive ones.
    void NudgeSelection(int steps);
    // Dragging a symbol or one of its handles in Nudge mode (page_position_nudge.cpp). The whole drag is one undo
    // step, closed by EndNudge.
    bool StartNudge(const ScorePoint& point);
    void MoveNudged(const ScorePoint& point);
    void EndNudge();
    // Spanners over the selection (page_position_spanners.cpp).
    void InsertRangeSpanner(Tool tool, bool hidden);
    // The custom values stand for the custom rhythmic group.
    void InsertTuplet(Tool tool, int customDivision, int customValue, bool hidden);
    // After the same tuplet over the same beamed rhythm twice: offers it for every such group of the score.
    void AskAutoTuplets(const std::string& pattern, int division, int value, const std::string& text);
    // One arpeggio on each staff from the top, linked into one.
    void InsertArpeggio(bool hidden);
    // From the band's left end to its right end on the current row.
    void InsertPedalLine(Tool tool, bool hidden);
    // A change of pedal at x on the pedal line under the pointer.
    void AddPedalChange(CChunk& pedal, int rowX);

    // Texts and lyrics typed in place (page_position_text.cpp). Kinds: 1 a new text, 2 a text symbol, 3 to 12 the
    // lyric lines 0 to 9 of a vertical event.
    bool IsEditingText() const { return m_textEditor != nullptr; }
    void BeginTextEntry(const ScorePoint& point);
    void BeginTextEdit(CChunk& text);
    void BeginLyricEdit(CVerticalEventChunk& event, int line);
    void EndTextEdit(bool reformat);
    // Document pixels.
    TRect GetTextBox() const;
    // A press in the box places the caret; false outside it.
    bool PlaceTextCaret(const ScorePoint& point);
    // True when the edit took the key or the character.
    bool OnTextKey(int key, bool shift);
    bool OnTextChar(char32_t character);
    void DrawTextEditor(QPainter& painter, bool withCaret) const;
    CScoreTextEditor* GetTextEditor() const { return m_textEditor.get(); }

    // Tablature notes wait for their fret number, typed as digits (page_position_entry.cpp). The note is kept by id.
    void SetCurrentTabNote(CChunk& note, bool fromClick);
    void EndTabNoteEntry();
    bool IsEnteringFret() const { return m_tabNote != 0; }

    // Entering notes and rests (page_position_entry.cpp).
    void InsertNoteAt(int rowX, int durationCode, int step, int dots, bool flip, bool grace, bool hidden);
    void AddNoteToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool flip, bool hidden);
    void ApplyNoteToolToStem(CChunk& stem, int durationCode, int step, int dots, bool flip, bool hidden);
    void AddNotehead(CChunk& stem, int step);
    void InsertRestAt(int rowX, int durationCode, int step, int dots, bool hidden, bool flip);
    void AddRestToEvent(CVerticalEventChunk& event, int durationCode, int step, int dots, bool hidden, bool flip);
    void ChangeRest(CChunk& rest, int durationCode, int dots, bool hidden);
    void DeleteSymbol(CChunk& symbol, const CGraphicItem* item = nullptr);
    void ChangeDots(CChunk& symbol, int change);
    void SetAccidental(CChunk& note, int code);
    void SetArticulation(CChunk& stem, Tool tool, bool above);
    void SetFermata(CChunk& symbol, bool above);
    bool DeleteArticulation(CChunk& stem, Tool tool);
    // Strokes between a stem and the next one of its voice.
    void SetTremolo(CChunk& stem, int strokes);

    // Signs of measures and bars (page_position_signs.cpp). x is from the row's left end.
    void InsertSimpleSymbol(Tool tool, int rowX, int position, bool hidden, CChunk* hot);
    void SetTimeSignature(int rowX, Tool tool, int numerator, int denominator, bool hidden);
    bool SetKeySignature(int rowX, Tool tool, bool hidden);
    void InsertClef(int rowX, Tool tool, bool hidden, CChunk* hot, const CGraphicItem* hotItem);
    void InsertJump(CChunk& barline, Tool tool, bool hidden);
    // At x after the tempo dialog.
    void InsertMetronomeMark(int rowX, bool hidden);
    // With the repeat form, a barline that carries the left repeat of the next bar keeps it.
    void ChangeBarline(CChunk& barline, Tool tool, bool repeatForm);
    void SetRepeatLastMeasure(int rowX);
    void DeleteRepeatLastMeasure(int rowX, int step);
    void InsertMultiRest(int rowX, int count);
    void DeleteMultiRest(int rowX, int step);

private:
    template <class Each>
    void ForEachEventOfPart(Each each);
    QFont GetTextFont() const;
    void CommitLyric();
    void MoveLyricEdit(CVerticalEventChunk* event, int line, bool caretAtEnd);
    std::unique_ptr<CSelection> CollectInBand(bool measures);
    void SetPreview(std::unique_ptr<CSelection> preview);
    bool IsBandReversed() const { return m_bandEnd.y < m_bandStart.y; }
    CNoteEntry MakeNoteEntry();
    TMeasureHitResult FindMeasure(int rowX, bool clamp);
    void FinishEntry(CNoteEntry& entry);
    void MoveTo(int pageIndex, int lineIndex);
    void ScrollToRows(const CLineStaff& top, int x, std::optional<TRect> visible);
    TRectF GetLineArea(const CScoreLine& line);

    void AddLayoutMarkers(CViewRuler& vertical, CViewRuler& horizontal);
    void AddMarginMarkers(CViewRuler& vertical, CViewRuler& horizontal);
    void SetLineIndent(LayoutMarker side, int position);
    void SetRowMarker(LayoutMarker marker, int rowIndex, int position);
    void SetPageMargin(LayoutMarker side, int position);
    void ClearRecognizedLayout();

    CNotavio4View& m_view;
    CScore& m_score;
    std::unique_ptr<CScoreDrawContext> m_context;
    std::unique_ptr<CPageImagePainter> m_pageImages;
    TDisplayState m_display;
    bool m_copiesBitmap = false;

    int m_pageIndex = 0;
    int m_lineIndex = 0;
    int m_rowIndex = 0;
    // The score's layout counter when the pages were last placed on the desk; 0 asks for that again.
    unsigned m_layoutCounter = 0;
    CScorePage* m_page = nullptr;
    CScoreLine* m_line = nullptr;
    CLineStaff* m_row = nullptr;
    // Items live until the next layout, which drops the hot one.
    CGraphicItem* m_hotItem = nullptr;
    std::unique_ptr<CInsertPreview> m_preview;
    TrackMode m_tracking = TrackMode::None;
    // The band's corners in document pixels.
    TPoint m_bandStart;
    TPoint m_bandEnd;
    // Symbols are kept by id, so that an edit can never leave a dangling one behind.
    std::unique_ptr<CSelection> m_selection;
    std::unique_ptr<CSelection> m_bandContents;
    // The dragged symbol, the role of the handle that was taken, and where the pointer took it.
    ObjectId m_nudgedSymbol = 0;
    int m_nudgedRole = 0;
    TPoint m_nudgeOffset; // from the pointer to the handle: page units across, fine units up
    ObjectId m_tabNote = 0;
    // The last tuplet inserted, for the automatic tuplets.
    std::string m_lastTupletPattern;
    Tool m_lastTupletTool = Tool::None;
    int m_lastTupletDivision = 0;
    int m_lastTupletValue = 0;
    int m_currentVoice = 1;
    std::unique_ptr<CScoreTextEditor> m_textEditor;
    int m_textKind = 0;
    ObjectId m_textSymbol = 0;
    TPoint m_textAnchor; // document pixels: top left of a text, centre of a syllable's baseline
};

} // namespace notavio
