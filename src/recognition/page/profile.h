// A profile is the ink count, in pixels, of each row or each column of a window on the page.
#pragma once

#include <vector>

namespace notavio {

struct TProfile {
    int origin = 0; // The page row or column that counts[0] belongs to.
    std::vector<int> counts;
    int min = 0;
    int max = 0;
    int mean = 0; // Rounded to the nearest.

    int Size() const { return static_cast<int>(counts.size()); }
    int End() const { return origin + Size(); }
    int Spread() const { return max - min; }
    int Sum() const;

    // By index into the window, and by page row or column. Both give 0 outside the window.
    int operator[](int index) const { return index >= 0 && index < Size() ? counts[index] : 0; }
    int At(int position) const { return (*this)[position - origin]; }

    // The page position of the last count below (at least) the threshold; origin - 1 when there is none.
    int LastIndexBelow(int threshold) const;
    int LastIndexAtLeast(int threshold) const;
};

} // namespace notavio
