// The passes that locate the symbols of a page whose staves and barlines are known, and make a score of them.
#pragma once

namespace notavio {

class CScoreBuilder;
class IProgress;
struct TPageState;

// False when the user has cancelled. A pass that fails costs only what it had not yet found.
bool LocateSymbols(TPageState& page, IProgress& progress);

void MakeSymbols(TPageState& page, CScoreBuilder& builder);

} // namespace notavio
