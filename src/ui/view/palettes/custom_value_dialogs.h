// The dialogs of the three tools that need a value: how many bars a multiple-measure rest spans, the figures of a
// custom time signature, and the divisions and value of a custom rhythmic group. Each stores its values only on OK.

#pragma once

#include "model/score/palette_state.h"

class QWidget;

namespace notavio {

bool AskMultiRestCount(QWidget* parent, TCustomToolValues& values);
bool AskCustomTimeSignature(QWidget* parent, TCustomToolValues& values);
bool AskCustomRhythmicGroup(QWidget* parent, TCustomToolValues& values);

} // namespace notavio
