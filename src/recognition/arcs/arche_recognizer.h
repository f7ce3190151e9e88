// Finds the curved and bracket-shaped signs of a page that no other finder takes: slurs and ties, crescendo and
// decrescendo wedges, tuplet brackets with their numbers and ending brackets with theirs. Every horizontal stroke
// longer than a note head is a seed, offered in turn to each kind of sign.
//
// Page pixels, rows downwards. For the staff in work: S its line spacing, T the thicknesses of its lines added up,
// H the width of a hollow head, Bt the thickness of a beam.
#pragma once

#include "recognition/arcs/arche_info.h"
#include "recognition/arcs/tuplet.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/run_length_image.h"

#include <memory>
#include <optional>
#include <vector>

namespace notavio {

class CFindings;
class CLocBeamPage;
class CRunLengthImage;
class CScoreBuilder;
class CSymbolLocator;
class CTextRecognizer;
struct TPageState;
struct TStaffSample;

// A volta bracket over the bars that are played on one time through.
struct CEnding {
    int staff = 0;
    TRect rect;      // The line's ends and top row, down to the lowest row of a hook.
    int numbers = 0; // Bit n - 1 for the number n.
    bool leftHook = false;
    bool rightHook = false;
};

class CArcheRecognizer {
public:
    void RemoveAll();
    // The page's runs must show the page as it was before erasing.
    void LocatePage(TPageState& page);
    void ApplyToScore(CScoreBuilder& builder);
    void AddFindings(CFindings& findings) const;

    const std::vector<std::unique_ptr<CArcheInfo>>& Arcs() const { return m_arcs; }
    std::vector<std::unique_ptr<CArcheInfo>>& Arcs() { return m_arcs; }
    const std::vector<std::unique_ptr<CTuplet>>& Tuplets() const { return m_tuplets; }
    std::vector<std::unique_ptr<CTuplet>>& Tuplets() { return m_tuplets; }

    // Whether the listed hairpin or tuplet is left out of the score for another at the same place.
    bool IsDuplicateHairpin(int index) const;
    bool IsDuplicateTuplet(int index) const;
    const std::vector<CEnding>& Endings() const { return m_endings; }

    // Tuplet numbers. Both give -1 for nothing readable.
    int ReadTupletNumber(TRect& out, const TRect& in, const TStaveParams& params);
    int ReadNumberNear(TRect& out, const TStaveParams& params, const TRect& in, bool single, std::vector<TRect>& tried);
    // The first digit read in the box, which becomes the digit's own.
    int RecognizeDigitIn(TRect& rect, const TStaveParams& params) const;
    // Stretches a horizontal line along its row to its ends; with `top` also gives the highest row it reached.
    void ExtendLine(TRect& rect, bool bridgeGaps, int* top = nullptr) const;
    const TStaveParams& ParamsOf(int staff) const;
    int StaffCount() const;

private:
    // The band scan.
    void SelectStaff(int staff);
    void ScanBand(const TRect& band);
    void TrySeed(const TRect& seed, bool topDown);
    bool FindTuplets() const;

    // Slurs and ties.
    bool TryArc(const TRect& seed, bool topDown);
    bool TraceInnerArcBelow(const TRect& seed);
    bool TraceInnerArcAbove(const TRect& seed);
    bool TraceOuterArcBelow(const TRect& seed);
    bool TraceOuterArcAbove(const TRect& seed);
    bool FinishInnerArc(CArcheInfo& arc);
    bool FinishOuterArc(CArcheInfo& arc);
    bool IsThinSeed(const TRect& seed) const;
    // Shared by the tracers: ends tested, the apex refined, the candidate filled in; false when it is dropped.
    bool ShapeArc(const TRect& seed, TPoint leftEnd, TPoint rightEnd, bool below, CArcheInfo& arc) const;
    std::optional<TPoint> TraceEnd(int x, int y, int rowStep, bool leftEdge, bool outer) const;
    void ExtendEnd(TPoint last, int rowStep, bool leftEdge, int startX, TPoint& end) const;
    void GetFreeBand(int x, int y, int& top, int& bottom) const;
    int ChooseStaff(int staff, int side, int x, int y) const;

    // Validation, merging and output of arcs.
    bool IsThickArc(const CArcheInfo& arc) const;
    bool IsFlatOrFilled(const CArcheInfo& arc) const;
    bool IsKnownArc(const CArcheInfo& arc);
    bool JoinArc(const CArcheInfo& arc);
    void RemoveCrossedArcs();
    bool RegisterPedalLine(const TRect& rect, int staff);
    void ApplyArc(CArcheInfo& arc, CScoreBuilder& builder, bool allowSlur);
    bool IsSkippedArc(int index) const;

    // Hairpins.
    bool TryCrescendo(const TRect& seed);
    bool TryDecrescendo(const TRect& seed);
    bool TraceLegDownLeft(TPoint& start, TPoint second) const;
    bool TraceLegDownRight(TPoint first, TPoint& end) const;
    std::optional<TArcheLeg> FindLowerLeg(TPoint apex, bool opensRight, bool mayStartUnder) const;
    std::optional<TArcheLeg> TraceLowerLeg(TPoint start, TRun run, bool opensRight) const;

    // Tuplets.
    bool TryTupletSeed(const TRect& seed);
    bool TryTupletBracket(const TRect& seed);
    bool AddBracketHalf(CTuplet& half);
    bool AddWholeBracket(int x1, int x2, int y, int hook, bool hooksDown);
    bool MakeRoundTuplet(const CArcheInfo& arc);
    const CTuplet* FindTupletOverArc(const CTuplet& tuplet) const;
    void LocateBeamedTuplets();
    void LocateBeamedTuplet(const CLocBeamPage& beam);
    int ReadBeamNumber(const CLocBeamPage& beam, TRect& box, bool& stemsDown, TRect& digits);
    bool GetBeamNumberRect(TRect& rect, const CLocBeamPage& beam) const;
    void CompleteTuplets();
    bool IsInsideTuplet(const TRect& rect) const;
    void OutputTuplets(CScoreBuilder& builder, TupletKind kind) const;

    // Endings.
    bool TryEnding(const TRect& seed);
    void ReadEndingNumbers(CEnding& ending);
    double MeanLineThickness(int left, int row, int right, const TStaveParams& params) const;
    bool IsInsideEnding(const TRect& rect) const;
    int HookLength(int from, int step, int count, int row, const TStaveParams& params) const;

    // The current staff.
    int S() const;
    int T() const;
    int H() const { return m_params.hollowWidth.mean; }
    int A() const { return m_params.blackWidth.mean; }
    int Bt() const { return m_params.beamThickness.mean; }
    int Hs() const { return m_params.height; }
    int Top(int x) const { return m_params.TopAt(x); }
    int Bottom(int x) const { return m_params.BottomAt(x); }

    const CRunLengthImage& Runs() const;
    CArcheInfo NewArc() const;

    TPageState* m_page = nullptr;
    TStaveParams m_params;
    int m_staff = 0;
    int m_halfHeadWidth = 0;
    std::vector<std::unique_ptr<CArcheInfo>> m_arcs;
    std::vector<std::unique_ptr<CTuplet>> m_tuplets;
    std::vector<CEnding> m_endings;
};

// Where a tall stroke crosses a row between two columns: how far it reaches away from the row, and whether downwards.
struct TVerticalStroke {
    int length = 0;
    bool downwards = true;
};
TVerticalStroke FindVerticalStroke(const CRunLengthImage& image, int from, int to, int row);

// Takes a number that the page's text reading found in the rectangle out of its words; the rectangle becomes the
// number's. Only a word that is a number by itself is taken. The number, or -1.
int TakeRecognizedDigit(CTextRecognizer* page, TRect& rect);

} // namespace notavio
