// The editing of a score's text styles: a working copy in which styles are added, changed and deleted, and the one
// undo step that puts the result into the score.
//
// The styles that the score already has keep their indexes: one that is deleted stays in the table, and its texts go
// back to the default style. New styles are appended.

#pragma once

#include "model/drawing/text_styles.h"

#include <vector>

namespace notavio {

class CScore;
class CUndoTransaction;

constexpr int kFirstUserTextStyle = kStandardTextStyleCount;

class CTextStyleWorkingCopy {
public:
    explicit CTextStyleWorkingCopy(const CETextStyleMgr& table);

    const CETextStyleMgr& GetStyles() const { return m_work; }
    int GetCount() const { return m_work.GetCount(); }
    // The standard styles can be neither deleted nor saved to the library.
    static bool IsStandard(int index) { return index < kFirstUserTextStyle; }
    bool IsNameTaken(std::string_view name) const;

    void Modify(int index, const tagETextStyle& style);
    // Returns the index of the new style.
    int Add(const tagETextStyle& style);
    // False for a standard style.
    bool Delete(int index);
    // The library styles that the table has no equal of; returns how many were added.
    int AddMissing(const std::vector<tagETextStyle>& styles);

    // The caller's table with the changes: existing styles in their places, new ones after them.
    CETextStyleMgr MakeTable(const CETextStyleMgr& original) const;
    // Indexes in the original table of the existing styles that were deleted, in the order of deletion.
    const std::vector<int>& GetDeleted() const { return m_deleted; }
    // The index in the table that MakeTable returns of a style of the working copy.
    int ToTableIndex(int index, const CETextStyleMgr& original) const;

private:
    CETextStyleMgr m_work;
    std::vector<int> m_originalIndex; // Of the existing styles still here, by working-copy index.
    int m_lastExisting;
    std::vector<int> m_deleted;
};

// One step titled "Change text styles": the texts of deleted styles take the default style, the score takes the new
// table, and the selected texts take the given style.
void ApplyTextStyleEdit(CUndoTransaction& transaction, CScore& score, const CETextStyleMgr& table,
                        const std::vector<int>& deleted, int selectionStyle);

} // namespace notavio
