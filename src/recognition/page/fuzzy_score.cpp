#include "recognition/page/fuzzy_score.h"

#include <algorithm>

namespace notavio {

namespace {

constexpr double kNegligible = 0.00001;

double Ramp(double distance, double length)
{
    return length < kNegligible ? 0.5 : distance / length;
}

} // namespace

double TFuzzyRule::Membership(double value) const
{
    if (value < lowFoot || value > highFoot)
        return 0;
    if (value < lowShoulder)
        return Ramp(value - lowFoot, lowShoulder - lowFoot);
    return value <= highShoulder ? 1 : Ramp(highFoot - value, highFoot - highShoulder);
}

double FuzzyScore(std::span<const TFuzzyRule> rules, std::span<const double> values)
{
    double weights = 0;
    double sum = 0;
    for (size_t i = 0; i < std::min(rules.size(), values.size()); ++i) {
        weights += rules[i].weight;
        sum += rules[i].weight * rules[i].Membership(values[i]);
    }
    return weights > kNegligible ? sum / weights : 0;
}

} // namespace notavio
