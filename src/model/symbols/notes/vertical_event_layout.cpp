#include "model/symbols/notes/vertical_event_layout.h"

#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <algorithm>

namespace notavio {
namespace {

constexpr int kQuartersPerHead = 4;
// Between the heads and the nearest accidental.
constexpr int kAccidentalGap = 1;

// Heads of two chords on one staff that are a second apart or cross would be printed over each other.
bool HeadsCollide(const CStemChunk& up, const CStemChunk& down)
{
    if (StaffOf(up.GetLowestPosition()) != StaffOf(down.GetHighestPosition()))
        return false;
    return LineOf(up.GetLowestPosition()) <= LineOf(down.GetHighestPosition()) + 1;
}

// A unison of heads that look alike is printed once, with a stem on each side.
bool SharesHeads(const CStemChunk& up, const CStemChunk& down)
{
    const bool overlap =
        up.GetLowestPosition() <= down.GetHighestPosition() && down.GetLowestPosition() <= up.GetHighestPosition();
    return overlap && up.CanShareHeadsWith(down);
}

struct TStackedSign {
    CNoteChunk* note = nullptr;
    StaffSelector staff = StaffSelector::Own;
    int low = 0; // In steps.
    int high = 0;
    int width = 0;
};

struct TSignColumn {
    std::vector<const TStackedSign*> signs;
    int width = 0;

    bool Fits(const TStackedSign& sign) const
    {
        return std::ranges::none_of(signs, [&](const TStackedSign* other) {
            return sign.staff == other->staff && sign.low < other->high && other->low < sign.high;
        });
    }
};

// The outermost signs first, going inwards from the top and the bottom in turn, as engravers stack them.
std::vector<TStackedSign*> InStackingOrder(std::vector<TStackedSign>& signs)
{
    std::ranges::sort(signs, {}, [](const TStackedSign& sign) { return -sign.note->GetPitch(); });
    std::vector<TStackedSign*> order;
    for (std::size_t top = 0, bottom = signs.size(); top < bottom;) {
        order.push_back(&signs[top++]);
        if (top < bottom)
            order.push_back(&signs[--bottom]);
    }
    return order;
}

} // namespace

void CVerticalEventLayout::Run()
{
    PlaceVoices();
    StackAccidentals();
    KeepRestsOffBeams();
}

void CVerticalEventLayout::PlaceVoices()
{
    std::vector<CStemChunk*> up, down;
    for (CDurationChunk* member : m_event.GetMembers()) {
        member->SetColumnOffset(0);
        if (auto* stem = dynamic_cast<CStemChunk*>(member); stem && !stem->GetHeads().empty())
            (stem->IsStemDown() ? down : up).push_back(stem);
    }
    for (CStemChunk* upper : up) {
        const bool collides = std::ranges::any_of(down, [upper](const CStemChunk* lower) {
            return HeadsCollide(*upper, *lower) && !SharesHeads(*upper, *lower);
        });
        if (collides)
            upper->SetColumnOffset(kQuartersPerHead);
    }
}

void CVerticalEventLayout::StackAccidentals()
{
    std::vector<TStackedSign> signs;
    for (CDurationChunk* member : m_event.GetMembers()) {
        auto* stem = dynamic_cast<CStemChunk*>(member);
        if (!stem)
            continue;
        for (const auto& note : stem->GetHeads()) {
            note->SetAccidentalColumn(0);
            if (note->GetAccidental().sign == Accidental::None)
                continue;
            const TAccidentalExtent extent = note->GetAccidentalExtent();
            const int step = LineOf(note->GetPitch());
            signs.push_back(
                {note.get(), StaffOf(note->GetPitch()), step - extent.below, step + extent.above, extent.width});
        }
    }

    std::vector<TSignColumn> columns;
    for (const TStackedSign* sign : InStackingOrder(signs)) {
        auto column = std::ranges::find_if(columns, [sign](const TSignColumn& each) { return each.Fits(*sign); });
        if (column == columns.end())
            column = columns.emplace(columns.end());
        column->signs.push_back(sign);
        column->width = std::max(column->width, sign->width);
    }
    int right = kAccidentalGap;
    for (const TSignColumn& column : columns) {
        for (const TStackedSign* sign : column.signs)
            sign->note->SetAccidentalColumn(right);
        right += column.width;
    }
}

namespace {

// The stem of the voice next to an event in one direction, within the measure; null at a rest or a gap.
const CStemChunk* FindNeighbourStem(const CVerticalEventChunk& event, int voice, bool next)
{
    for (const CVerticalEventChunk* other = next ? event.GetNext(true) : event.GetPrevious(true); other;
         other = next ? other->GetNext(true) : other->GetPrevious(true)) {
        if (const CDurationChunk* member = other->GetMember(voice))
            return dynamic_cast<const CStemChunk*>(member);
    }
    return nullptr;
}

// In fine units: the end of the stem that touches the beam.
int GetBeamEnd(const CStemChunk& stem)
{
    return WithoutStaffFine(stem.IsStemDown() ? stem.GetBottom() : stem.GetTop());
}

} // namespace

void CVerticalEventLayout::KeepRestsOffBeams()
{
    constexpr int kClearance = 3 * kFinePerStep; // The beam's thickness and a gap.
    constexpr int kStepsPerSpace = 2;
    for (CDurationChunk* member : m_event.GetMembers()) {
        auto* rest = dynamic_cast<CRestChunk*>(member);
        if (!rest)
            continue;
        rest->SetShownShift(0);
        const CStemChunk* before = FindNeighbourStem(m_event, rest->GetVoice(), false);
        const CStemChunk* after = FindNeighbourStem(m_event, rest->GetVoice(), true);
        if (!before || !after || !before->GetBeam() || before->GetBeam() != after->GetBeam() ||
            before->IsStemDown() != after->IsStemDown())
            continue;
        const int from = before->GetVerticalEvent()->GetPosition();
        const int to = after->GetVerticalEvent()->GetPosition();
        if (to <= from)
            continue;
        const int beam = GetBeamEnd(*before) + static_cast<int>(std::int64_t{GetBeamEnd(*after) - GetBeamEnd(*before)} *
                                                                (m_event.GetPosition() - from) / (to - from));
        const int overlap = before->IsStemDown() ? beam + kClearance - WithoutStaffFine(rest->GetBottom())
                                                 : WithoutStaffFine(rest->GetTop()) - (beam - kClearance);
        if (overlap <= 0)
            continue;
        const int spaces = (overlap + kStepsPerSpace * kFinePerStep - 1) / (kStepsPerSpace * kFinePerStep);
        rest->SetShownShift((before->IsStemDown() ? 1 : -1) * spaces * kStepsPerSpace);
    }
}

void CVerticalEventChunk::LayoutVoices()
{
    CVerticalEventLayout(*this).Run();
}

} // namespace notavio
