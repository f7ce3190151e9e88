#include "editing/bracket_model.h"

#include "model/operations/undo_transaction.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system_manager.h"

namespace notavio {

TBracketBits BitsOf(BracketKind kind)
{
    switch (kind) {
    case BracketKind::Barline: return {0x1, 0x2, 0x4};
    case BracketKind::Bracket: return {0x10, 0x20, 0x40};
    case BracketKind::Brace: return {0x100, 0x200, 0x400};
    }
    return {0, 0, 0};
}

CBracketModel::CBracketModel(CPart& part)
{
    for (const auto& staff : part.GetSystemManager().GetStaves()) {
        m_staves.push_back(staff.get());
        m_values.push_back(staff->GetBracketing());
    }
}

CStaff* CBracketModel::GetStaff(int row) const
{
    return row >= 0 && row < static_cast<int>(m_staves.size()) ? m_staves[static_cast<std::size_t>(row)] : nullptr;
}

void CBracketModel::SetGroup(BracketKind kind, const std::vector<int>& rows)
{
    const TBracketBits bits = BitsOf(kind);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int& value = At(rows[i]);
        value = (value & ~bits.All()) | bits.member;
        if (i == 0)
            value |= bits.first;
        if (i + 1 == rows.size())
            value |= bits.last;
    }
}

void CBracketModel::ClearBits(int mask, const std::vector<int>& rows)
{
    for (const int row : rows)
        At(row) &= ~mask;
}

void CBracketModel::ClearAllBarlineGroups()
{
    for (int& value : m_values)
        value &= ~BitsOf(BracketKind::Barline).All();
}

void CBracketModel::CheckKind(int row, const TBracketBits& bits, bool& inside, bool repair, int& wrong)
{
    const int kind = At(row) & bits.All();
    const auto fault = [&] {
        if (wrong < 0)
            wrong = row;
        return repair;
    };
    if (kind == bits.member) {
        if (!inside && fault())
            At(row) |= bits.first;
        inside = inside || repair;
    } else if (kind == (bits.member | bits.first)) {
        if (inside && fault() && row > 0)
            At(row - 1) |= bits.last;
        inside = true;
    } else if (kind == (bits.member | bits.last)) {
        if (!inside && fault())
            At(row) |= bits.first;
        inside = false;
    } else if (inside) {
        if (fault() && row > 0)
            At(row - 1) |= bits.last;
        inside = false;
    }
}

int CBracketModel::CheckGroups(bool repair)
{
    // Mending a row can break a rule of a row before it, so the walk goes on until nothing changes.
    if (repair) {
        for (int pass = 0; pass <= GetCount(); ++pass) {
            const std::vector<int> before = m_values;
            CheckOnce(true);
            if (m_values == before)
                break;
        }
        return -1;
    }
    return CheckOnce(false);
}

int CBracketModel::CheckOnce(bool repair)
{
    const TBracketBits bracket = BitsOf(BracketKind::Bracket);
    const TBracketBits brace = BitsOf(BracketKind::Brace);
    bool inBracket = false;
    bool inBrace = false;
    int wrong = -1;
    for (int row = 0; row < GetCount(); ++row) {
        CheckKind(row, bracket, inBracket, repair, wrong);
        if (wrong >= 0 && !repair)
            return wrong;
        // A brace inside a bracket starts and ends with it.
        const int value = At(row);
        const bool braceMember = (value & brace.member) != 0;
        const std::pair<int, int> crossRules[] = {{bracket.first, brace.first}, {bracket.last, brace.last}};
        for (const auto& [bracketBit, braceBit] : crossRules)
            if ((value & bracketBit) && braceMember && !(value & braceBit)) {
                if (!repair)
                    return row;
                At(row) |= braceBit;
            }
        CheckKind(row, brace, inBrace, repair, wrong);
        if (wrong >= 0 && !repair)
            return wrong;
    }
    return wrong;
}

void CBracketModel::RebuildBarlineGroups(BarlineBreaks breaks)
{
    const TBracketBits barline = BitsOf(BracketKind::Barline);
    if (breaks == BarlineBreaks::ByStaff) {
        for (int& value : m_values)
            value |= barline.All();
        return;
    }
    if (breaks != BarlineBreaks::ByBrackets || m_values.empty())
        return;
    constexpr int kMembers = 0x110;
    constexpr int kFirsts = 0x220;
    int groupMembers = 0;
    for (int row = 0; row < GetCount(); ++row) {
        int& value = At(row);
        value &= ~barline.All();
        const bool starts = row == 0 || (value & kMembers) != groupMembers || (value & kFirsts) != 0;
        value |= barline.member;
        if (starts) {
            value |= barline.first;
            groupMembers = value & kMembers;
            if (row > 0)
                At(row - 1) |= barline.last;
        }
    }
    m_values.back() |= barline.last;
}

void CBracketModel::CompleteBarlineGroups()
{
    const TBracketBits barline = BitsOf(BracketKind::Barline);
    for (int row = 0; row < GetCount(); ++row) {
        int& value = At(row);
        const int bits = value & barline.All();
        const bool previousOpen = row > 0 && (At(row - 1) & barline.member) && !(At(row - 1) & barline.last);
        if (bits == 0 || bits == barline.member || bits == (barline.member | barline.last)) {
            value |= barline.member;
            if (!previousOpen)
                value |= barline.first;
        } else if ((bits & barline.member) && (bits & barline.first)) {
            if (row > 0 && (At(row - 1) & barline.member))
                At(row - 1) |= barline.last;
        }
    }
    if (!m_values.empty() && (m_values.back() & barline.member))
        m_values.back() |= barline.last;
}

void CBracketModel::Apply(CUndoTransaction& transaction) const
{
    for (std::size_t row = 0; row < m_staves.size(); ++row)
        if (m_staves[row]->GetBracketing() != m_values[row])
            m_staves[row]->ChangeBracketing(transaction, m_values[row]);
}

} // namespace notavio
