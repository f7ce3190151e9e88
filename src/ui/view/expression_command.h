// Expression symbols: their text is chosen in the expression dialog, for a new symbol or for one in the score.

#pragma once

namespace notavio {

class CExpressionChunk;
class CMeasure;
class CNotavio4View;

// A new expression at x in the measure (a fraction of its note area). False when the dialog was cancelled or left
// empty, and nothing changed.
bool InsertExpression(CNotavio4View& view, CMeasure& measure, int x);
bool ChangeExpression(CNotavio4View& view, CExpressionChunk& expression);

} // namespace notavio
