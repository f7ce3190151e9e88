// The pages and lines of a part, and the breaking of its bars into them.
//
// Bars are packed greedily by their own widths, which breaking never changes. Only lines whose bars have changed are
// laid out again; the others, and as far as possible the objects for all pages, lines and rows, are kept.
#pragma once

#include "model/layout/score_page.h"

#include <unordered_map>

namespace notavio {

struct TLooksChanges;

class CPartLayout {
public:
    explicit CPartLayout(CPart& part);
    ~CPartLayout();

    // There are no pages before the first Reformat.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CScorePage* GetPage(int index) const;
    CScoreLine* FindLine(const CSystem& bar) const;
    CScoreLine* FindLineByBarNumber(int number) const;

    void NoteChanges(const TLooksChanges& changes);
    // In the long view all bars stand in one line on one page.
    void BreakLines(bool longView);
    // How many lines the last breaking had to lay out.
    int GetLinesLaidOut() const { return m_linesLaidOut; }

private:
    // By their first bar, which may have gone: the keys are only compared.
    using TSpareLines = std::unordered_map<const CSystem*, std::unique_ptr<CScoreLine>>;

    CScorePage& StartPage(int number, bool longView);
    CScoreLine& MakeLine(int firstBar, int endBar, TSpareLines& spares);
    void RetireLastLine(TSpareLines& spares);
    int FindLineIndex(int barIndex) const;

    CPart& m_part;
    std::vector<std::unique_ptr<CScorePage>> m_pages;
    std::vector<std::unique_ptr<CScoreLine>> m_lines;
    std::vector<int> m_firstBars; // The index of each line's first bar.
    int m_linesLaidOut = 0;
    // The values of the whole score that the lines were made for.
    bool m_recognized = false;
    bool m_repeatsClefs = true;
};

} // namespace notavio
