// The signs that open every staff, the clef, the key signature and the time signature, and the changes of them after
// the barlines within a staff. They are filed with the page's locator, and the music of each staff is taken to begin
// behind them.
#pragma once

namespace notavio {

struct TPageState;

void FindSignatures(TPageState& page);

} // namespace notavio
