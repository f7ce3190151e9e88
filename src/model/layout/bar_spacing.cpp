// Spaces the columns of a bar across all its staves, sets the bar's width from the result, and carries every other
// symbol of the bar along with the notes around it. All of it is one undoable edit.

#include "model/layout/bar_spacing.h"

#include "base/geometry.h"
#include "model/layout/bar_insets.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace notavio {
namespace {

// In staff spaces. A quarter note gets the room of kQuarterRoom, and each doubling of a length multiplies it by
// 2^kRoomExponent, so that a half note gets about half as much again and an eighth about a third less.
constexpr double kQuarterRoom = 4.2;
constexpr double kRoomExponent = 0.6;
constexpr double kLeastRoom = 1.6;
// A grace note takes little more than its head.
constexpr double kGraceRoom = 1.1;
// Between the barline or the signs and the first head, and between the last symbol and the end barline.
constexpr double kStartRoom = 1.1;
constexpr double kEndRoom = 0.9;
// Between the ink of neighbouring columns on one staff, and between two syllables.
constexpr double kInkGap = 0.5;
constexpr double kLyricGap = 0.6;
// A dot and the gap before it.
constexpr double kDotRoom = 0.55;
constexpr int kQuartersPerHead = 4;

int InSpaces(double spaces, int staffSpace)
{
    return static_cast<int>(std::lround(spaces * staffSpace));
}

// Orders the columns of a bar: by written onset, and the grace notes that lead to a note just before it.
struct TColumnKey {
    int time = 0;
    int graceRank = 0; // 0 for a note or rest; -1 for the grace just before it, -2 for the one before that.

    auto operator<=>(const TColumnKey&) const = default;
};

// One column of one staff, as it stands before spacing.
struct TStaffEvent {
    CVerticalEventChunk* event = nullptr;
    TColumnKey key;
    int left = 0;               // Ink left of the event's x.
    int right = 0;              // Ink right of it.
    bool isMeasureRest = false; // Stands in the middle of the bar, apart from the columns.
};

struct TStaffColumns {
    CMeasure* measure = nullptr;
    int staffSpace = 0;
    std::vector<TStaffEvent> events; // Left to right.
};

int GetRightInk(const CVerticalEventChunk& event, int staffSpace)
{
    const int headWidth = HeadWidth(staffSpace, event.IsGrace());
    int dots = 0;
    for (const CDurationChunk* member : event.GetMembers())
        dots = std::max(dots, member->GetDots());
    const int members = std::max(event.GetMaxRightExtent(), kQuartersPerHead) * headWidth / kQuartersPerHead;
    return members + dots * InSpaces(kDotRoom, staffSpace);
}

TStaffColumns DescribeStaff(CMeasure& measure)
{
    TStaffColumns staff{&measure, std::max(measure.GetLineDistance(), 1), {}};
    for (CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        if (event->GetMeasure() != &measure || !event->HasVoices())
            continue;
        event->LayoutVoices();
        const int headWidth = HeadWidth(staff.staffSpace, event->IsGrace());
        const auto members = event->GetMembers();
        staff.events.push_back({event,
                                {event->GetTimeBeforeCorrection(), 0},
                                event->GetMaxAccidentalWidth() * headWidth / kQuartersPerHead,
                                GetRightInk(*event, staff.staffSpace),
                                std::ranges::all_of(members, &CDurationChunk::IsMeasureRest)});
    }
    // Graces lead to the next note that is not one.
    int rank = 0;
    for (auto it = staff.events.rbegin(); it != staff.events.rend(); ++it) {
        rank = it->event->IsGrace() ? rank - 1 : 0;
        it->key.graceRank = rank;
    }
    return staff;
}

// A syllable is centred under its head.
void AddLyricNeeds(const TStaffColumns& staff, const std::vector<int>& columnOf, std::vector<TSpacingNeed>& needs)
{
    const int half = HeadWidth(staff.staffSpace) / 2;
    int verses = 0;
    for (const TStaffEvent& event : staff.events)
        verses = std::max(verses, event.event->CountLyrics());
    for (int verse = 0; verse < verses; ++verse) {
        int previous = TSpacingNeed::kBarStart;
        int previousHalf = half; // Nothing of the bar start may reach left of the head.
        for (std::size_t index = 0; index < staff.events.size(); ++index) {
            const CVerticalEventChunk& event = *staff.events[index].event;
            if (event.GetLyric(verse).IsEmpty())
                continue;
            const int width = event.GetLyricWidth(verse) / 2;
            const int gap = previous == TSpacingNeed::kBarStart ? 0 : InSpaces(kLyricGap, staff.staffSpace);
            needs.push_back({previous, columnOf[index], previousHalf + gap + width - half});
            previous = columnOf[index];
            previousHalf = half + width;
        }
    }
}

void AddStaffNeeds(const TStaffColumns& staff, const std::vector<int>& columnOf, int columnCount,
                   std::vector<TSpacingNeed>& needs)
{
    const int gap = InSpaces(kInkGap, staff.staffSpace);
    int previous = TSpacingNeed::kBarStart;
    int previousRight = InSpaces(kStartRoom, staff.staffSpace) - gap;
    for (std::size_t index = 0; index < staff.events.size(); ++index) {
        const TStaffEvent& event = staff.events[index];
        if (event.isMeasureRest) {
            needs.push_back({TSpacingNeed::kBarStart, columnCount,
                             InSpaces(kStartRoom + kEndRoom, staff.staffSpace) + event.right});
            continue;
        }
        needs.push_back({previous, columnOf[index], previousRight + gap + event.left});
        previous = columnOf[index];
        previousRight = event.right;
    }
    if (previous != TSpacingNeed::kBarStart)
        needs.push_back({previous, columnCount, previousRight + InSpaces(kEndRoom, staff.staffSpace)});
    AddLyricNeeds(staff, columnOf, needs);
}

// Maps an old x of a measure to the new one, through the events whose place is known.
class CPositionMap {
public:
    void Add(int from, int to) { m_points.emplace_back(from, to); }

    void Finish()
    {
        std::ranges::sort(m_points);
        m_points.insert(m_points.begin(), {0, 0});
        m_points.emplace_back(kMeasureSpan, kMeasureSpan);
        for (std::size_t index = 1; index < m_points.size(); ++index)
            m_points[index].second = std::max(m_points[index].second, m_points[index - 1].second);
    }

    int Map(int x) const
    {
        const auto after = std::ranges::upper_bound(m_points, std::pair{x, INT_MAX});
        if (after == m_points.end())
            return m_points.back().second;
        const auto& [x1, y1] = *after;
        const auto& [x0, y0] = *(after - 1);
        return x1 == x0 ? y1 : y0 + static_cast<int>(std::int64_t{y1 - y0} * (x - x0) / (x1 - x0));
    }

private:
    std::vector<std::pair<int, int>> m_points;
};

// Moves every symbol of a measure without letting two of them pass each other on the way, so that the order of
// symbols that share an x is kept.
void MoveChunks(CUndoTransaction& transaction, CMeasure& measure, const std::map<const CMeasureChunk*, int>& events,
                const CPositionMap& map)
{
    std::vector<std::pair<CMeasureChunk*, int>> moves;
    for (const auto& chunk : measure.GetChunks()) {
        const auto found = events.find(chunk.get());
        moves.emplace_back(chunk.get(), found != events.end() ? found->second : map.Map(chunk->GetPosition()));
    }
    for (auto& [chunk, x] : moves) {
        if (x < chunk->GetPosition())
            chunk->SetPositionUndoable(transaction, x);
    }
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (it->second > it->first->GetPosition())
            it->first->SetPositionUndoable(transaction, it->second);
    }
}

} // namespace

int GetRoomForTime(int ticks, int staffSpace)
{
    if (ticks <= 0)
        return InSpaces(kGraceRoom, staffSpace);
    const double quarters = static_cast<double>(ticks) / kQuarterTicks;
    return InSpaces(std::max(kQuarterRoom * std::pow(quarters, kRoomExponent), kLeastRoom), staffSpace);
}

std::vector<int> PlaceColumns(std::span<const int> roomAfter, std::span<const TSpacingNeed> needs)
{
    const int count = static_cast<int>(roomAfter.size());
    std::vector<int> x(count + 1, 0);
    for (int column = 0; column <= count; ++column) {
        if (column > 0)
            x[column] = x[column - 1] + roomAfter[column - 1];
    }
    // Needs only push columns to the right, and always from an earlier one, so one pass in order settles them.
    std::vector<const TSpacingNeed*> sorted;
    for (const TSpacingNeed& need : needs) {
        if (need.to >= 0 && need.to <= count && need.from < need.to)
            sorted.push_back(&need);
    }
    std::ranges::stable_sort(sorted, {}, &TSpacingNeed::to);
    auto next = sorted.begin();
    for (int column = 0; column <= count; ++column) {
        if (column > 0)
            x[column] = std::max(x[column], x[column - 1] + roomAfter[column - 1]);
        for (; next != sorted.end() && (*next)->to == column; ++next) {
            const int from = (*next)->from < 0 ? 0 : x[(*next)->from];
            x[column] = std::max(x[column], from + (*next)->distance);
        }
    }
    return x;
}

void CSystem::RebuildLayout(CUndoTransaction& transaction)
{
    UpdateMeasures();
    std::vector<TStaffColumns> staves;
    std::map<TColumnKey, int> columns;
    int staffSpace = 0;
    for (CMeasure* measure : GetMeasures()) {
        staves.push_back(DescribeStaff(*measure));
        staffSpace = std::max(staffSpace, staves.back().staffSpace);
        for (const TStaffEvent& event : staves.back().events) {
            if (!event.isMeasureRest)
                columns.emplace(event.key, 0);
        }
    }
    if (staffSpace == 0 || std::ranges::all_of(staves, [](const auto& staff) { return staff.events.empty(); }))
        return;

    std::vector<TColumnKey> keys;
    for (auto& [key, index] : columns) {
        index = static_cast<int>(keys.size());
        keys.push_back(key);
    }
    const int end = std::max({GetLength(), GetWrittenLength(), keys.empty() ? 1 : keys.back().time + 1});
    std::vector<int> roomAfter;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const bool isGrace = keys[index].graceRank < 0;
        const int next = index + 1 < keys.size() ? keys[index + 1].time : end;
        roomAfter.push_back(GetRoomForTime(isGrace ? 0 : next - keys[index].time, staffSpace));
    }
    if (keys.empty()) {
        // Rests alone get the room of the bar's length.
        roomAfter.push_back(GetRoomForTime(end, staffSpace));
        keys.push_back({});
    }

    std::vector<TSpacingNeed> needs;
    std::vector<std::vector<int>> columnsOf;
    for (const TStaffColumns& staff : staves) {
        std::vector<int>& columnOf = columnsOf.emplace_back();
        for (const TStaffEvent& event : staff.events)
            columnOf.push_back(event.isMeasureRest ? 0 : columns.at(event.key));
        // A hidden staff follows the others and takes no room.
        if (staff.measure->IsVisible())
            AddStaffNeeds(staff, columnOf, static_cast<int>(keys.size()), needs);
    }
    const std::vector<int> x = PlaceColumns(roomAfter, needs);
    const int noteArea = std::max(x.back(), 1);

    const CUndoGroup group(transaction, "Space bar");
    for (std::size_t staff = 0; staff < staves.size(); ++staff) {
        CPositionMap map;
        std::map<const CMeasureChunk*, int> placed;
        for (std::size_t index = 0; index < staves[staff].events.size(); ++index) {
            const TStaffEvent& event = staves[staff].events[index];
            const int at = event.isMeasureRest ? (noteArea - event.right) / 2 : x[columnsOf[staff][index]];
            const int to = Scale(at, kMeasureSpan, noteArea);
            map.Add(event.event->GetPosition(), to);
            placed[event.event] = to;
        }
        map.Finish();
        MoveChunks(transaction, *staves[staff].measure, placed, map);
    }
    ChangeWidth(transaction, noteArea + GetOwnSignsWidth(*this));
}

void CSystemManager::RebuildLayouts(CUndoTransaction& transaction)
{
    for (const auto& bar : GetSystems())
        bar->RebuildLayout(transaction);
}

} // namespace notavio
