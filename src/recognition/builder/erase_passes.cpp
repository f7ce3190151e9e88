#include "recognition/builder/erase_passes.h"

#include "recognition/builder/page_eraser.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

void Erase(CPageEraser& eraser, const std::vector<TRect>& areas)
{
    for (const TRect& area : areas)
        eraser.EraseRect(area);
}

void EraseStems(CPageEraser& eraser, const CSymbolLocator& locator, bool lateAccidentalsOnly)
{
    for (const CStaffStemTable& table : locator.stemTables) {
        for (const CLocStem& stem : table.stems)
            SkipOnLocateFailure([&] { Erase(eraser, stem.EraseAreas(table.params, lateAccidentalsOnly)); });
    }
}

void EraseManagers(CPageEraser& eraser, const CSymbolLocator& locator)
{
    Erase(eraser, locator.trash.EraseAreas());
    Erase(eraser, locator.guitarFrames.EraseAreas());
    for (const TBeamBand& band : locator.beams.EraseBands())
        eraser.EraseBand(band);
    Erase(eraser, locator.clefs.EraseAreas());
    Erase(eraser, locator.keySigns.EraseAreas());
    Erase(eraser, locator.timeSigns.EraseAreas());
    Erase(eraser, locator.barlines.EraseAreas());
    Erase(eraser, locator.rests.EraseAreas());
    for (const CSymbol* candidate : locator.marks.All())
        Erase(eraser, candidate->EraseAreas());
}

} // namespace

void EraseLocatedSymbols(TPageState& page)
{
    page.savedImage = page.image;
    CPageEraser eraser(page);
    eraser.SetUnprotected(true);
    EraseStems(eraser, *page.locator, false);
    EraseManagers(eraser, *page.locator);
    eraser.RepaintSpans();
    eraser.RebuildRuns();

    if (RecountAccidentals(page) == 0)
        return;
    ShareOverlappingAccidentals(page);
    EraseStems(eraser, *page.locator, true);
    eraser.RepaintSpans();
    eraser.RebuildRuns();
}

void SwapSavedPage(TPageState& page)
{
    if (page.savedImage.IsEmpty())
        return;
    std::swap(page.image, page.savedImage);
    page.runs.Rebuild(page.image);
}

} // namespace notavio
