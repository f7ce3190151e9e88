// How a new-score template, such as a string quartet, arranges its staves on the page. Distances are in the units of
// the new-score dialog.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace notavio {

// Where a template holds a pair of values, the second is for paper variant 1 and the first for any other paper.
struct TSystemTemplate {
    static constexpr std::size_t kMaxStaves = 32;

    struct TStaff {
        std::array<int, 2> lineSpacing{};
        int index = 0;
        std::array<int, 2> spacingBelow{};
        int value = 0;
        int firstCount = 0;
        int secondCount = 0;
    };

    std::array<int, 2> systemCount{};
    int measuresPerSystem = 0;
    std::vector<TStaff> staves;
};

struct TTemplateStaffLayout {
    static constexpr std::size_t kMaxStaves = 100;

    struct TStaff {
        int lineSpacing = 100;
        int index = 0;
        int spacingBelow = 200;
        int value = 0;
        int firstCount = 1;
        int secondCount = 0;
    };

    int systemCount = 0;
    int staffCount = 1;
    int measuresPerSystem = 3;
    std::array<TStaff, kMaxStaves> staves; // Those beyond the count serve when the user asks for more.
};

TTemplateStaffLayout GetTemplateStaffLayout(const TSystemTemplate& systemTemplate, int paperVariant);

} // namespace notavio
