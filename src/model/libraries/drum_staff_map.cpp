#include "model/libraries/drum_staff_map.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace notavio {
namespace {

constexpr int kMiddleStep = 4;
constexpr std::size_t kMostKeysOnThreeLines = 6;

struct TDrumPlace {
    int step;
    int key;
};

// Feet at the bottom, drums in the middle by pitch, cymbals on top. A single line has no usual instrument.
std::vector<TDrumPlace> GetPresetPlaces(int lineCount)
{
    switch (lineCount) {
    case 2: return {{1, 44}, {2, 36}, {4, 45}, {6, 38}, {7, 42}, {8, 49}};
    case 3: return {{1, 44}, {2, 36}, {3, 45}, {4, 38}, {5, 48}, {6, 42}, {7, 46}, {8, 49}, {9, 51}};
    case 4:
        return {{0, 44}, {1, 36}, {2, 41}, {3, 43}, {4, 45},  {5, 38},
                {6, 47}, {7, 48}, {8, 42}, {9, 49}, {10, 51}, {11, 46}};
    case 5:
        return {{-6, 56}, {-5, 54}, {-4, 39}, {-3, 40}, {-2, 37}, {-1, 44}, {0, 35}, {1, 36},
                {2, 41},  {3, 43},  {4, 45},  {5, 38},  {6, 47},  {7, 48},  {8, 51}, {9, 42},
                {10, 49}, {11, 46}, {12, 57}, {13, 55}, {14, 52}, {15, 50}, {16, 53}};
    default: return {};
    }
}

std::size_t RecordIndex(int lineCount)
{
    constexpr int kCount = CDrumStaffMap::kMaxLineCount;
    return ((lineCount - 1) % kCount + kCount) % kCount;
}

// The keys from the bottom of a five-line staff up; those that have no place there come last.
std::vector<int> SortByHeight(const CDrumStaffMap::TKeySet& keys, const CDrumStaffMap::TRecord& fiveLines)
{
    std::vector<int> sorted;
    for (int key = 1; key < static_cast<int>(keys.size()); ++key) {
        if (keys[key])
            sorted.push_back(key);
    }
    std::ranges::stable_sort(sorted, {}, [&](int key) { return std::ranges::find(fiveLines, key); });
    return sorted;
}

// Drums without a place take those of drums that the part does not play, nearest to the staff first.
void PlaceMissingKeys(CDrumStaffMap::TRecord& record, const std::vector<int>& keys)
{
    std::vector<int> positions(record.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::ranges::stable_sort(
        positions, {}, [](int position) { return std::abs(position + CDrumStaffMap::kLowestStep - kMiddleStep); });
    std::erase_if(positions, [&](int position) { return std::ranges::count(keys, record[position]) > 0; });

    auto freePosition = positions.begin();
    for (const int key : keys) {
        if (freePosition != positions.end() && std::ranges::count(record, key) == 0)
            record[*freePosition++] = static_cast<std::uint8_t>(key);
    }
}

} // namespace

CDrumStaffMap::CDrumStaffMap()
{
    for (int lineCount = 1; lineCount <= kMaxLineCount; ++lineCount)
        InitPreset(lineCount, m_records[RecordIndex(lineCount)]);
}

void CDrumStaffMap::InitPreset(int lineCount, TRecord& record)
{
    record = {};
    for (const TDrumPlace& place : GetPresetPlaces(lineCount))
        LinkKey(record, place.step - kLowestStep, place.key);
}

void CDrumStaffMap::LinkKey(TRecord& record, int position, int key)
{
    if (position < 0 || position >= kPositionCount)
        return;
    std::ranges::replace(record, static_cast<std::uint8_t>(key), std::uint8_t{kNoKey});
    record[position] = static_cast<std::uint8_t>(key);
}

const CDrumStaffMap::TRecord& CDrumStaffMap::GetRecord(int lineCount) const
{
    return m_records[RecordIndex(lineCount)];
}

void CDrumStaffMap::SetRecord(int lineCount, const TRecord& record)
{
    m_records[RecordIndex(lineCount)] = record;
}

int CDrumStaffMap::GetKey(int lineCount, int step) const
{
    const int position = step - kLowestStep;
    return position >= 0 && position < kPositionCount ? GetRecord(lineCount)[position] : kNoKey;
}

std::optional<int> CDrumStaffMap::FindStep(int lineCount, int key) const
{
    const TRecord& record = GetRecord(lineCount);
    const auto found = std::ranges::find(record, key);
    if (key == kNoKey || found == record.end())
        return std::nullopt;
    return kLowestStep + static_cast<int>(found - record.begin());
}

int CDrumStaffMap::ArrangeKeys(const TKeySet& usedKeys)
{
    TRecord& fiveLines = m_records[RecordIndex(kMaxLineCount)];
    const std::vector<int> keys = SortByHeight(usedKeys, fiveLines);
    if (keys.empty() || keys.size() > kMostKeysOnThreeLines) {
        PlaceMissingKeys(fiveLines, keys);
        return kMaxLineCount;
    }

    static const std::vector<int> kStepsByKeyCount[kMostKeysOnThreeLines] = {
        {4}, {2, 6}, {2, 4, 6}, {2, 4, 6, 7}, {2, 3, 4, 6, 7}, {2, 3, 4, 5, 6, 7}};
    const int lineCount = std::min(static_cast<int>(keys.size()), 3);
    TRecord record{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        LinkKey(record, kStepsByKeyCount[keys.size() - 1][i] - kLowestStep, keys[i]);
    SetRecord(lineCount, record);
    return lineCount;
}

} // namespace notavio
