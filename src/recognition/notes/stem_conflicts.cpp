#include "recognition/notes/stem_conflicts.h"

#include "recognition/notes/stave_params.h"
#include "recognition/notes/stem_break.h"
#include "recognition/page/page_rects.h"

#include <algorithm>

namespace notavio {

namespace {

bool IsAmong(const TLocNote& note, std::span<const TLocNote> notes)
{
    return std::ranges::any_of(
        notes, [&](const TLocNote& other) { return other.position == note.position && other.isLeft == note.isLeft; });
}

template <class TPredicate>
bool RemoveNotes(CLocStem& stem, TPredicate predicate)
{
    if (std::erase_if(stem.notes, predicate) == 0)
        return false;
    stem.UpdateBounds();
    return true;
}

void TrimTo(CLocStem& stem, int top, int bottom)
{
    stem.rect.top = std::max(stem.rect.top, top);
    stem.rect.bottom = std::min(stem.rect.bottom, bottom);
    RemoveNotes(stem, [&](const TLocNote& note) {
        const int slack = (note.head.Height() + 3) / 6;
        return note.head.top + slack >= stem.rect.bottom || note.head.bottom - slack <= stem.rect.top;
    });
}

// From 0 to 2: a point for its length, and one for having its heads at one end and on the right side.
int StemRank(const CLocStem& stem, const CLocStem& other, const TStaveParams& params)
{
    const int space = params.Space();
    const int topGap = stem.group.top - stem.rect.top;
    const int bottomGap = stem.rect.bottom - stem.group.bottom;
    const bool looksUp = topGap > space && bottomGap < space && stem.CountRightHeads() <= stem.CountLeftHeads();
    const bool looksDown = topGap < space && bottomGap > space && stem.CountLeftHeads() <= stem.CountRightHeads();
    const bool runsIntoFlag =
        stem.isUp && !other.isUp && other.flagCount > 0 && RectsMeet(stem.rect, other.flagRect) && bottomGap > space;
    return (stem.Length() > (4 * params.height + 6) / 7) + (looksUp || looksDown || runsIntoFlag);
}

// Two stems whose heads overlap on the page.
class COverlap {
public:
    COverlap(CLocStem& first, CLocStem& second, const TStaveParams& params)
        : m_params(params),
          m_area(first.group.Intersected(second.group)),
          m_first{first, Loser::First},
          m_second{second, Loser::Second}
    {
    }

    Loser Resolve();

private:
    struct TParty {
        CLocStem& stem;
        Loser name;
        std::vector<TLocNote> contested = {};
        int noteCount = stem.NoteCount();

        Loser LoserIfEmpty() const { return stem.notes.empty() ? name : Loser::Neither; }
    };

    bool FindSharedHeads();
    Loser ResolveSameDirection(int firstLead);
    Loser ResolveEqualRivals();
    bool CutApart(TParty& up, TParty& down, int upLimit, int downLimit);
    void DivideSharedHeads();

    const TStaveParams& m_params;
    const TRect m_area;
    TParty m_first;
    TParty m_second;
    std::vector<int> m_sharedPositions;
};

bool COverlap::FindSharedHeads()
{
    m_first.contested.clear();
    m_second.contested.clear();
    m_sharedPositions.clear();
    for (TLocNote& a : m_first.stem.notes) {
        for (TLocNote& b : m_second.stem.notes) {
            const TRect shared = a.head.Intersected(b.head);
            if (!a.head.Intersects(m_area) || shared.IsEmpty() || shared.Width() < a.head.Width() / 5 ||
                shared.Height() < a.head.Height() / 6)
                continue;
            m_first.contested.push_back(a);
            m_second.contested.push_back(b);
            if (a.position != b.position)
                continue;
            m_sharedPositions.push_back(a.position);
            if (a.HasAccidental() == b.HasAccidental())
                continue;
            const auto [from, to] = a.HasAccidental() ? std::pair(&a, &b) : std::pair(&b, &a);
            to->accidental = from->accidental;
            to->accidentalRect = from->accidentalRect;
            (to == &a ? m_first : m_second).stem.UpdateBounds();
        }
    }
    return !m_first.contested.empty();
}

Loser COverlap::Resolve()
{
    for (bool removed = true; removed;) {
        if (!FindSharedHeads())
            return Loser::Neither;
        removed = false;
        for (TParty* party : {&m_first, &m_second}) {
            removed |= CleanChordSides(party->stem, party->contested);
            if (party->stem.notes.empty())
                return party->name;
        }
    }
    const int firstLead =
        StemRank(m_first.stem, m_second.stem, m_params) - StemRank(m_second.stem, m_first.stem, m_params);
    if (m_first.stem.isUp == m_second.stem.isUp)
        return ResolveSameDirection(firstLead);
    if (firstLead == 0)
        return ResolveEqualRivals();
    TParty& weaker = firstLead > 0 ? m_second : m_first;
    RemoveNotes(weaker.stem, [&](const TLocNote& note) { return IsAmong(note, weaker.contested); });
    return weaker.LoserIfEmpty();
}

// Between equals, the heads belong to the stem that has them on its proper side.
Loser COverlap::ResolveSameDirection(int firstLead)
{
    const bool isUp = m_first.stem.isUp;
    if (firstLead == 0)
        firstLead = (m_first.stem.rect.left - m_second.stem.rect.left) * (isUp ? 1 : -1);
    TParty& weaker = firstLead > 0 ? m_second : m_first;
    if (weaker.stem.CountLeftHeads() == 0 || weaker.stem.CountRightHeads() == 0)
        return weaker.name;
    RemoveNotes(weaker.stem, [&](const TLocNote& note) { return note.isLeft != isUp; });
    return Loser::Neither;
}

// Either stem may have been traced on along the edge of the other's heads.
bool COverlap::CutApart(TParty& up, TParty& down, int upLimit, int downLimit)
{
    const TRect& upRect = up.stem.rect;
    const TRect& downRect = down.stem.rect;
    const auto upBreak =
        FindStemBreak(m_params.Runs(), upRect, upRect.bottom, std::min(upLimit, upRect.bottom), BreakKind::CleanOrJog);
    if (upBreak)
        TrimTo(up.stem, upRect.top, upBreak->lastRow);
    if (up.stem.notes.empty())
        return true;
    const auto downBreak = FindStemBreak(m_params.Runs(), downRect, downRect.top, std::max(downLimit, downRect.top),
                                         BreakKind::CleanOrJog);
    if (downBreak)
        TrimTo(down.stem, downBreak->lastRow, downRect.bottom);
    return upBreak || downBreak;
}

Loser COverlap::ResolveEqualRivals()
{
    TParty& up = m_first.stem.isUp ? m_first : m_second;
    TParty& down = m_first.stem.isUp ? m_second : m_first;
    const bool rowsOverlap = up.stem.rect.bottom > down.stem.rect.top;
    const int upLimit = down.stem.rect.top - m_params.Space();
    const int downLimit = up.stem.rect.bottom + m_params.Space();
    for (;;) {
        if (m_first.noteCount == 1 && m_second.noteCount == 1) {
            if (m_sharedPositions.size() == 1)
                return Loser::Neither; // Two voices in unison.
            return m_first.stem.Length() < m_second.stem.Length() ? Loser::First : Loser::Second;
        }
        if (m_sharedPositions.empty())
            return Loser::Neither;
        if (!rowsOverlap || !CutApart(up, down, upLimit, downLimit))
            break;
        if (up.stem.notes.empty() || down.stem.notes.empty())
            return up.stem.notes.empty() ? up.name : down.name;
        if (!FindSharedHeads())
            return Loser::Neither;
        for (TParty* party : {&m_first, &m_second}) {
            CleanChordSides(party->stem);
            party->noteCount = party->stem.NoteCount();
            if (party->noteCount == 0)
                return party->name;
        }
    }
    DivideSharedHeads();
    return m_first.stem.notes.empty() ? Loser::First : m_second.LoserIfEmpty();
}

void COverlap::DivideSharedHeads()
{
    const bool secondYields = (!m_second.stem.isUp && m_first.noteCount > 1) || m_second.noteCount == 1;
    TParty& yielding = secondYields ? m_second : m_first;
    TParty& keeping = secondYields ? m_first : m_second;
    const auto [lowest, highest] = std::ranges::minmax(m_sharedPositions);
    const int own = yielding.stem.isUp ? highest : lowest;
    RemoveNotes(keeping.stem,
                [&](const TLocNote& note) { return note.position == own && IsAmong(note, keeping.contested); });
    RemoveNotes(yielding.stem,
                [&](const TLocNote& note) { return note.position != own && IsAmong(note, yielding.contested); });
}

// Takes from a stem what lies in an accidental. False when too little is left.
bool SurvivesAccidental(CLocStem& stem, const TRect& accidental, const TStaveParams& params)
{
    if (accidental.Intersects(stem.rect)) {
        if (accidental.top <= stem.rect.top)
            stem.rect.top = accidental.bottom;
        else
            stem.rect.bottom = accidental.top;
        if (stem.Length() < (3 * params.height + 2) / 4)
            return false;
        RemoveNotes(stem, [&](const TLocNote& note) {
            return note.head.bottom < stem.rect.top || note.head.top > stem.rect.bottom;
        });
    }
    const int minOverlap = (params.height + 4) / 8;
    RemoveNotes(stem, [&](const TLocNote& note) {
        const TRect shared = note.head.Intersected(accidental);
        return shared.Width() >= minOverlap && shared.Height() >= minOverlap;
    });
    return !stem.notes.empty();
}

bool IsPartOfFlag(CLocStem& stem, const CLocStem& flagged, const TStaveParams& params)
{
    if (flagged.flagCount == 0 || !RectsMeet(stem.group, flagged.rect))
        return false;
    const int distance = stem.rect.left - flagged.rect.right;
    if (stem.isUp == flagged.isUp && distance > 0 && distance < params.height / 3 && stem.CountRightHeads() == 0)
        return true;
    RemoveNotes(stem, [&](const TLocNote& note) { return !note.IsBlack() && note.head.Intersects(flagged.flagRect); });
    return stem.notes.empty();
}

} // namespace

bool CleanChordSides(CLocStem& stem, std::optional<std::span<const TLocNote>> only)
{
    std::vector<TLocNote> fromHeadEnd = stem.notes;
    if (stem.isUp)
        std::ranges::reverse(fromHeadEnd);
    std::vector<TLocNote> misplaced;
    const TLocNote* previous = nullptr;
    for (const TLocNote& note : fromHeadEnd) {
        const int distance = previous ? std::abs(note.position - previous->position) : 2;
        const bool fits = distance == 1 ? note.isLeft != previous->isLeft : distance > 1 && note.isLeft == stem.isUp;
        if (fits || (only && !IsAmong(note, *only)))
            previous = &note;
        else
            misplaced.push_back(note);
    }
    return RemoveNotes(stem, [&](const TLocNote& note) { return IsAmong(note, misplaced); });
}

void RemoveTenutosOnLedgers(CLocStem& first, CLocStem& second, const TStaveParams& params)
{
    if (second.ledgerCount > 0)
        first.RemoveArticulationsHitBy(second.ledgerRect, params);
    if (first.ledgerCount > 0)
        second.RemoveArticulationsHitBy(first.ledgerRect, params);
}

Loser ResolveOverlap(CLocStem& first, CLocStem& second, const TStaveParams& params)
{
    return first.group.Intersects(second.group) ? COverlap(first, second, params).Resolve() : Loser::Neither;
}

Loser ResolveAccidentalStem(CLocStem& first, CLocStem& second, const TStaveParams& params)
{
    const bool firstIsLeft = first.rect.right <= second.rect.left;
    if (!firstIsLeft && second.rect.right > first.rect.left)
        return Loser::Neither;
    for (const TLocNote& note : (firstIsLeft ? second : first).notes) {
        if (note.HasAccidental() && !SurvivesAccidental(firstIsLeft ? first : second, note.accidentalRect, params))
            return firstIsLeft ? Loser::First : Loser::Second;
    }
    return Loser::Neither;
}

Loser ResolveFlagOverlap(CLocStem& first, CLocStem& second, const TStaveParams& params)
{
    if (IsPartOfFlag(second, first, params))
        return Loser::Second;
    return IsPartOfFlag(first, second, params) ? Loser::First : Loser::Neither;
}

} // namespace notavio
