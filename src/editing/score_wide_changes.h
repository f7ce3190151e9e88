// The "apply to all" of the property dialogs: one value given to every symbol of a kind in the score.

#pragma once

#include <functional>
#include <vector>

namespace notavio {

class CScore;
class CScoreObject;
class CTupletChunkData;
class CUndoTransaction;

// Every object of that class in the score, in the order of the file; a copy that may be kept while the score changes.
template <class T>
std::vector<T*> CollectAll(CScore& score);
std::vector<CScoreObject*> CollectAllObjects(CScore& score);

template <class T>
std::vector<T*> CollectAll(CScore& score)
{
    std::vector<T*> found;
    for (CScoreObject* object : CollectAllObjects(score))
        if (T* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

void SetArpeggioStyleAll(CUndoTransaction& transaction, int style);
void SetTrillValueAll(CUndoTransaction& transaction, int value);
// Only crescendo (1) and decrescendo (2) have velocities; any other kind changes nothing.
void SetHairpinVelocitiesAll(CUndoTransaction& transaction, int begin, int end, int kind);
void SetCrescendoVelocitiesAll(CUndoTransaction& transaction, int begin, int end, int kind);
void SetSlurExtensionAll(CUndoTransaction& transaction, int percent, bool on);
void SetDynamicsVolumeAll(CUndoTransaction& transaction, int kind, int volume);
void SetTempoSpanValuesAll(CUndoTransaction& transaction, int kind, int begin, int end);
void SetTempoWordTempoAll(CUndoTransaction& transaction, int word, int tempo);
// Every tuplet shows its number alone, or its number with its value; each keeps its own ratio.
void SetTupletNumbersAll(CUndoTransaction& transaction, bool hideValue);
// This tuplet and the following ones of its staff with the same ratio.
void HideTupletsFrom(CUndoTransaction& transaction, CTupletChunkData& first, bool hidden);

} // namespace notavio
