// Steps that several kinds of symbols share in their implementations.

#pragma once

#include "model/operations/chunk_operations.h"
#include "model/score/measure.h"

namespace notavio {

// Builds a symbol from a new id and the arguments, and inserts it at x.
template <class T, class... Arguments>
T* InsertNewSymbol(CUndoTransaction& transaction, CMeasure& measure, int x, Arguments&&... arguments)
{
    auto symbol = std::make_unique<T>(transaction.NewObjectId(), std::forward<Arguments>(arguments)...);
    symbol->SetPosition(x);
    return transaction.Insert<COpMeasureChunkIns>(measure, std::move(symbol));
}

// For a value that a record holds in 16 bits.
constexpr int LimitToU16(int value)
{
    return std::clamp(value, 0, 0xFFFF);
}

// Deletes a symbol as an undo step of that title.
bool DeleteSymbol(CUndoTransaction& transaction, CChunk& symbol, std::string_view title);

// The item of a clef or signature, which reaches a step beyond the outer lines of a staff of five.
CGraphicItem& AddStaffHighItem(CGraphicItemPool& pool, CChunk& symbol, int x, int width, unsigned flags);

// Takes a symbol to the measure that its staff has in the bar. False when there is none.
bool MoveToBar(CUndoTransaction& transaction, CMeasureChunk& symbol, CSystem& bar);
// The same, and there to the place at which that time is played.
void MoveToBarAndTime(CUndoTransaction& transaction, CMeasureChunk& symbol, CSystem& bar, int time);

} // namespace notavio
