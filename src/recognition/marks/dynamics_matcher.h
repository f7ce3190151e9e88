// Prepares boxes of ink for the candidates of the dynamics and pedal marks and picks the one that matches best: the
// box is fitted to its ink, measured, and offered to every candidate; the smallest score below the acceptance limit
// wins. A p may be the end of a two-letter mark, so its box is also tried widened to the left.
#pragma once

#include "recognition/marks/shape_symbol.h"

namespace notavio {

struct TPageState;

class CDynamicsMatcher {
public:
    static constexpr int kAcceptLimit = 80;

    explicit CDynamicsMatcher(TPageState& page);

    // True when a mark was accepted; it goes to the winning candidate's list.
    bool Try(TRect& box, int staff);
    // True when the box meets a mark found already; the box then becomes that mark's.
    bool IsKnown(TRect& box) const;
    // Grows and shrinks the box until its edges are clear of ink. False when it is no mark's box.
    bool FitBox(TRect& box, int staff) const;
    void ComputeFeatures(const TRect& box);

    const TShapeFeatures& Features() const { return m_features; }
    int TrialCount() const { return m_trials; }
    int RepeatCount() const { return m_repeats; }

private:
    struct TBest {
        CSymbol* candidate = nullptr;
        int score = kAcceptLimit;
    };
    void Score(std::initializer_list<CSymbol*> candidates, const TRect& box, int staff, TBest& best) const;
    bool TryTwoLetters(const TRect& box, int staff);
    bool IsColumnClear(int column, const TRect& box) const;
    bool IsRowClear(int row, const TRect& box) const;
    bool GrowTop(TRect& box, double s, int limit) const;
    bool FitBoxWithin(TRect& box, int staff, double growthLimit) const;

    TPageState& m_page;
    CSymbol m_seen; // Every box examined, by staff.
    int m_trials = 0;
    int m_repeats = 0;
    TShapeFeatures m_features;
    TMarkCandidates& m_marks;
};

} // namespace notavio
