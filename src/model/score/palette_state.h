#pragma once

// The tools, edit mode and palette placement that a score document remembers, in its file too.

#include "base/geometry.h"
#include "model/score/tools.h"

#include <array>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

// The values behind the three tools that ask for them.
struct TCustomToolValues {
    int restCount = 2;
    int numerator = 4;
    int denominator = 4;
    int tupletDivisions = 3;
    int tupletValue = 1;

    bool operator==(const TCustomToolValues&) const = default;
};

struct TPalettePlace {
    bool present = false;
    TPoint topLeft; // In screen pixels.

    bool operator==(const TPalettePlace&) const = default;
};

class CPaletteState {
public:
    bool valid = false;
    std::uint32_t modes = static_cast<std::uint32_t>(EditMode::Insert);
    std::array<bool, kToolCount> selected{}; // From kFirstTool on.
    TCustomToolValues customValues;
    std::array<TPalettePlace, 7> palettes{};
    std::array<TPalettePlace, 18> flyouts{};

    // A block with other counts is skipped and leaves the state not valid.
    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool operator==(const CPaletteState&) const = default;
};

} // namespace notavio
