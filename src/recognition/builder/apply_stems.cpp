// Makes chords and beams of the located stems.
#include "recognition/builder/apply_symbols.h"

#include "model/symbols/notes/stem_chunk.h"
#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"

namespace notavio {
namespace {

MarkSide SideOf(const TStemMarks& marks, StemMark above, StemMark below)
{
    return marks[below] ? MarkSide::Below : marks[above] ? MarkSide::Above : MarkSide::None;
}

void SetMarks(CStemChunk& chord, const TStemMarks& marks)
{
    using enum StemMark;
    CStemArticulations articulations = chord.GetArticulations();
    articulations.bowing = marks[DownBow] ? Bowing::DownBowAbove : marks[UpBow] ? Bowing::UpBowAbove : Bowing::None;
    articulations.accent = SideOf(marks, AccentAbove, AccentBelow);
    articulations.softAccent = SideOf(marks, SoftAccentAbove, SoftAccentBelow);
    articulations.tenuto = SideOf(marks, TenutoAbove, TenutoBelow);
    articulations.staccato = SideOf(marks, StaccatoAbove, StaccatoBelow);
    articulations.mordent = SideOf(marks, MordentAbove, MordentBelow);
    articulations.invertedMordent = SideOf(marks, InvertedMordentAbove, InvertedMordentBelow);
    chord.SetArticulations(articulations);
    chord.SetFermata(SideOf(marks, FermataAbove, FermataBelow));
}

// `staff` is the one whose voice the stem belongs to; the stem itself lies `staffOffset` below it.
void MakeStemChunk(CLocStem& stem, CScoreBuilder& builder, int staff, int staffOffset, StemEnd end,
                   CBeamChunkData* beam)
{
    if (stem.notes.empty() || stem.made)
        return;
    stem.OrderNotes();
    int x = stem.rect.left - 1;
    for (const TLocNote& note : stem.notes)
        x = std::min(x, note.head.left);
    CStemChunk* chord = builder.MakeStem(staff, x, NoteValueOfCode(stem.DurationCode(end)), stem.dots, stem.isUp, beam);
    if (!chord)
        return;

    if (const TStemEnd& beams = stem.End(end); beams.left.count != beams.right.count)
        chord->SetHookSide(beams.right.count < beams.left.count ? HookSide::Left : HookSide::Right);
    SetMarks(*chord, stem.marks);
    for (const TLocNote& note : stem.notes) {
        const TRect head{std::min(note.head.left, stem.rect.left), note.head.top,
                         std::max(note.head.right, stem.rect.right), note.head.bottom};
        builder.MakeNote(*chord, note.position, note.accidental, staffOffset + note.staffOffset, head);
    }

    TRect length = stem.rect;
    if (stem.isUp)
        length.bottom = stem.notes.front().CenterRow();
    else
        length.top = stem.notes.back().CenterRow();
    if (!stem.stemless)
        builder.SetStemLength(staff, *chord, stem.isUp, length);
    stem.made = true;
}

// The score knows a beam by the edge at which its stems end.
CBeamChunkData* MakeBeamOver(const CLocBeamPage& located, const CLocMgrBeam& beams, CScoreBuilder& builder, int staff)
{
    int left = INT_MAX;
    int right = INT_MIN;
    for (const TStemRef& ref : located.stems) {
        left = std::min(left, beams.GetStem(ref).rect.left);
        right = std::max(right, beams.GetStem(ref).rect.left);
    }
    const TBeamSegment& segment = located.segment;
    const int depth = located.GetMajorityEnd() == StemEnd::Bottom ? segment.thickness : 0;
    return builder.MakeBeam(staff, {left, segment.YAt(left) + depth}, {right, segment.YAt(right) + depth});
}

// A voice reaches only the neighbouring staves of its own system.
bool CanReach(const TPageState& page, int staff, int other)
{
    return staff == other || (std::abs(staff - other) == 1 && page.staves[std::min(staff, other)].system.below);
}

void ApplyBeam(const TPageState& page, const CLocBeamPage& located, CScoreBuilder& builder)
{
    const CLocMgrBeam& beams = page.locator->beams;
    const int staff = located.GetMainStaff();
    CBeamChunkData* beam = MakeBeamOver(located, beams, builder, staff);
    for (const TStemRef& ref : located.stems) {
        if (beam && CanReach(page, staff, ref.staff))
            MakeStemChunk(beams.GetStem(ref), builder, staff, ref.staff - staff, ref.end, beam);
    }
}

} // namespace

void ApplyStems(TPageState& page, CScoreBuilder& builder)
{
    CSymbolLocator& locator = *page.locator;
    locator.beams.DropLoneBeams();
    for (const CLocBeamPage& beam : locator.beams.Items())
        SkipOnLocateFailure([&] { ApplyBeam(page, beam, builder); });

    for (int staff = 0; staff < std::ssize(locator.stemTables); ++staff) {
        for (CLocStem& stem : locator.stemTables[staff].stems)
            SkipOnLocateFailure([&] { MakeStemChunk(stem, builder, staff, 0, stem.Tip(), nullptr); });
    }
}

} // namespace notavio
