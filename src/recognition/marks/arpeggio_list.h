// The arpeggio marks of a page: the wavy vertical strokes that the scanner finds are chained into marks, which may
// reach over several staves, and at the end of the page stand beside the chords they belong to. Page pixels.
#pragma once

#include "base/geometry.h"
#include "recognition/page/staff_lines.h"

#include <vector>

namespace notavio {

class CArpeggioChunk;
class CScoreBuilder;

class TArpeggioList {
public:
    static constexpr int kMaxMarks = 100;

    struct TMark {
        TRect rect;
        int firstStaff = 0;
        int lastStaff = 0;
        bool used = false;                 // By a chord of the staff being applied.
        CArpeggioChunk* partner = nullptr; // The part made on the staff above.
    };

    // A piece that continues a mark above or below joins it. False when the list is full.
    bool AddMark(const TRect& piece, int staff, const std::vector<TStaffLines>& staves);
    // Makes an arpeggio beside each chord that a mark reaches.
    void ApplyMarks(CScoreBuilder& builder, int staffCount);
    void Reset();

    const std::vector<TMark>& Marks() const { return m_marks; }

private:
    void SetMarkStaves(TMark& mark, int staff, const std::vector<TStaffLines>& staves) const;
    TMark* FindMark(int staff, const TRect& chord);

    double m_meanWidth = 0; // Of twice the widths of the pieces.
    std::vector<TMark> m_marks;
};

} // namespace notavio
