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

// An up-bow looks like the hook of an eighth rest.
bool HitsEighthRest(const CSymbolLocator& locator, TRect& rect)
{
    const TRestItem* rest = locator.rests.FindIf(
        [&](const TRestItem& item) { return (item.value & 0xF) == kEighthRest && RectsMeet(item.rect, rect); });
    if (rest)
        rect = rest->rect;
    return rest != nullptr;
}

bool ColumnsOverlap(const TRect& a, const TRect& b)
{
    const auto within = [](int x, const TRect& r) { return x >= r.left && x <= r.right; };
    return within(a.left, b) || within(a.right, b) || within(b.left, a);
}

// Two stems that overlap may both have taken one mark; the one nearer to its stem keeps it.
void DedupStemMark(CStaffStemTable& table, int i, StemMark mark)
{
    const int n = static_cast<int>(mark);
    const auto distance = [&](const CLocStem& stem) {
        const TRect& box = *stem.marks[mark];
        return n >= 2 && n % 2 == 1 ? box.bottom - stem.bounds.bottom : stem.bounds.top - box.top;
    };
    CLocStem& stem = table.GetAt(i);
    for (int j = i + 1; j < table.GetCount() && stem.marks[mark]; ++j) {
        CLocStem& other = table.GetAt(j);
        if (!ColumnsOverlap(stem.bounds, other.bounds))
            break;
        if (!other.marks[mark] || !stem.marks[mark]->Intersects(*other.marks[mark]))
            continue;
        if (distance(stem) <= distance(other))
            other.marks[mark].reset();
        else
            stem.marks[mark].reset();
    }
}

bool HasMarks(const CLocStem& stem)
{
    return std::ranges::any_of(stem.marks.boxes, [](const std::optional<TRect>& box) { return box.has_value(); });
}

// Marks of stems that are really parts of other signs, and marks that two stems have both taken.
void CheckStemMarks(CSymbolLocator& locator)
{
    using enum StemMark;
    static constexpr StemMark kShared[] = {AccentAbove,  AccentBelow,  UpBow,           DownBow,
                                           FermataAbove, FermataBelow, SoftAccentAbove, SoftAccentBelow,
                                           TenutoAbove,  TenutoBelow,  StaccatoAbove,   StaccatoBelow};
    for (CStaffStemTable& table : locator.stemTables) {
        for (int i = 0; i < table.GetCount(); ++i) {
            CLocStem& stem = table.GetAt(i);
            if (!HasMarks(stem))
                continue;
            const auto clearIf = [&](StemMark mark, auto hits) {
                if (TRect box; stem.marks[mark] && (box = *stem.marks[mark], hits(box)))
                    stem.marks[mark].reset();
            };
            clearIf(DownBow, [&](TRect& box) { return locator.HitsGuitarFrame(box) || locator.HitsBeam(box); });
            clearIf(FermataAbove, [&](TRect& box) { return locator.HitsGuitarFrame(box); });
            clearIf(UpBow, [&](TRect& box) { return HitsEighthRest(locator, box); });
            for (const StemMark mark : kShared)
                DedupStemMark(table, i, mark);
            clearIf(SoftAccentBelow,
                    [&](TRect& box) { return HitsEighthRest(locator, box) || locator.HitsDynamicOrPedal(box); });
        }
    }
}

// A mark below the notes of one staff may be the same as a mark above the notes of the next; the one farther from its
// own stem goes. True when the upper staff's mark is to go.
bool ResolveCrossStaffMark(CStaffStemTable& lower, const TRect& mark, StemMark paired, const CLocStem& upper)
{
    const int headWidth = lower.params.hollowWidth.mean;
    const int centre = (mark.left + mark.right) / 2;
    for (CLocStem& stem : lower.stems) {
        if (std::abs((stem.bounds.left + stem.bounds.right) / 2 - centre) >= headWidth || !stem.marks[paired])
            continue;
        const TRect other = *stem.marks[paired];
        if (RectsMeet(other, mark)) {
            const int fromUpper = std::abs((upper.bounds.top + upper.bounds.bottom) / 2 - (mark.top + mark.bottom) / 2);
            const int fromLower = std::abs((stem.bounds.top + stem.bounds.bottom) / 2 - (other.top + other.bottom) / 2);
            if (fromUpper >= fromLower)
                return true;
            stem.marks[paired].reset();
        }
        // Stems stand from right to left: once they are well left of the mark, none can share it.
        if (centre - (other.left + other.right) / 2 > 2 * headWidth)
            return false;
    }
    return false;
}

void ResolveCrossStaffMarks(CSymbolLocator& locator)
{
    using enum StemMark;
    static constexpr std::pair<StemMark, StemMark> kPairs[] = {
        {AccentBelow, AccentAbove},
        {SoftAccentBelow, UpBow},
        {MordentBelow, MordentAbove},
        {InvertedMordentBelow, InvertedMordentAbove},
    };
    for (size_t staff = 0; staff + 1 < locator.stemTables.size(); ++staff) {
        for (CLocStem& stem : locator.stemTables[staff].stems) {
            for (const auto& [below, above] : kPairs) {
                if (stem.marks[below] &&
                    ResolveCrossStaffMark(locator.stemTables[staff + 1], *stem.marks[below], above, stem))
                    stem.marks[below].reset();
            }
        }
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
    SkipOnLocateFailure([&] { CheckStemMarks(locator); });
    SkipOnLocateFailure([&] { ResolveCrossStaffMarks(locator); });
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
