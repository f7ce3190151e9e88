#include "recognition/marks/sign_passes.h"

#include "base/progress.h"
#include "ocr/text_recognizer.h"
#include "recognition/builder/erase_passes.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/rest_recognizer.h"
#include "recognition/marks/symbol_scanner.h"
#include "recognition/notes/staff_stem_lists.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr uint32_t kFirstScan = kScanGapBands | kScanDynamics | kScanPairs;
constexpr uint32_t kRecheckScan = kScanAll & ~(0x20u | kScanDynamics);

// Stems stand from right to left, and so do the items of a sorted manager; both are walked together.
void CheckRestDots(CSymbolLocator& locator)
{
    int staff = -1;
    int k = 0;
    int height = 0;
    for (const TRestItem& rest : locator.rests.Items()) {
        const int code = rest.value & 0xF;
        if (code != kEighthRest && code != kSixteenthRest)
            continue;
        if (rest.staff != staff) {
            staff = rest.staff;
            k = 0;
            height = locator.GetStaffStems(staff).params.height;
        }
        CStaffStemTable& table = locator.GetStaffStems(staff);
        for (; k < table.GetCount(); ++k) {
            CLocStem& stem = table.GetAt(k);
            if (stem.group.right < rest.rect.left - height / 2)
                break;
            if (stem.group.right < rest.rect.left)
                stem.RemoveDotsIn(rest.rect);
        }
    }
}

void CheckKeySignatures(CSymbolLocator& locator)
{
    std::vector<TKeySignItem>& keys = locator.keySigns.Items();
    int staff = -1;
    int k = 0;
    for (size_t i = 0; i < keys.size();) {
        const TKeySignItem& key = keys[i];
        if (key.staff != staff) {
            staff = key.staff;
            k = 0;
        }
        CStaffStemTable& table = locator.GetStaffStems(staff);
        bool removed = false;
        for (; k < table.GetCount(); ++k) {
            CLocStem& stem = table.GetAt(k);
            if (stem.bounds.right < key.rect.right)
                break;
            if (stem.bounds.left >= key.rect.right)
                continue;
            if (stem.ReleaseAccidentalsIn(key.rect)) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
        if (!removed)
            ++i;
    }
}

} // namespace

void ScanSymbols(TPageState& page, IProgress& progress)
{
    if (page.staves.empty())
        return;
    CSymbolScanner scanner(page);
    scanner.SetFlags(kFirstScan);
    scanner.Run(progress);
}

void RecheckSigns(TPageState& page, IProgress& progress)
{
    if (page.staves.empty())
        return;
    CProgressRange range(progress, 2);
    CStaffStemLists heads(page);
    {
        CSymbolScanner scanner(page, &heads);
        scanner.SetFlags(kRecheckScan);
        scanner.Run(progress);
    }
    range.Step();
    // The chords of hollow heads get their accidentals and dots from the page as it was.
    if (!heads.IsEmpty()) {
        SwapSavedPage(page);
        heads.Commit();
        SwapSavedPage(page);
    }
    CSymbolLocator& locator = *page.locator;
    locator.rests.Sort();
    locator.keySigns.Sort();
    locator.clefs.Sort();
    SkipOnLocateFailure([&] { CheckRestDots(locator); });
    SkipOnLocateFailure([&] { CheckKeySignatures(locator); });
    range.Step();
}

void DropTextDynamics(TPageState& page)
{
    // A mark that the text reader took for a word of its own is no word; a word holds the mark and more.
    constexpr double kWordToMark = 1.5;
    TMarkCandidates& marks = page.locator->marks;
    struct TRow {
        size_t longerThan;
        std::vector<CSymbol*> candidates;
    };
    const TRow rows[] = {
        {4, {&marks.pppp, &marks.ffff}},
        {3, {&marks.ppp, &marks.fff, &marks.sfz}},
        {2, {&marks.pp, &marks.ff, &marks.mf, &marks.mp, &marks.sf}},
        {1, {&marks.p, &marks.f}},
    };
    for (TOcrWordLine& line : page.text->GetWords()) {
        for (COcrItem& word : line.words) {
            const size_t length = word.GetText().size();
            const int wordWidth = word.rect.Width();
            for (const TRow& row : rows) {
                if (length <= row.longerThan)
                    continue;
                for (CSymbol* candidate : row.candidates) {
                    TRect mark = word.rect;
                    const int index = candidate->FindMeetingItem(mark);
                    if (index >= 0 && wordWidth >= kWordToMark * mark.Width()) {
                        word.rect = mark;
                        candidate->RemoveAt(index);
                    }
                }
            }
        }
    }
}

} // namespace notavio
