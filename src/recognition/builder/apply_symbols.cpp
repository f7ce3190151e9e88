#include "recognition/builder/apply_symbols.h"

#include "model/symbols/jump_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/convex_blob.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

constexpr int kMaxRestDots = 3;

template <class TItem, class TMake>
void ApplyEach(CLocMgrOf<TItem>& manager, TMake make)
{
    manager.Sort();
    for (const TItem& item : manager.Items())
        make(item);
}

// A change of clef is placed within the note area, so it has to wait until all opening signs have narrowed that.
void ApplySignatures(CSymbolLocator& locator, CScoreBuilder& builder)
{
    ApplyEach(locator.keySigns,
              [&](const TKeySignItem& key) { builder.MakeKeySignature(key.staff, key.rect, key.flats, key.count); });
    ApplyEach(locator.timeSigns, [&](const TTimeSignItem& time) {
        builder.MakeTimeSignature(time.staff, time.rect, time.numerator, time.denominator);
    });
    for (const bool changes : {false, true}) {
        ApplyEach(locator.clefs, [&](const TLocMgrData& clef) {
            if (((clef.value & CLocMgrClef::kChange) != 0) == changes)
                builder.MakeClef(clef.staff, clef.rect, ClefKind(clef.value & ~CLocMgrClef::kChange), changes);
        });
    }
}

int CountRestDots(const TPageState& page, const TRestItem& rest)
{
    const int space = page.staves.at(rest.staff).lineSpacing;
    const int gap = space * 3 / 10;
    const int reach = space * 12 / 10;
    const int smallestDot = space * 2 / 10;
    const int largestDot = space * 7 / 10;

    TRect window{rest.rect.right + gap, rest.rect.top - gap, rest.rect.right + reach, rest.rect.bottom};
    int dots = 0;
    for (; dots < kMaxRestDots; ++dots) {
        const std::optional<TConvexBlob> dot = FindConvexBlob(page.runs, window, smallestDot, largestDot, 0);
        if (!dot)
            break;
        window.left = dot->lastColumn + 1;
        window.right = dot->lastColumn + reach;
    }
    return dots;
}

void ApplyRest(const TPageState& page, const TRestItem& item, CScoreBuilder& builder)
{
    CRestChunk* rest = builder.MakeRest(item.staff, item.rect, NoteValueOfCode(item.value), CountRestDots(page, item));
    if (rest && !item.fermata.IsEmpty())
        rest->SetFermata(item.fermata.top < item.rect.top ? MarkSide::Above : MarkSide::Below);
}

void ApplyJump(const TLocMgrData& sign, CScoreBuilder& builder)
{
    if (sign.value == CLocMgrJumps::kSegno)
        builder.MakeJump(sign.staff, sign.rect, JumpKind::Segno);
    else if (sign.value == CLocMgrJumps::kCoda)
        builder.MakeJump(sign.staff, sign.rect, JumpKind::Coda);
}

// A fret number has no duration of its own on the page.
void ApplyTabChord(const TPageState& page, const TTabChordItem& chord, CScoreBuilder& builder)
{
    constexpr NoteValue kUnread = NoteValue::HundredTwentyEighth;
    CTabulatureStemChunk* stem = builder.MakeTablatureStem(chord.staff, chord.rect, kUnread, 0);
    if (!stem)
        return;
    const int lines = page.staves.at(chord.staff).LineCount();
    for (const TTabDigit& digit : chord.digits)
        builder.MakeTablatureNote(*stem, lines - 1 - digit.line, digit.value, digit.rect);
}

} // namespace

void ApplyAll(TPageState& page, CScoreBuilder& builder)
{
    CSymbolLocator& locator = *page.locator;
    ApplySignatures(locator, builder);
    ApplyStems(page, builder);
    ApplyEach(locator.rests, [&](const TRestItem& rest) { ApplyRest(page, rest, builder); });
    locator.arpeggios.ApplyMarks(builder, page.StaffCount());
    for (CSymbol* candidate : locator.marks.All())
        candidate->ApplyAll(builder);
    locator.arcs.ApplyToScore(builder);
    ApplyEach(locator.jumps, [&](const TLocMgrData& sign) { ApplyJump(sign, builder); });
    ApplyEach(locator.multiMeasureRests,
              [&](const TLocMgrData& rest) { builder.SetMultiRest(rest.staff, rest.rect, rest.value); });
    ApplyEach(locator.graceNotes,
              [&](const TLocMgrData& note) { builder.MakeGraceNote(note.staff, note.rect, note.value); });
    ApplyEach(locator.measureRepeats,
              [&](const TLocMgrData& sign) { builder.MakeMeasureRepeat(sign.staff, sign.rect, sign.value != 0); });
    ApplyEach(locator.longPedals,
              [&](const TLongPedalItem& line) { builder.MakeLongPedal(line.staff, line.rect, line.stepColumns); });
    ApplyEach(locator.octaveLines, [&](const TOctaveLineItem& line) { builder.MakeOttava(line.staff, line.rect); });
    for (const TTabChordItem& chord : locator.tabChords.Items())
        ApplyTabChord(page, chord, builder);
}

} // namespace notavio
