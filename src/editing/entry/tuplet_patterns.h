// The rhythm of a group of notes and rests as a short pattern, which tells groups of the same rhythm apart: two
// characters a member, the value (capitals for notes, small letters for rests) and the count of dots. It also puts
// a pattern into words, as the question about tuplets for similar groups does.

#pragma once

#include <span>
#include <string>

namespace notavio {

class CDurationChunk;

std::string GetRhythmPattern(std::span<CDurationChunk* const> members);
// "eighth notes", "eighth notes and eighth rest" and so on.
std::string DescribeRhythmPattern(const std::string& pattern);
// "triplets" for 3, up to "15-tuplets".
std::string NameTuplets(int division);

} // namespace notavio
