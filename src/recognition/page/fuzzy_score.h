// Fuzzy scoring of a shape: each measurement is graded from 0 to 1 by a trapezoid, and the grades are averaged.
#pragma once

#include <span>

namespace notavio {

// The grade is 0 outside the feet, 1 between the shoulders and linear in between.
struct TFuzzyRule {
    double weight = 1;
    double lowFoot = 0;
    double lowShoulder = 0;
    double highShoulder = 0;
    double highFoot = 0;

    double Membership(double value) const;
};

// The weighted mean grade of the values, each under the rule of the same index. Rules without a value are left out.
double FuzzyScore(std::span<const TFuzzyRule> rules, std::span<const double> values);

} // namespace notavio
