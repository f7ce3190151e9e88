#include "model/score/kind_tags.h"

#include <algorithm>
#include <string_view>

namespace notavio {

int ChunkKindOrdinal(KindTag kind)
{
    // The four blanks are places that no kind has.
    static constexpr std::string_view kOrder[] = {
        "scor", "part", "staf", "syst", "brln", "meas", "vert", "stem", "rest", "note", "clef", "bea~", "bea-", "temp",
        "dyns", "pedl", "brth", "fing", "slu~", "slu-", "slu[", "slu]", "tie~", "tie-", "gli~", "gli-", "dyn~", "dyn-",
        "dyn[", "dyn]", "cre~", "cre-", "cre[", "cre]", "acc~", "acc-", "acc[", "acc]", "",     "",     "",     "",
        "al8~", "al8-", "al8[", "al8]", "tri~", "tri-", "tri[", "tri]", "tup~", "tup-", "tup[", "tup]", "ped~", "ped-",
        "ped^", "oss~", "oss-", "oss[", "oss]", "guch", "tmsg", "kysg", "repe", "arpg", "text", "chpr", "kepr", "ctrl",
        "bend", "meta", "sysx", "expr", "tre-", "tre~", "pchg", "pdv~", "lpv~"};
    if (kind == tag::kTablatureStem)
        kind = tag::kStem;
    else if (kind == tag::kTablatureNote)
        kind = tag::kNote;
    return static_cast<int>(std::ranges::find(kOrder, TagText(kind)) - std::begin(kOrder));
}

std::string TagText(KindTag kind)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>(kind >> shift & 0xFF);
    return text;
}

} // namespace notavio
