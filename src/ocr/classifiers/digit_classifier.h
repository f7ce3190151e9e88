// Reads a glyph that can only be a digit, such as a fret number, even with a staff line through it.
#pragma once

#include "ocr/classifiers/linear_model.h"

namespace notavio {

constexpr int kDigitCount = 10;
// The aspect and the run lengths.
constexpr int kDigitFeatureCount = kRowShareFeatures;

struct TDigitModel {
    struct TAspectWindow {
        int lowest;
        int highest;
    };

    std::array<TLinearFunction<kDigitFeatureCount>, kDigitCount> digits;
    std::array<TAspectWindow, kDigitCount> aspects;
};

extern const TDigitModel kDigitModel;

class CDigitClassifier {
public:
    struct TAnswer {
        int digit; // the best digit when its proportions are right, else kNoClass
        TClassRanking ranking;
    };

    explicit CDigitClassifier(const TDigitModel& model = kDigitModel) : m_model(model) {}

    TAnswer Recognize(const TFeatures& features) const;

    // "_" for kNoClass.
    static char DigitChar(int digit);

private:
    const TDigitModel& m_model;
};

} // namespace notavio
