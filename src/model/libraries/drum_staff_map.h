#pragma once

// Which drum a note on a percussion staff plays. There is one record for each kind of drum staff (one to five
// visible lines); a record gives a General MIDI drum key for 25 staff steps, from four ledger lines below a
// five-line staff to four above it. Steps count half spaces up from the bottom line of a five-line staff.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

class CDrumStaffMap {
public:
    static constexpr int kMaxLineCount = 5;
    static constexpr int kPositionCount = 25;
    static constexpr int kLowestStep = -8;
    static constexpr int kNoKey = 0;

    // Entry p holds the key on step kLowestStep + p. A key stands on one position at most.
    using TRecord = std::array<std::uint8_t, kPositionCount>;
    using TKeySet = std::bitset<256>;

    CDrumStaffMap();

    static void InitPreset(int lineCount, TRecord& record);
    // Puts the key on a position of the record, taking it off the position it had.
    static void LinkKey(TRecord& record, int position, int key);

    const TRecord& GetRecord(int lineCount) const;
    void SetRecord(int lineCount, const TRecord& record);

    int GetKey(int lineCount, int step) const;
    std::optional<int> FindStep(int lineCount, int key) const;

    // Chooses the smallest staff that suits the drums a part plays, gives each of them a place on it and returns
    // the number of lines.
    int ArrangeKeys(const TKeySet& usedKeys);

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CDrumStaffMap&) const = default;

private:
    std::array<TRecord, kMaxLineCount> m_records{};
};

} // namespace notavio
