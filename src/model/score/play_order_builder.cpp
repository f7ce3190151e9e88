#include "model/score/play_order_builder.h"

#include "model/score/part.h"
#include "model/score/play_order.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"

#include <bit>

namespace notavio {
namespace {

// In which passes through a repeated section a bar sounds: bit n stands for pass n + 1.
struct CPlayPassState {
    std::uint32_t passes = ~0u;
    // The passes in which it belongs to an ending that is itself repeated, and how often that is played.
    std::uint32_t nestedPasses = 0;
    int nestedCount = 0;

    int GetTimesPlayed(int pass) const
    {
        return (nestedPasses >> pass & 1) != 0 ? std::max(1, nestedCount) : static_cast<int>(passes >> pass & 1);
    }
};

// A pass with a repeated ending is followed by passes through that ending alone.
std::vector<std::vector<bool>> Expand(const std::vector<CPlayPassState>& states, int passCount)
{
    std::vector<std::vector<bool>> sounds(states.size());
    for (int pass = 0; pass < passCount; ++pass) {
        int rounds = 0;
        for (const CPlayPassState& state : states)
            rounds = std::max(rounds, state.GetTimesPlayed(pass));
        for (std::size_t bar = 0; bar < states.size(); ++bar) {
            for (int round = 0; round < rounds; ++round)
                sounds[bar].push_back(round < states[bar].GetTimesPlayed(pass));
        }
    }
    return sounds;
}

bool HasJumpWithGoal(const CBarlineChunk& barline)
{
    using enum JumpKind;
    return std::ranges::any_of(std::array{DaCapoAlCoda, DalSegnoAlCoda, DaCapoAlFine, DaCapoAlSegno, DalSegnoAlFine},
                               [&](JumpKind kind) { return barline.HasJumpOfKind(kind); });
}

} // namespace

void CPart::BuildPlayOrder(CPlayOrder& order) const
{
    CPlayOrderBuilder(*this).Build(order);
}

CPlayOrderBuilder::CPlayOrderBuilder(const CPart& part)
    : m_grid(part.GetSystemManager()), m_lastBar(m_grid.GetSystemCount() - 1)
{
}

void CPlayOrderBuilder::Build(CPlayOrder& order)
{
    order.Clear();
    m_order = &order;
    Prepare();
    Unfold(0, m_lastBar);
}

void CPlayOrderBuilder::Prepare()
{
    m_playCounts.assign(m_lastBar + 1, 0);
    m_done.clear();
    m_stops.clear();
    m_jumpInsideRepeat = HasJumpInsideRepeat();
    // Only jumps that end a bar can be taken, so only those can hold back a "To Coda".
    m_present.clear();
    for (int bar = 0; bar <= m_lastBar; ++bar) {
        for (const CJumpChunk* jump : GetEndBarline(bar).GetJumps())
            m_present.insert(jump->GetKind());
    }
}

const CBarlineChunk& CPlayOrderBuilder::GetStartBarline(int bar) const
{
    return *m_grid.GetSystem(bar)->GetStartBarline();
}

const CBarlineChunk& CPlayOrderBuilder::GetEndBarline(int bar) const
{
    return *m_grid.GetSystem(bar)->GetEndBarline();
}

bool CPlayOrderBuilder::EndsWith(int bar, JumpKind kind) const
{
    return GetEndBarline(bar).HasJumpOfKind(kind);
}

std::optional<int> CPlayOrderBuilder::FindBarEndingWith(JumpKind sign) const
{
    for (int bar = 0; bar <= m_lastBar; ++bar) {
        if (EndsWith(bar, sign))
            return bar;
    }
    return std::nullopt;
}

// The bar that starts at the sign; one beyond the last for a sign on the final barline.
std::optional<int> CPlayOrderBuilder::FindBarWithSign(JumpKind sign) const
{
    if (GetStartBarline(0).HasJumpOfKind(sign))
        return 0;
    const std::optional<int> barBefore = FindBarEndingWith(sign);
    return barBefore ? std::optional(*barBefore + 1) : std::nullopt;
}

bool CPlayOrderBuilder::HasJumpInsideRepeat() const
{
    bool insideSection = false;
    for (int bar = m_lastBar; bar >= 0; --bar) {
        const CBarlineChunk& barline = GetStartBarline(bar);
        insideSection = IsRightRepeat(barline.GetType()) || (insideSection && !IsLeftRepeat(barline.GetType()));
        if (insideSection && HasJumpWithGoal(barline))
            return true;
    }
    return false;
}

bool CPlayOrderBuilder::HasImplicitRepeatStart() const
{
    for (int bar = 0; bar <= m_lastBar; ++bar) {
        const CBarlineChunk& barline = GetEndBarline(bar);
        if (barline.GetEndingMask() != 0 || IsRightRepeat(barline.GetType()))
            return true;
        if (IsLeftRepeat(barline.GetType()))
            return false;
    }
    return false;
}

void CPlayOrderBuilder::PlayBar(int bar)
{
    m_order->Append({bar, m_grid.GetSystem(bar), m_playCounts[bar]++});
}

void CPlayOrderBuilder::Unfold(int first, int last)
{
    for (TNextBar next = first; next && *next <= last;) {
        const int bar = *next;
        if (IsLeftRepeat(GetStartBarline(bar).GetType()) || (bar == 0 && HasImplicitRepeatStart())) {
            next = PlaySection(bar, last);
        } else {
            PlayBar(bar);
            next = FollowJumps(bar);
        }
    }
}

void CPlayOrderBuilder::UnfoldUntil(JumpKind stop, int first, int last)
{
    m_stops.insert(stop);
    Unfold(first, last);
    m_stops.erase(stop);
}

CPlayOrderBuilder::TNextBar CPlayOrderBuilder::FollowJumps(int bar)
{
    if (TakeAlFine(bar))
        return std::nullopt;
    if (m_jumpInsideRepeat && m_playCounts[bar] == 1)
        return bar + 1;

    TakeDaCapoAlSegno(bar);
    TakeAlCoda(bar);
    if (const std::optional<int> segno =
            Claim(bar, JumpKind::DalSegno) ? FindBarWithSign(JumpKind::Segno) : TNextBar()) {
        Unfold(*segno, m_lastBar);
        return std::nullopt;
    }
    if (const std::optional<int> coda = ClaimToCoda(bar)) {
        TakeToCoda(*coda);
        return std::nullopt;
    }
    if (Claim(bar, JumpKind::DaCapo)) {
        Unfold(0, bar);
        return std::nullopt;
    }
    return bar + 1;
}

int CPlayOrderBuilder::FindSectionEnd(int first, int limit) const
{
    for (int bar = first; bar < limit; ++bar) {
        const CBarlineChunk& barline = GetEndBarline(bar);
        if (barline.GetEndingMask() == 0 && (barline.EndsEnding() || IsRightRepeat(barline.GetType())))
            return bar;
    }
    return limit;
}

std::vector<std::vector<bool>> CPlayOrderBuilder::GetPassesOfBars(TSection section) const
{
    // A left repeat that no right repeat or ending answers sends nobody back.
    int passCount = section.isOpen ? 1 : GetStartBarline(section.first).GetRepeatCount();
    std::vector<CPlayPassState> states;
    CPlayPassState state;
    for (int bar = section.first; bar <= section.last; ++bar) {
        const CBarlineChunk& barline = GetStartBarline(bar);
        if (barline.EndsEnding())
            state = {};
        if (const std::uint32_t endings = barline.GetEndingMask(); endings != 0) {
            const bool isNested = IsLeftRepeat(barline.GetType()) && bar != section.first;
            state = {endings, isNested ? endings : 0, barline.GetRepeatCount()};
            passCount = std::max(passCount, static_cast<int>(std::bit_width(endings)));
        }
        states.push_back(state);
    }
    return Expand(states, passCount);
}

CPlayOrderBuilder::TNextBar CPlayOrderBuilder::PlaySection(int first, int limit)
{
    const int last = FindSectionEnd(first, limit);
    const bool isClosed = last < limit || last < m_lastBar || IsRightRepeat(GetEndBarline(last).GetType()) ||
                          GetEndBarline(last).EndsEnding();
    const TSection section{first, last, !isClosed};
    const std::vector<std::vector<bool>> passesOfBars = GetPassesOfBars(section);
    for (int pass = 0; pass < std::ssize(passesOfBars.front()); ++pass) {
        for (int bar = first; bar <= section.last;) {
            const std::vector<bool>& sounds = passesOfBars[bar - first];
            if (!sounds[pass]) {
                ++bar;
                continue;
            }
            PlayBar(bar);
            const bool isLastPass = std::find(sounds.begin() + pass + 1, sounds.end(), true) == sounds.end();
            const TNextBar next = FollowJumpsInSection(bar, section, isLastPass);
            if (!next)
                return std::nullopt;
            bar = *next;
        }
    }
    return section.last + 1;
}

CPlayOrderBuilder::TNextBar CPlayOrderBuilder::FollowJumpsInSection(int bar, TSection section, bool isLastPass)
{
    if (std::ranges::any_of(m_stops, [&](JumpKind stop) { return EndsWith(bar, stop); }))
        return std::nullopt;
    if (const std::optional<int> coda = ClaimToCoda(bar)) {
        if (*coda >= section.first && *coda < section.last)
            return coda;
        TakeToCoda(*coda);
        return std::nullopt;
    }
    return isLastPass ? FollowLastPassJumps(bar, section) : bar + 1;
}

CPlayOrderBuilder::TNextBar CPlayOrderBuilder::FollowLastPassJumps(int bar, TSection section)
{
    TakeDaCapoAlSegno(bar);
    // A coda sign before the jump only marks where the replay leaves off; the coda itself lies ahead.
    const int next = std::max(bar, TakeAlCoda(bar).value_or(bar)) + 1;
    if (TakeAlFine(bar))
        return std::nullopt;
    if (const std::optional<int> segno =
            Claim(bar, JumpKind::DalSegno) ? FindBarWithSign(JumpKind::Segno) : TNextBar()) {
        if (*segno >= section.first && *segno <= section.last)
            return segno;
        Unfold(*segno, m_lastBar);
        return std::nullopt;
    }
    if (Claim(bar, JumpKind::DaCapo))
        UnfoldUntil(JumpKind::DaCapo, 0, bar);
    return next;
}

bool CPlayOrderBuilder::Claim(int bar, JumpKind jump)
{
    return EndsWith(bar, jump) && m_done.insert(jump).second;
}

// The first bar of the coda, when it is time to go there.
std::optional<int> CPlayOrderBuilder::ClaimToCoda(int bar)
{
    for (const JumpKind jump : {JumpKind::DaCapoAlCoda, JumpKind::DalSegnoAlCoda}) {
        if (m_present.contains(jump) && !m_done.contains(jump))
            return std::nullopt;
    }
    return Claim(bar, JumpKind::ToCoda) ? FindBarWithSign(JumpKind::Coda) : std::nullopt;
}

void CPlayOrderBuilder::TakeToCoda(int codaBar)
{
    // At the end of an "al Coda" replay, playing goes on behind the instruction anyway.
    if (!m_stops.contains(JumpKind::Coda))
        Unfold(codaBar, m_lastBar);
}

void CPlayOrderBuilder::TakeDaCapoAlSegno(int bar)
{
    if (Claim(bar, JumpKind::DaCapoAlSegno))
        Unfold(0, FindBarEndingWith(JumpKind::Segno).value_or(-1));
}

// Returns the bar before the coda sign, when a jump was taken.
std::optional<int> CPlayOrderBuilder::TakeAlCoda(int bar)
{
    std::optional<int> replayedUpTo;
    for (const JumpKind jump : {JumpKind::DaCapoAlCoda, JumpKind::DalSegnoAlCoda}) {
        if (!Claim(bar, jump))
            continue;
        const std::optional<int> first = jump == JumpKind::DaCapoAlCoda ? 0 : FindBarWithSign(JumpKind::Segno);
        const std::optional<int> last = FindBarEndingWith(JumpKind::Coda);
        if (first && last) {
            UnfoldUntil(JumpKind::Coda, *first, *last);
            replayedUpTo = last;
        }
    }
    return replayedUpTo;
}

bool CPlayOrderBuilder::TakeAlFine(int bar)
{
    for (const JumpKind jump : {JumpKind::DaCapoAlFine, JumpKind::DalSegnoAlFine}) {
        if (!Claim(bar, jump))
            continue;
        const std::optional<int> first = jump == JumpKind::DaCapoAlFine ? 0 : FindBarWithSign(JumpKind::Segno);
        const std::optional<int> last = FindBarEndingWith(JumpKind::Fine);
        if (first && last) {
            m_stops.insert(JumpKind::Fine);
            Unfold(*first, *last);
            return true;
        }
    }
    return false;
}

} // namespace notavio
