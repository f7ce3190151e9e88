// The shapes of the trained tables. The tables themselves lie in ocr/tables and are written by notavio-train-ocr.
#pragma once

#include "ocr/glyphs/feature_extractor.h"

#include <algorithm>
#include <cstddef>

namespace notavio {

// A linear function of the first InputCount features. Any scaling of the features is folded into the weights.
template <std::size_t InputCount = kFeatureCount>
struct TLinearFunction {
    float bias;
    std::array<float, InputCount> weights;

    double Evaluate(const TFeatures& features) const
    {
        double sum = bias;
        for (std::size_t input = 0; input < InputCount; ++input)
            sum += static_cast<double>(weights[input]) * features[input];
        return sum;
    }
};

constexpr int kNoClass = -1;

// Only a class that scores above 0 takes a place; of equal scores the earlier class stays ahead.
struct TClassRanking {
    int best = kNoClass;
    int runnerUp = kNoClass;
    double bestScore = 0.0;
};

template <std::size_t InputCount, std::size_t ClassCount>
TClassRanking ScoreClasses(const std::array<TLinearFunction<InputCount>, ClassCount>& classes,
                           const TFeatures& features)
{
    TClassRanking ranking;
    double secondScore = 0.0;
    for (int index = 0; index < static_cast<int>(ClassCount); ++index) {
        const double score = classes[index].Evaluate(features);
        if (score > ranking.bestScore) {
            secondScore = ranking.bestScore;
            ranking = {index, ranking.best, score};
        } else if (score > secondScore) {
            secondScore = score;
            ranking.runnerUp = index;
        }
    }
    return ranking;
}

} // namespace notavio
