// The groups that brackets, braces and drawn-through barlines make of a part's staves, as a working copy that the
// Bracketing dialog edits and that is written back in one step.
//
// Each staff has a member, a first and a last bit for each kind of group: a group of one staff has all three, a
// longer one has member and first on its first staff, member on those between and member and last on its last.

#pragma once

#include <vector>

namespace notavio {

class CPart;
class CStaff;
class CUndoTransaction;

enum class BracketKind { Barline, Bracket, Brace };

struct TBracketBits {
    int member;
    int first;
    int last;

    int All() const { return member | first | last; }
};

TBracketBits BitsOf(BracketKind kind);

// How barline groups follow the other groups, if at all.
enum class BarlineBreaks { None, ByBrackets, ByStaff };

class CBracketModel {
public:
    explicit CBracketModel(CPart& part);
    // Without a part, for values alone.
    explicit CBracketModel(std::vector<int> values) : m_values(std::move(values)) {}

    int GetCount() const { return static_cast<int>(m_values.size()); }
    int GetValue(int row) const { return m_values[static_cast<std::size_t>(row)]; }
    const std::vector<int>& GetValues() const { return m_values; }
    CStaff* GetStaff(int row) const;

    // Over the rows, which are in order; rows in a gap between them get nothing.
    void SetGroup(BracketKind kind, const std::vector<int>& rows);
    void ClearBits(int mask, const std::vector<int>& rows);
    void ClearAllBarlineGroups();
    // The first row whose bracket or brace group is broken, or -1. With repair every such group is mended instead.
    int CheckGroups(bool repair);
    void RebuildBarlineGroups(BarlineBreaks breaks);
    // Staves that no barline group holds join the groups around them or start their own.
    void CompleteBarlineGroups();

    // One operation for each staff whose value has changed.
    void Apply(CUndoTransaction& transaction) const;

private:
    int& At(int row) { return m_values[static_cast<std::size_t>(row)]; }
    int CheckOnce(bool repair);
    void CheckKind(int row, const TBracketBits& bits, bool& inside, bool repair, int& wrong);

    std::vector<CStaff*> m_staves;
    std::vector<int> m_values;
};

} // namespace notavio
