// Makes score symbols of everything that the locator holds.
#pragma once

namespace notavio {

class CScoreBuilder;
struct TPageState;

// The page's runs must show the page as it was before erasing.
void ApplyAll(TPageState& page, CScoreBuilder& builder);

// The beams with their stems, then the stems that no beam took.
void ApplyStems(TPageState& page, CScoreBuilder& builder);

} // namespace notavio
