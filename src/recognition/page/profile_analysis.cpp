#include "recognition/page/profile_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace notavio {
namespace {

// Blank columns and specks say nothing about the staff.
constexpr int kFirstUsefulCount = 2;

// The fullest bin of the first stretch of bins above the level, the stretch's first bin left aside.
std::optional<int> PeakAboveLevel(const std::vector<int>& bins, int level)
{
    const int height = static_cast<int>(bins.size()) - 1;
    int first = kFirstUsefulCount;
    while (first < height && bins[first] <= level)
        ++first;
    if (first + 1 >= height)
        return std::nullopt;

    int peak = first + 1;
    for (int count = first + 2; count < height && bins[count] > level; ++count) {
        if (bins[count] > bins[peak])
            peak = count;
    }
    return peak;
}

struct TPowerSums {
    int pointCount = 1; // The origin takes part in every fit.
    std::array<double, 5> x{};
    std::array<double, 3> xy{};
};

std::optional<TPowerSums> SumSamples(std::span<const int> samples, int shortUnit)
{
    TPowerSums sums;
    for (size_t x = 1; x < samples.size() && samples[x] != 0; ++x) {
        ++sums.pointCount;
        double power = 1;
        for (size_t exponent = 0; exponent < sums.x.size(); ++exponent, power *= static_cast<double>(x)) {
            sums.x[exponent] += power;
            if (exponent < sums.xy.size())
                sums.xy[exponent] += power * samples[x];
        }
    }
    sums.x[0] = sums.pointCount;
    if (sums.pointCount < std::max(2 * shortUnit, static_cast<int>(samples.size() >> 2)))
        return std::nullopt;
    return sums;
}

TCurveFit MakeFit(std::span<const int> samples, int pointCount, double a, double b, double c)
{
    double squares = 0;
    for (int x = 1; x < pointCount; ++x) {
        const double error = samples[x] - ((a * x + b) * x + c);
        squares += error * error;
    }
    return {pointCount, static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
            static_cast<float>(squares / pointCount)};
}

using TColumn = std::array<double, 3>;

double Determinant(const TColumn& a, const TColumn& b, const TColumn& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) + c[0] * (a[1] * b[2] - a[2] * b[1]);
}

constexpr double kSingular = 1e-10;

} // namespace

std::vector<int> CumulativeProfileHistogram(const TProfile& profile, int height, int firstColumn, int endColumn)
{
    if (height <= 0)
        return {};
    std::vector<int> counters(height);
    for (int column = firstColumn; column < std::min(endColumn, profile.End()); ++column)
        ++counters[std::clamp(profile.At(column), 0, height - 1)];
    for (int count = height - 2; count >= 0; --count)
        counters[count] += counters[count + 1];
    return counters;
}

TProfileHistogram ProfileHistogram(const TProfile& profile, int height)
{
    height = std::max(height, 0);
    TProfileHistogram histogram{std::vector<int>(height + 1)};
    for (const int count : profile.counts)
        ++histogram.bins[std::clamp(count, 0, height)];
    for (int count = kFirstUsefulCount; count < height; ++count)
        histogram.modeCount = std::max(histogram.modeCount, histogram.bins[count]);
    return histogram;
}

std::optional<int> FindProfilePeak(const TProfileHistogram& histogram, int reference)
{
    const int mode = histogram.modeCount;
    const int lowEnough = reference + reference / 4;
    std::optional<int> candidate;
    for (int level = mode - mode / 4; level >= mode / 2 && (!candidate || *candidate > lowEnough);) {
        level -= std::max(mode / 8, 1);
        const std::optional<int> peak = PeakAboveLevel(histogram.bins, std::max(level, 0));
        if (peak && peak != candidate)
            candidate = peak;
        else if (candidate)
            --*candidate;
    }
    return candidate;
}

TCurveFit FitLine(std::span<const int> samples, int shortUnit)
{
    const std::optional<TPowerSums> sums = SumSamples(samples, shortUnit);
    if (!sums)
        return {};
    const auto& [pointCount, x, xy] = *sums;
    const double determinant = x[0] * x[2] - x[1] * x[1];
    if (std::abs(determinant) < kSingular)
        return {};
    return MakeFit(samples, pointCount, 0, (x[0] * xy[1] - x[1] * xy[0]) / determinant,
                   (xy[0] * x[2] - x[1] * xy[1]) / determinant);
}

TCurveFit FitParabola(std::span<const int> samples, int shortUnit)
{
    const std::optional<TPowerSums> sums = SumSamples(samples, shortUnit);
    if (!sums)
        return {};
    const auto& [pointCount, x, xy] = *sums;
    const TColumn square{x[4], x[3], x[2]};
    const TColumn linear{x[3], x[2], x[1]};
    const TColumn constant{x[2], x[1], x[0]};
    const TColumn target{xy[2], xy[1], xy[0]};
    const double determinant = Determinant(square, linear, constant);
    if (std::abs(determinant) < kSingular)
        return {};
    return MakeFit(samples, pointCount, Determinant(target, linear, constant) / determinant,
                   Determinant(square, target, constant) / determinant,
                   Determinant(square, linear, target) / determinant);
}

} // namespace notavio
