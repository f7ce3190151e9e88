// Makes the score of one page: first its staves and bars, laid out as they lie on the scan, then one symbol at a time.
//
// Callers speak in page pixels and name a staff by its page staff index. A maker that finds no measure for its symbol,
// or refuses it, creates nothing and answers null or false.
#pragma once

#include "base/geometry.h"
#include "model/score/durations.h"
#include "model/score/notation_kinds.h"
#include "model/score/staff_position.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace notavio {

class CArpeggioChunk;
class CBarlineChunk;
class CBeamChunkData;
class CClefChunk;
class CDynaSymbolChunk;
class CGuchLibrary;
class CGuitarChordChunk;
class CGuitarChordDef;
class CImageRect;
class CJumpChunk;
class CKeySignatureChunk;
class CLongChunkData;
class CMeasure;
class CNoteChunk;
class CPart;
class CPedalChunk;
class CRestChunk;
class CScore;
class CStaff;
class CStemChunk;
class CSystem;
class CTabulatureNoteChunk;
class CTabulatureStemChunk;
class CTempoSymbolChunk;
class CTextChunk;
class CTimeSignatureChunk;
class CUndoGroup;
class CUndoTransaction;
class CVerticalEventChunk;
enum class ChordDisplay;
enum class DynamicsKind;
enum class JumpKind;
enum class PedalKind;
enum class TempoChange;
enum class TempoWord;
struct TPageState;
struct TRecogStaff;
struct TRecogSystem;
struct TSystemBarline;

// A column of the page as a place in the score.
struct TMeasurePlace {
    CMeasure* measure = nullptr;
    int offset = 0;   // In page units from the left edge of the bar.
    int position = 0; // As a symbol's x, kept within the note area.

    explicit operator bool() const { return measure != nullptr; }
};

// A slur or a tie as it was traced.
struct TLocatedArc {
    TPoint start;
    TPoint end;
    bool isBelow = false; // It hangs under its notes.
    TRect curveBox;       // Its middle column is that of the arc's apex.
    TRect innerBox;       // Its top, or its bottom for an arc below, is the row of the apex.
};

enum class ArcKind { None, Tie, Slur };

class CScoreBuilder {
public:
    // Gives the score a part with the systems, bars and ossia staves of the page, whose barlines must be known.
    CScoreBuilder(CScore& score, const TPageState& page);
    ~CScoreBuilder();

    // Sets the margins and records the page's format and image. The page number counts from 1, and the rotation is
    // that of TRecognizedPage. Nothing may be made afterwards.
    void EndPage(const std::filesystem::path& imageFile, int pageNumber, double rotation);

    // For what a caller sets on the symbols itself. It records nothing.
    CUndoTransaction& GetTransaction() const { return *m_transaction; }
    int ToPageUnits(int pixels) const;
    // The height of a point over a staff in fine units, with the staff's slope taken into account.
    int ToStaffPos(int staff, TPoint point) const;

    // Null, or an empty place, for a staff that the page does not have.
    CStaff* GetStaff(int staff) const;
    CMeasure* GetFirstMeasure(int staff) const; // Of its system.
    TMeasurePlace FindMeasure(int staff, int x) const;
    // From left to right over the whole staff.
    std::vector<CVerticalEventChunk*> CollectSystemEvents(int staff) const;
    bool IsSystemStartBar(const CMeasure& measure) const;
    // No other note or rest stands wholly before it, or behind it, on its line.
    bool IsFirstEventOfSystem(const CVerticalEventChunk& event) const;
    bool IsLastEventOfSystem(const CVerticalEventChunk& event) const;

    // Clefs and signatures come first, since the note area of a bar begins behind them.
    CClefChunk* MakeClef(int staff, const TRect& rect, ClefKind kind, bool isChange);
    CKeySignatureChunk* MakeKeySignature(int staff, const TRect& rect, bool flats, int count);
    // A numerator of 0 stands for the sign of common time (denominator 4) or cut time (2).
    CTimeSignatureChunk* MakeTimeSignature(int staff, const TRect& rect, int numerator, int denominator);

    // Each stem and rest gets a column of its own; finishing joins them. x is the left edge of the heads.
    CStemChunk* MakeStem(int staff, int x, NoteValue value, int dots, bool isUp, CBeamChunkData* beam = nullptr);
    // The position is a head's position code, on the staff that lies `staffOffset` below the stem's.
    CNoteChunk* MakeNote(CStemChunk& stem, int position, Accidental accidental, int staffOffset, const TRect& rect);
    // The rectangle runs from the tip to the centre of the nearest head.
    void SetStemLength(int staff, CStemChunk& stem, bool isUp, const TRect& rect);
    CBeamChunkData* MakeBeam(int staff, TPoint start, TPoint end);
    CStemChunk* MakeGraceNote(int staff, const TRect& rect, int position);
    CRestChunk* MakeRest(int staff, const TRect& rect, NoteValue value, int dots);
    CTabulatureStemChunk* MakeTablatureStem(int staff, const TRect& rect, NoteValue value, int dots);
    // String 0 is the bottom line.
    CTabulatureNoteChunk* MakeTablatureNote(CTabulatureStemChunk& stem, int string, int fret, const TRect& rect);
    // `above` is the part of the same arpeggio on the staff above.
    CArpeggioChunk* MakeArpeggio(int staff, CVerticalEventChunk& event, const TRect& rect,
                                 CArpeggioChunk* above = nullptr);

    CDynaSymbolChunk* MakeDynamic(int staff, const TRect& rect, DynamicsKind kind);
    CPedalChunk* MakePedal(int staff, const TRect& rect, PedalKind kind);
    CTempoSymbolChunk* MakeTempoSymbol(int staff, const TRect& rect, TempoWord word);
    // With `lookUp` the chord is a name and gets the library's fingering; otherwise it is a diagram and gets a name.
    CGuitarChordChunk* MakeGuitarChord(int staff, const TRect& rect, const CGuitarChordDef& chord, bool lookUp,
                                       ChordDisplay display);
    // The text is UTF-8, as it was read; it is corrected here. The height is that of its capitals.
    CTextChunk* MakeText(int staff, const TRect& rect, std::string text, int height, bool italic);

    CJumpChunk* MakeJump(int staff, const TRect& rect, JumpKind kind);
    // `endings` has bit n set for ending n + 1, and is 0 when the number was not read.
    void MakeEnding(int staff, const TRect& rect, bool hasStart, bool hasEnd, int endings);
    void SetMultiRest(int staff, const TRect& rect, int count);
    void MakeMeasureRepeat(int staff, const TRect& rect, bool onlyIfEmpty);

    // Spanners come after the notes.
    CLongChunkData* MakeHairpin(int staff, const TRect& rect, bool isCrescendo);
    // These two are words.
    CLongChunkData* MakeCrescendo(int staff, const TRect& rect, bool isCrescendo);
    CLongChunkData* MakeAccelerando(int staff, const TRect& rect, TempoChange change);
    CLongChunkData* MakeTrill(int staff, const TRect& rect);
    CLongChunkData* MakeOttava(int staff, const TRect& rect);
    CLongChunkData* MakeLongPedal(int staff, const TRect& rect, std::span<const int> stepColumns);
    // A rectangle whose top lies below its bottom stands for a tuplet under the notes.
    CLongChunkData* MakeTuplet(int staff, const TRect& rect, int number);
    // A tie if the arc can be one, or else a slur.
    ArcKind MakeArc(int staff, const TLocatedArc& arc, bool slursAllowed);
    bool MakeTie(int staff, const TLocatedArc& arc);
    bool MakeSlur(int staff, const TLocatedArc& arc);

private:
    // What a staff of the page has become.
    struct TBuiltStaff {
        CStaff* staff = nullptr;
        int system = 0;
        int lean = 0; // How far right of the system's top staff its barlines stand.
    };

    void BuildSystems();
    void BuildSystem(int system);
    void SetUpMeasure(CMeasure& measure, int staff) const;
    void SetBracketing() const;
    void InsertBarlines(int system);
    CBarlineChunk& InsertBarline(int system, int x);
    bool OpensMusic(int system, const TSystemBarline& barline) const;
    void BuildOssias();
    void MakeOssia(int staff);
    void SetStaffSpacing() const;

    const TRecogStaff& GetPageStaff(int staff) const;
    const TRecogSystem& GetPageSystem(int staff) const;
    int GetLineSpacing(int staff) const;
    std::vector<CSystem*> GetBars(int system) const;
    // x is in page units from the system's left edge, and becomes the offset in the bar.
    CSystem& FindBar(int system, int& x) const;
    CBarlineChunk* FindNearestBarline(int staff, int x) const;
    void ReserveForSigns(int staff, CSystem& bar, int right) const;
    static CImageRect OnPage(const TRect& rect);

    const TPageState& m_page;
    CScore& m_score;
    CPart& m_part;
    std::unique_ptr<CUndoTransaction> m_transaction;
    std::unique_ptr<CUndoGroup> m_group;
    std::vector<TBuiltStaff> m_staves; // By page staff index.
    std::vector<CSystem*> m_startBars; // By system.
    std::unique_ptr<CGuchLibrary> m_chordLibrary;
};

} // namespace notavio
