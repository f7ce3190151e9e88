// One laid-out page of a part: its format and its lines. Coordinates are page units from its top left corner.
#pragma once

#include "model/layout/score_line.h"
#include "model/score/page_template.h"

namespace notavio {

class CScorePage {
public:
    static constexpr int kTitleHeight = 4572;
    static constexpr int kComposerHeight = 3048;

    explicit CScorePage(CPart& part) : m_part(part) {}

    CPart& GetPart() const { return m_part; }
    // Both count from 0: within the part, and through all parts.
    int GetNumber() const { return m_number; }
    int GetIndexInScore() const;
    const CPageTemplate& GetTemplate() const { return m_template; }
    // 0 except on the first page of a part that shows them.
    int GetTitleHeight() const { return m_titleHeight; }
    int GetComposerHeight() const { return m_composerHeight; }

    const std::vector<CScoreLine*>& GetLines() const { return m_lines; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CScoreLine* GetLine(int index) const;
    int IndexOfLine(const CScoreLine* line) const;
    bool IsFirstLine(const CScoreLine* line) const { return GetLine(0) == line; }
    // The line whose room holds the y, or null; and the nearest one in any case.
    CScoreLine* HitTestLine(int y) const;
    CScoreLine* FindNearestLine(int y) const;

    void RegisterLayout(CScoreDrawContext& context) const;
    void Draw(CScoreDrawContext& context, const TPageDrawOptions& options) const;
    void ReleaseItems() const;

private:
    friend class CPartLayout;

    void Reset(int number, const CPageTemplate& format);
    // False when the line has to go to the next page. An empty page takes any line, squeezing it if it must.
    bool AddLine(CScoreLine& line);
    // Makes the page as tall as its content.
    void UpdateHeight();
    int GetContentBottom() const;
    void DrawHeadings(CScoreDrawContext& context) const;

    CPart& m_part;
    int m_number = 0;
    CPageTemplate m_template;
    int m_titleHeight = 0;
    int m_composerHeight = 0;
    std::vector<CScoreLine*> m_lines;
};

} // namespace notavio
