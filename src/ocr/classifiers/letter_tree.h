// The letter classifier: a tree of two-class linear support-vector machines. A fork sends a glyph to one of its two
// sides; a leaf confirms its own class or rejects the glyph.
#pragma once

#include "ocr/classifiers/linear_model.h"

#include <string_view>

namespace notavio {

// One character per class, in Windows-1252. Capitals that look like their small letter have no class, nor has zero,
// which reads as "o". The apostrophe includes the comma, "#" includes the sharp, and "%" is the flat.
constexpr std::string_view kLetterClasses = "123456789abcdefghijklmnopqrstuvwxyzABDEFGHIJKLMNQRTY'.!%#:;(-&?)/=\xDF";
constexpr int kLetterClassCount = static_cast<int>(kLetterClasses.size());
constexpr char kSharpS = '\xDF';

// Nodes are numbered with the leaves first, so a leaf's number is its class.
constexpr int kLetterNodeCount = 2 * kLetterClassCount - 1;

struct TLetterFork {
    int first; // taken when the fork's function is above 0
    int second;
};

constexpr bool IsLetterLeaf(int node)
{
    return node < kLetterClassCount;
}

int GetLetterRoot();
TLetterFork GetLetterFork(int node);

struct TFeatureRange {
    TFeatures lowest;
    TFeatures highest;
};

struct TLetterModel {
    std::array<TLinearFunction<>, kLetterNodeCount> nodes;
    std::array<TFeatureRange, kLetterClassCount> ranges;
    TLinearFunction<> italic;
};

extern const TLetterModel kLetterModel;

class CSVM {
public:
    struct TAnswer {
        int letterClass;
        bool confirmed;
    };

    explicit CSVM(const TLetterModel& model = kLetterModel) : m_model(model) {}

    TAnswer Classify(const TFeatures& features) const;

    // Whether the glyph is unlike everything its class was trained on.
    bool IsOutsideTrainingRange(const TFeatures& features, int letterClass) const;

    bool IsItalic(const TFeatures& features) const;

private:
    const TLetterModel& m_model;
};

} // namespace notavio
