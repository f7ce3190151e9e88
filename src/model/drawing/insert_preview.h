// The grey note head, with the ledger lines it would need, that follows the pointer while a note tool is chosen.
// The view keeps one and paints it over the pages.
#pragma once

#include "base/geometry.h"

namespace notavio {

class CLineStaff;
class CScoreDrawContext;

class CInsertPreview {
public:
    explicit CInsertPreview(CScoreDrawContext& context) : m_context(context) {}

    // The pointer is in device units. Too far from the row, the preview vanishes. Both return the device area that
    // needs painting again. Hide it when the pages are laid out anew.
    TRectF Move(const CLineStaff& row, TPointF pointer);
    TRectF Hide();

    bool IsVisible() const { return m_row != nullptr; }
    // The step at which a click would insert the note.
    int GetLastStep() const { return m_step; }

    // Within a drawing pass.
    void Draw() const;

private:
    CScoreDrawContext& m_context;
    const CLineStaff* m_row = nullptr;
    int m_x = 0;
    int m_step = 0;
    bool m_hasLedgerLines = false;
    int m_bottomLine = 0;
    int m_topLine = 0;
    TRectF m_area;
};

} // namespace notavio
