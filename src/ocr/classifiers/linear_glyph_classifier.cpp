#include "ocr/classifiers/linear_glyph_classifier.h"

#include "ocr/glyphs/glyph_picture.h"

namespace notavio {

CLinearGlyphClassifier::CLinearGlyphClassifier(const TSignModel& model, std::string_view labels, char undecided)
    : m_model(model), m_labels(labels), m_undecided(undecided)
{
}

TFeatures CLinearGlyphClassifier::GetFeatures(const CImage& crop)
{
    CNormalizedPictureInterfaceOld picture;
    picture.Attach(crop);
    return CFeatureExtractor::GetFeatures(picture);
}

char CLinearGlyphClassifier::Classify(const CImage& crop) const
{
    const int winner = ScoreClasses(m_model, GetFeatures(crop)).best;
    return winner == kNoClass ? m_undecided : m_labels[winner];
}

CNoteGlyphClassifier::CNoteGlyphClassifier(const TSignModel& model) : CLinearGlyphClassifier(model, kLabels, kUndecided)
{
}

CJumpSignClassifier::CJumpSignClassifier(const TSignModel& model) : CLinearGlyphClassifier(model, kLabels, kNoSign) {}

} // namespace notavio
