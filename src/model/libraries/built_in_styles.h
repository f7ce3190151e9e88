#pragma once

// The drum styles the program comes with. A style file of the same name takes the place of one.

#include "model/libraries/drum_style.h"

#include <vector>

namespace notavio {

const std::vector<CDrumData>& GetBuiltInDrumStyles();

} // namespace notavio
