#include "editing/entry/tuplet_patterns.h"

#include "base/text.h"
#include "model/symbols/notes/duration_chunk.h"

#include <array>
#include <map>

namespace notavio {
namespace {

constexpr char kNoteBase = 0x40;
constexpr char kRestBase = 0x60;
constexpr std::array<const char*, 9> kValueWords{"double",    "whole", "half", "quarter", "eighth",
                                                 "sixteenth", "32nd",  "64th", "128th"};
constexpr std::array<const char*, 7> kTupletNames{"duplets",    "triplets",   "quadruplets", "quintuplets",
                                                  "sextuplets", "septuplets", "octuplets"};

} // namespace

std::string GetRhythmPattern(std::span<CDurationChunk* const> members)
{
    std::string pattern;
    for (const CDurationChunk* member : members) {
        pattern += static_cast<char>((member->HoldsNotes() ? kNoteBase : kRestBase) + member->GetDurationCode());
        pattern += static_cast<char>('0' + member->GetDots());
    }
    return pattern;
}

std::string DescribeRhythmPattern(const std::string& pattern)
{
    // Each kind of member once, in the order of its code: notes before rests, longer values first.
    std::map<std::string, int> counts;
    for (std::size_t index = 0; index + 1 < pattern.size(); index += 2)
        ++counts[pattern.substr(index, 2)];
    std::string text;
    int entry = 0;
    for (const auto& [code, count] : counts) {
        if (entry > 0)
            text += entry + 1 == static_cast<int>(counts.size()) ? " and " : ", ";
        ++entry;
        const bool note = code[0] < kRestBase;
        const int value = code[0] - (note ? kNoteBase : kRestBase);
        if (value >= 1 && value <= static_cast<int>(kValueWords.size()))
            text += std::string(kValueWords[value - 1]) + " ";
        if (code[1] > '0')
            text += "dotted ";
        text += note ? (count == 1 ? "note" : "notes") : (count == 1 ? "rest" : "rests");
    }
    return text;
}

std::string NameTuplets(int division)
{
    if (division >= 2 && division < 2 + static_cast<int>(kTupletNames.size()))
        return kTupletNames[division - 2];
    return Format("%i-tuplets", division);
}

} // namespace notavio
