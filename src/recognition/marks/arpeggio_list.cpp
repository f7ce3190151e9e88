#include "recognition/marks/arpeggio_list.h"

#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "recognition/builder/score_builder.h"

#include <cmath>

namespace notavio {

bool TArpeggioList::AddMark(const TRect& piece, int staff, const std::vector<TStaffLines>& staves)
{
    const int n = static_cast<int>(m_marks.size());
    m_meanWidth = m_meanWidth * n / (n + 1) + 2.0 * piece.Width() / (n + 1);
    for (TMark& mark : m_marks) {
        const bool inLine = std::abs(mark.rect.left - piece.left) < m_meanWidth;
        if (inLine && std::abs(mark.rect.top - piece.bottom) < m_meanWidth) {
            mark.rect.top = piece.top;
        } else if (inLine && std::abs(mark.rect.bottom - piece.top) < m_meanWidth) {
            mark.rect.bottom = piece.bottom;
        } else {
            continue;
        }
        SetMarkStaves(mark, staff, staves);
        return true;
    }
    if (static_cast<int>(m_marks.size()) >= kMaxMarks)
        return false;
    m_marks.push_back({piece});
    SetMarkStaves(m_marks.back(), staff, staves);
    return true;
}

// A mark may reach into the staves above and below its own.
void TArpeggioList::SetMarkStaves(TMark& mark, int staff, const std::vector<TStaffLines>& staves) const
{
    const int count = static_cast<int>(staves.size());
    const bool reachesUp =
        staff >= 1 && staff - 1 < count && staves[staff - 1].GetLinesAt(mark.rect.left).Bottom() > mark.rect.top;
    const bool reachesDown = staff + 1 < count && staves[staff + 1].GetLinesAt(mark.rect.left).Top() < mark.rect.bottom;
    mark.firstStaff = reachesUp ? staff - 1 : staff;
    mark.lastStaff = reachesDown ? staff + 1 : staff;
}

TArpeggioList::TMark* TArpeggioList::FindMark(int staff, const TRect& chord)
{
    for (TMark& mark : m_marks) {
        if (!mark.used && (mark.firstStaff == staff || mark.lastStaff == staff) &&
            std::abs(chord.left - mark.rect.left) <= 1.5 * m_meanWidth && chord.right > mark.rect.left &&
            chord.top <= mark.rect.bottom && chord.bottom >= mark.rect.top)
            return &mark;
    }
    return nullptr;
}

void TArpeggioList::ApplyMarks(CScoreBuilder& builder, int staffCount)
{
    for (int staff = 0; staff < staffCount && !m_marks.empty(); ++staff) {
        for (CVerticalEventChunk* event : builder.CollectSystemEvents(staff)) {
            TRect chord;
            for (const CNoteBaseChunk* base : event->GetNotes()) {
                const auto* note = dynamic_cast<const CNoteChunk*>(base);
                if (!note || !note->GetImageRect().IsPlaced())
                    continue;
                const TRect& head = note->GetImageRect().GetRect();
                chord = chord.IsEmpty() ? head : chord.United(head);
            }
            if (chord.IsEmpty())
                continue;
            if (TMark* mark = FindMark(staff, chord)) {
                mark->partner = builder.MakeArpeggio(staff, *event, mark->rect, mark->partner);
                mark->used = true;
            }
        }
        for (TMark& mark : m_marks)
            mark.used = false;
    }
    Reset();
}

void TArpeggioList::Reset()
{
    m_marks.clear();
}

} // namespace notavio
