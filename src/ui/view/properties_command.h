// Properties of a symbol: its dialog, filled from the symbol, and on OK its changes as one undo step, for this
// symbol or for every one of its kind, and optionally as the defaults of new symbols.

#pragma once

namespace notavio {

class CCommandTable;
class CNotavio4View;
class CScore;
class CScoreObject;

// The selected symbol whose properties can be edited, or null. Pieces and markers of a spanner stand for it.
CScoreObject* FindPropertiesTarget(const CScore& score);
// False when the symbol has no dialog.
bool HasPropertiesDialog(const CScoreObject& symbol);
// Opens the symbol's dialog; returns whether it had one.
bool EditSymbolProperties(CNotavio4View& view, CScoreObject& symbol);

void AddPropertiesCommand(CCommandTable& commands);

} // namespace notavio
