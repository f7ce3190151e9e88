// The page passes that find the free-standing signs and settle what they share with the signs found before them.
#pragma once

namespace notavio {

class IProgress;
struct TPageState;

// Dynamics and pedal marks in the gaps between the staves, before anything is erased.
void ScanSymbols(TPageState& page, IProgress& progress);

// A second scan of the erased page, which the symbols found first no longer hide: rests on and off the staves. Then
// dots that belong to rests and key signatures that belong to notes are given back.
void RecheckSigns(TPageState& page, IProgress& progress);

// A dynamics mark inside a word that was read is letters of that word.
void DropTextDynamics(TPageState& page);

} // namespace notavio
