#pragma once

// A drum style: a pattern of drum hits, a few measures long, which the automatic drum track repeats over a range
// of measures. Hits are placed in beats, so that a pattern stretches to whatever bar it is played in. Styles are
// ".qxd" files in a "Style" folder of the user or of the program; a few are built in.

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace notavio {

struct CDrumEvent {
    static constexpr int kUnitsPerBeat = 1000;

    std::uint16_t measure = 0; // Of the pattern, from 0.
    std::uint8_t beat = 0;
    std::uint16_t fraction = 0; // Thousandths of a beat, as is the duration.
    std::uint8_t key = 0;
    std::uint16_t duration = 0;
    std::uint8_t velocity = 0;

    // Times are in the ticks of the bar length.
    int GetTime(int barLength, int beats) const;
    int GetDuration(int barLength, int beats) const;
    void SetFromMidi(int time, int length, int barLength, int beats);

    bool operator==(const CDrumEvent&) const = default;
};

constexpr int kDrumStyleCategoryCount = 24;
const char* GetDrumStyleCategoryName(int category);

// A style together with the measures it plays in. Without a name it stands for silence.
class CDrumData {
public:
    static constexpr int kToTheEnd = std::numeric_limits<std::int32_t>::max();

    CDrumData() = default;
    CDrumData(std::string name, int firstMeasure, int lastMeasure);

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    void SetNameFromFile(const std::filesystem::path& file);
    bool IsSilent() const { return m_name.empty(); }
    bool IsLoaded() const { return !m_events.empty(); }
    void Clear();

    int GetCategory() const { return m_category; }
    void SetCategory(int category) { m_category = static_cast<std::uint8_t>(category); }
    int GetMeasureCount() const { return m_measureCount; }
    int GetBeatCount() const { return m_beatCount; }
    void ExtendMeasures(int measureCount);
    void ExtendBeats(int beatCount);

    int GetFirstMeasure() const { return m_firstMeasure; }
    int GetLastMeasure() const { return m_lastMeasure; }
    void SetFirstMeasure(int measure) { m_firstMeasure = measure; }
    void SetLastMeasure(int measure) { m_lastMeasure = measure; }
    bool RunsToTheEnd() const { return m_lastMeasure == kToTheEnd; }
    std::string Format() const;

    void AddEvent(const CDrumEvent& event);
    void SortEvents();
    const std::vector<CDrumEvent>& GetEvents() const { return m_events; }
    // The measure of the pattern that plays in a bar of the score, and its hits in the order of the file.
    int GetPatternMeasure(int barIndex) const;
    std::vector<CDrumEvent> GetEventsOfBar(int barIndex) const;

    // Empty when the name cannot be that of a file in the folder.
    std::filesystem::path GetStylePath(bool userFolder) const;
    bool Exists() const;
    // False for a damaged file. A style that is nowhere to be found loads as silence.
    bool Load(bool withEvents = true);
    CStatus Save() const;

    bool operator==(const CDrumData&) const = default;

private:
    bool LoadFile(const std::filesystem::path& path, bool withEvents);

    std::vector<CDrumEvent> m_events;
    std::string m_name;
    std::uint8_t m_category = 0;
    std::uint16_t m_measureCount = 1;
    std::uint16_t m_beatCount = 1;
    int m_firstMeasure = 0;
    int m_lastMeasure = kToTheEnd;
};

// Every style on offer, without its hits: the user's, then the program's, each name once.
std::vector<CDrumData> ListDrumStyles();

} // namespace notavio
