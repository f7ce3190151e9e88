#include "editing/text_style_edit.h"

#include "base/text.h"
#include "model/operations/score_operations.h"
#include "model/operations/undo_transaction.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/system_manager.h"

#include <algorithm>

namespace notavio {

CTextStyleWorkingCopy::CTextStyleWorkingCopy(const CETextStyleMgr& table)
    : m_work(table), m_lastExisting(table.GetCount() - 1)
{
    for (int index = 0; index < table.GetCount(); ++index)
        m_originalIndex.push_back(index);
}

bool CTextStyleWorkingCopy::IsNameTaken(std::string_view name) const
{
    for (int index = 0; index < m_work.GetCount(); ++index)
        if (EqualsIgnoringCase(m_work.GetStyle(index).name, name))
            return true;
    return false;
}

void CTextStyleWorkingCopy::Modify(int index, const tagETextStyle& style)
{
    if (index >= 0 && index < GetCount())
        m_work.ReplaceStyle(index, style);
}

int CTextStyleWorkingCopy::Add(const tagETextStyle& style)
{
    tagETextStyle added = style;
    if (added.name.size() > tagETextStyle::kMaxNameLength)
        added.name.resize(tagETextStyle::kMaxNameLength);
    return m_work.AppendStyle(added);
}

bool CTextStyleWorkingCopy::Delete(int index)
{
    if (IsStandard(index) || index >= GetCount())
        return false;
    if (index <= m_lastExisting) {
        --m_lastExisting;
        m_deleted.push_back(m_originalIndex[static_cast<std::size_t>(index)]);
        m_originalIndex.erase(m_originalIndex.begin() + index);
    }
    std::vector<tagETextStyle> kept;
    for (int other = 0; other < GetCount(); ++other)
        if (other != index)
            kept.push_back(m_work.GetStyle(other));
    // What is kept always covers the standard styles that a new table starts with.
    m_work = CETextStyleMgr();
    for (std::size_t other = 0; other < kept.size(); ++other)
        m_work.SetStyle(static_cast<int>(other), kept[other]);
    return true;
}

int CTextStyleWorkingCopy::AddMissing(const std::vector<tagETextStyle>& styles)
{
    int added = 0;
    for (const tagETextStyle& style : styles)
        if (m_work.FindStyle(style) < 0) {
            m_work.AppendStyle(style);
            ++added;
        }
    return added;
}

CETextStyleMgr CTextStyleWorkingCopy::MakeTable(const CETextStyleMgr& original) const
{
    CETextStyleMgr table = original;
    for (int index = 0; index <= m_lastExisting; ++index)
        table.ReplaceStyle(m_originalIndex[static_cast<std::size_t>(index)], m_work.GetStyle(index));
    for (int index = m_lastExisting + 1; index < GetCount(); ++index)
        table.AppendStyle(m_work.GetStyle(index));
    return table;
}

int CTextStyleWorkingCopy::ToTableIndex(int index, const CETextStyleMgr& original) const
{
    if (index < 0 || index >= GetCount())
        return kDefaultTextStyle;
    if (index <= m_lastExisting)
        return m_originalIndex[static_cast<std::size_t>(index)];
    return original.GetCount() + index - m_lastExisting - 1;
}

void ApplyTextStyleEdit(CUndoTransaction& transaction, CScore& score, const CETextStyleMgr& table,
                        const std::vector<int>& deleted, int selectionStyle)
{
    const CUndoGroup group(transaction, "Change text styles");
    for (const int style : deleted)
        for (const auto& part : score.GetParts())
            part->GetSystemManager().ResetTextStyle(transaction, style);
    transaction.Do<COpScoreTextStylesChange>(score, table);
    for (const auto& part : score.GetParts())
        part->GetSystemManager().SetTextStyle(transaction, selectionStyle);
}

} // namespace notavio
