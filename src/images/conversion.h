// From colour to grey to black and white, and back to grey for showing a page at a smaller size.

#pragma once

#include "images/dib_image.h"

#include <functional>

namespace notavio {

CGreyImage ConvertRgbImageToGrey(const CColourImage& colour);

// The grey level below which a page's pixels are ink. It leans to the dark side, so that thin lines survive.
int ComputeThreshold(const CGreyImage& grey);

CImage BinarizeImage(const CGreyImage& grey, int threshold);

// Is shown the computed threshold and answers with the one to use.
using TThresholdChoice = std::function<int(int computed)>;

// Leaves a page that is black and white already as it is.
void ToBilevelInPlace(DibImage& page, const TThresholdChoice& chooseThreshold = {});

// Each grey pixel shows how much ink the block of pixels behind it holds.
CGreyImage ScaleBilevelToGrey(const CImage& image, TSize size);

CImage ScaledBilevelCopy(const CImage& image, TSize size, int threshold);

} // namespace notavio
