#include "ocr/classifiers/digit_classifier.h"

namespace notavio {

CDigitClassifier::TAnswer CDigitClassifier::Recognize(const TFeatures& features) const
{
    const TClassRanking ranking = ScoreClasses(m_model.digits, features);
    if (ranking.best == kNoClass)
        return {kNoClass, ranking};
    const auto [lowest, highest] = m_model.aspects[ranking.best];
    const int aspect = features[kAspectFeature];
    return {aspect >= lowest && aspect <= highest ? ranking.best : kNoClass, ranking};
}

char CDigitClassifier::DigitChar(int digit)
{
    return digit >= 0 && digit < kDigitCount ? static_cast<char>('0' + digit) : '_';
}

} // namespace notavio
