// Keeps every line of a part on the same bars while its margins or indents change, by fitting the widths of the bars
// to the new room.

#pragma once

#include "model/layout/justification.h"

namespace notavio {

class CPart;
class CPartPageTemplates;
class CSystem;
class CUndoTransaction;

class CLineLayoutKeeper {
public:
    explicit CLineLayoutKeeper(CPart& part) : m_part(part) {}

    void Capture();
    // No bar may have come or gone since the capture. It shows after the next Reformat.
    void Restore(CUndoTransaction& transaction) const;

private:
    struct TLine {
        int pageNumber = 0;
        std::vector<CSystem*> bars;
        std::vector<TBarDemand> demands;
    };

    CPart& m_part;
    std::vector<TLine> m_lines;
};

void ChangePageTemplates(CUndoTransaction& transaction, CPart& part, const CPartPageTemplates& templates,
                         bool keepLines);

} // namespace notavio
