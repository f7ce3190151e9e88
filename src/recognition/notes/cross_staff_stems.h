// Stems between two staves. Each such stem is examined from both staves, and afterwards one of the two copies is kept.
#pragma once

namespace notavio {

struct TPageState;

void ResolveCrossStaffStems(TPageState& page);

} // namespace notavio
