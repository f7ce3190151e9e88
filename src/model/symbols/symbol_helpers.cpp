#include "model/symbols/symbol_helpers.h"

#include "model/score/staff.h"
#include "model/score/system.h"

namespace notavio {

bool DeleteSymbol(CUndoTransaction& transaction, CChunk& symbol, std::string_view title)
{
    const CUndoGroup group(transaction, title);
    return transaction.Remove(symbol);
}

CGraphicItem& AddStaffHighItem(CGraphicItemPool& pool, CChunk& symbol, int x, int width, unsigned flags)
{
    CGraphicItem& item =
        pool.Add(symbol, x, ToFine(OnStaff(kTopLine + 1)), x + width, ToFine(OnStaff(kBottomLine - 1)), x);
    item.flags = flags;
    return item;
}

bool MoveToBar(CUndoTransaction& transaction, CMeasureChunk& symbol, CSystem& bar)
{
    const CStaff* staff = symbol.GetStaff();
    if (!staff || staff->GetPart() != bar.GetPart())
        return false;
    symbol.ChangeMeasure(transaction, *staff->GetMeasure(bar.GetIndex()));
    return true;
}

void MoveToBarAndTime(CUndoTransaction& transaction, CMeasureChunk& symbol, CSystem& bar, int time)
{
    const CUndoGroup group(transaction, kUntitledEdit);
    if (!MoveToBar(transaction, symbol, bar))
        return;
    const int x = symbol.GetMeasure()->GetPositionAtTime(time);
    int allowed = x;
    symbol.SetPositionUndoable(transaction, symbol.CanMoveTo(x, &allowed) ? x : allowed);
}

} // namespace notavio
