// Engraved and worn pages with grace notes before some of their notes, run through the note passes as far as the
// grace-note test, so that its classifier learns from what that test really cuts out: grace notes, and whatever else
// stands left of a stem.
#pragma once

#include "tools/train_ocr/training.h"

#include <cstdint>

namespace notavio {

// Labels the crops by where the grace notes were drawn.
void CutGraceCrops(std::uint32_t stream, std::size_t job, int pageCount, TSamples& samples);

} // namespace notavio
