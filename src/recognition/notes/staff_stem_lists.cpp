#include "recognition/notes/staff_stem_lists.h"

#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/find_marks.h"
#include "recognition/notes/line_rows.h"
#include "recognition/page/convex_blob.h"
#include "recognition/page/page_state.h"

namespace notavio {

namespace {

constexpr int kMaxLedgerRows = 20;

// One head that was reported both on a line and in the space beside it is in the space.
void MergeAdjacentNotes(CLocStem& chord)
{
    const std::vector<TLocNote> found = chord.notes;
    std::erase_if(chord.notes, [&](const TLocNote& note) {
        return IsLinePosition(note.position) && std::ranges::any_of(found, [&](const TLocNote& other) {
                   return std::abs(note.position - other.position) == 1 &&
                          4 * std::abs(note.head.top - other.head.top) < note.head.Height();
               });
    });
}

void FindChordDots(CLocStem& chord, const TStaveParams& params)
{
    const int spacing = params.LineSpacing();
    const int reach = 12 * spacing / 10;
    const TRect& heads = chord.group;
    TRect window{heads.right + 3 * spacing / 10, heads.top - 3 * spacing / 10, heads.right + reach, heads.bottom};
    for (chord.dots = 0; chord.dots < CLocStem::kMaxDots; ++chord.dots) {
        const auto dot = FindConvexBlob(params.Runs(), window, spacing / 5, 7 * spacing / 10, 0);
        if (!dot)
            break;
        chord.dotsRight = window.left = dot->lastColumn;
        window.right = window.left + reach;
    }
}

} // namespace

CStaffStemLists::CStaffStemLists(TPageState& page) : m_page(page), m_chords(page.locator->stemTables.size()) {}

bool CStaffStemLists::AddNoteHeads(int staff, std::span<const TFoundHead> heads)
{
    if (heads.empty() || staff < 0 || staff >= std::ssize(m_chords))
        return false;
    const TRect& first = heads.front().rect;
    auto chord = std::ranges::find_if(m_chords[staff], [&](const CLocStem& known) {
        return std::abs(known.bounds.Center().x - first.Center().x) < 2 * first.Width();
    });
    if (chord == m_chords[staff].end())
        chord = m_chords[staff].emplace(chord);
    for (const TFoundHead& head : heads) {
        if (std::ranges::count(chord->notes, head.position, &TLocNote::position) > 0)
            continue;
        chord->AddStemlessNote(head.position, head.rect);
        chord->ledgerCount = std::max(chord->ledgerCount, CountHeadLedgers(head, staff));
        if (chord->ledgerRect.IsEmpty())
            chord->ledgerRect = head.rect;
    }
    return true;
}

bool CStaffStemLists::IsEmpty() const
{
    return std::ranges::all_of(m_chords, &std::vector<CLocStem>::empty);
}

int CStaffStemLists::CountHeadLedgers(const TFoundHead& head, int staff) const
{
    const int stepsOutside = std::max(head.position - kTopLinePosition, kBottomLinePosition - head.position);
    if (stepsOutside <= 0)
        return 0;
    const TStaveParams& params = m_page.locator->GetStaffStems(staff).params;
    const TStaffSample lines = params.staff->GetLinesAt(head.rect.Center().x);
    const int spacing = params.LineSpacing();
    TRect strip = head.rect.Inflated(head.rect.Width() / 10, -3 * spacing / 10);
    if (head.position > kTopLinePosition)
        strip.bottom = lines.Top() - spacing / 2;
    else
        strip.top = lines.Bottom() + spacing / 2;
    return FindLineRows(strip, lines, std::min(stepsOutside / 2 + 2, kMaxLedgerRows), {}, params).ledgerCount;
}

void CStaffStemLists::CompleteChord(CLocStem& chord, const TStaveParams& params) const
{
    chord.OrderNotes();
    chord.FindAccidentals(params, false);
    chord.UpdateNoteRects();
    FindChordDots(chord, params);
    FindArticulations(chord, params);
    chord.RemoveArticulationsHitBy(chord.ledgerRect, params);
    chord.UpdateBounds();
}

void CStaffStemLists::Commit()
{
    CSymbolLocator& locator = *m_page.locator;
    for (int staff = 0; staff < std::ssize(m_chords); ++staff) {
        for (CLocStem& chord : m_chords[staff]) {
            MergeAdjacentNotes(chord);
            if (TRect area = chord.bounds; locator.HitsTimeSignature(area))
                continue;
            try {
                CompleteChord(chord, locator.GetStaffStems(staff).params);
                locator.InsertStem(staff, chord);
            } catch (const CLocExc&) {
                // The other chords are still stored.
            }
        }
        m_chords[staff].clear();
    }
}

} // namespace notavio
