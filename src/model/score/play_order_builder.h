// Unfolds the repeats, endings and jumps of a part. Every jump is taken once at most, so it always comes to an end;
// a jump whose sign is missing is passed over. Bars are named by their index, and ranges include both ends.

#pragma once

#include "model/symbols/barline_chunk.h"

#include <optional>
#include <set>

namespace notavio {

class CPlayOrder;
class CSystemManager;

class CPlayOrderBuilder {
public:
    explicit CPlayOrderBuilder(const CPart& part);

    void Build(CPlayOrder& order);

private:
    // The bar to play next; none when the range that is being unfolded is over.
    using TNextBar = std::optional<int>;

    struct TSection {
        int first = 0;
        int last = 0;
        bool isOpen = false; // Nothing closes it before the end of the piece.
    };

    const CBarlineChunk& GetStartBarline(int bar) const;
    const CBarlineChunk& GetEndBarline(int bar) const;
    bool EndsWith(int bar, JumpKind kind) const;
    std::optional<int> FindBarEndingWith(JumpKind sign) const;
    std::optional<int> FindBarWithSign(JumpKind sign) const;
    bool HasJumpInsideRepeat() const;
    bool HasImplicitRepeatStart() const;

    void Prepare();
    void PlayBar(int bar);
    void Unfold(int first, int last);
    void UnfoldUntil(JumpKind stop, int first, int last);
    TNextBar FollowJumps(int bar);

    int FindSectionEnd(int first, int limit) const;
    std::vector<std::vector<bool>> GetPassesOfBars(TSection section) const;
    TNextBar PlaySection(int first, int limit);
    TNextBar FollowJumpsInSection(int bar, TSection section, bool isLastPass);
    TNextBar FollowLastPassJumps(int bar, TSection section);

    // True once only: the bar ends with this jump, which now counts as done.
    bool Claim(int bar, JumpKind jump);
    std::optional<int> ClaimToCoda(int bar);
    void TakeDaCapoAlSegno(int bar);
    std::optional<int> TakeAlCoda(int bar);
    bool TakeAlFine(int bar);
    void TakeToCoda(int codaBar);

    const CSystemManager& m_grid;
    int m_lastBar;
    CPlayOrder* m_order = nullptr;
    std::vector<int> m_playCounts;
    std::set<JumpKind> m_present;
    std::set<JumpKind> m_done;
    std::set<JumpKind> m_stops; // The signs at which the replay that is under way ends.
    bool m_jumpInsideRepeat = false;
};

} // namespace notavio
