// Two small decisions about music signs, made from a crop of the page with the features of text recognition.
#pragma once

#include "ocr/classifiers/linear_model.h"

#include <string_view>

namespace notavio {

class CImage;

constexpr int kSignClassCount = 3;
using TSignModel = std::array<TLinearFunction<>, kSignClassCount>;

extern const TSignModel kNoteGlyphModel;
extern const TSignModel kJumpSignModel;

class CLinearGlyphClassifier {
public:
    // The label of the winning class. The crop is stretched, so it should be cut as tightly as its class describes.
    char Classify(const CImage& crop) const;

    static TFeatures GetFeatures(const CImage& crop);

protected:
    CLinearGlyphClassifier(const TSignModel& model, std::string_view labels, char undecided);

private:
    const TSignModel& m_model;
    std::string_view m_labels;
    char m_undecided;
};

// Is this short stem a grace note's? The crop spans the stem's rows and half a head width to either side.
class CNoteGlyphClassifier : public CLinearGlyphClassifier {
public:
    static constexpr char kNoGraceNote = '0';
    static constexpr char kPlainGraceNote = '1';
    static constexpr char kSlashedGraceNote = '2';
    static constexpr char kUndecided = ' ';
    static constexpr std::string_view kLabels = "012";

    explicit CNoteGlyphClassifier(const TSignModel& model = kNoteGlyphModel);
};

// Is this free-standing sign a coda or a segno? The crop is its bounding box.
class CJumpSignClassifier : public CLinearGlyphClassifier {
public:
    static constexpr char kCoda = 'C';
    static constexpr char kSegno = 'S';
    static constexpr char kNoSign = '0';
    static constexpr std::string_view kLabels = "CS0";

    explicit CJumpSignClassifier(const TSignModel& model = kJumpSignModel);
};

} // namespace notavio
