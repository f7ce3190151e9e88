// Random numbers that are the same with every standard library, so that a training run can be repeated.
#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>

namespace notavio {

class CRandom {
public:
    // Each job draws from its own stream, which makes the result independent of the number of threads.
    CRandom(std::uint32_t purpose, std::size_t job)
    {
        constexpr std::uint32_t kSeed = 1685;
        std::seed_seq seeds{kSeed, purpose, static_cast<std::uint32_t>(job)};
        m_engine.seed(seeds);
    }

    double Between(double low, double high) { return low + (high - low) * (m_engine() / 4294967296.0); }
    double Spread(double reach) { return Between(-reach, reach); }
    bool Chance(double probability) { return Between(0, 1) < probability; }
    int Below(int limit) { return static_cast<int>(Between(0, limit)); }
    // Bell-shaped, with a standard deviation of 1.
    double Noise()
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(m_engine());
        return ((bits & 255) + (bits >> 8 & 255) + (bits >> 16 & 255) + (bits >> 24) - 510.0) / 147.8;
    }

    template <class TRange>
    auto Pick(const TRange& range)
    {
        return range[Below(static_cast<int>(std::size(range)))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace notavio
