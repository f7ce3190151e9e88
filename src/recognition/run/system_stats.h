// How many systems a run found, and their extremes. A system of an unexpected size is the usual sign of a scan on which
// systems were wrongly joined or split, so the user is shown these as the System Report.
#pragma once

#include <limits>
#include <span>
#include <string>

namespace notavio {

struct TRecogSystemStats {
    struct TExtreme {
        int staffCount = 0;
        int systemCount = 0; // How many systems have that size.
        int firstPage = 0;   // The page of the score that holds the first of them, from 1.
    };

    int systemCount = 0;
    int pageCount = 0;
    TExtreme largest;
    TExtreme smallest{std::numeric_limits<int>::max()};

    // Counts the next page of the score, given the number of staves in each of its systems.
    void AddPage(std::span<const int> systemSizes);
    // Three lines.
    std::string FormatReport() const;
};

} // namespace notavio
