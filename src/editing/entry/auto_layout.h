// Automatic beaming and spacing after an entry: the eighths and shorter values of each beat group share a beam, and
// the columns of a bar stand at distances that grow with the time between them.

#pragma once

namespace notavio {

class CMeasure;
class CSystem;
class CUndoTransaction;

// In 4/4 and 2/2 a beam spans half a bar, in compound metres a dotted beat, otherwise one beat. A rest, a longer
// value or the end of a group ends a beam; grace notes are left as they are.
void BeamMeasure(CUndoTransaction& transaction, CMeasure& measure);
// Places the vertical events of every staff of the bar by their times.
void SpaceBar(CUndoTransaction& transaction, CSystem& bar);

// The length of the beat groups in ticks, for a time signature.
int GetBeamGroupLength(int numerator, int denominator);

} // namespace notavio
