// A page of samples in type that the classifiers were not trained on, one subject to each row of 100 pixels.
#pragma once

#include "images/gear.h"
#include "tests/support/files.h"

namespace notavio {

enum class SampleRow { Lyrics, Umlauts, Italics, Chords, Touching, Debris, Digits, Signs, GraceNote, Above, Below };

inline const CImage& TextSamples()
{
    static const CImage image = [] {
        CGear gear;
        EXPECT_TRUE(gear.LoadPage(TestData("text_samples.tif"), 1));
        return gear.TakeImage();
    }();
    return image;
}

inline TRect BoxOf(SampleRow row)
{
    return TRect{0, 0, TextSamples().Width(), 100}.Moved(0, 100 * static_cast<int>(row));
}

} // namespace notavio
