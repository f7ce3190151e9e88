#include "base/text.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/find_marks.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"

namespace notavio {

namespace {

const char* SignOf(Accidental accidental)
{
    constexpr const char* kSigns[] = {"bb", "b", "n", "#", "x"};
    return kSigns[AlterationOf(accidental) + 2];
}

// A stem is labelled with its note value, and a head with its steps above the bottom line.
void AddStem(CFindings& findings, const CLocStem& stem)
{
    const int value = 1 << (stem.DurationCode(stem.Tip()) - 2);
    findings.AddBox("stems", stem.rect, FindingColor::Blue, Format("%d", value) + std::string(stem.dots, '.'));
    if (stem.flagCount > 0)
        findings.AddBox("stems", stem.flagRect, FindingColor::Teal);
    for (std::size_t index = 0; index < stem.marks.boxes.size(); ++index)
        if (const std::optional<TRect>& box = stem.marks.boxes[index])
            findings.AddBox("marks", *box, FindingColor::Orange, NameOf(static_cast<StemMark>(index)));
    for (const TLocNote& note : stem.notes) {
        findings.AddBox("notes", note.head, note.IsBlack() ? FindingColor::Red : FindingColor::Green,
                        Format("%d", note.position - kBottomLinePosition));
        if (note.HasAccidental())
            findings.AddBox("accidentals", note.accidentalRect, FindingColor::Purple, SignOf(note.accidental));
        if (note.dots > 0)
            findings.AddBox("dots", note.dotsRect, FindingColor::Pink);
    }
}

} // namespace

void AddNoteFindings(TPageState& page)
{
    if (!page.findings.IsEnabled())
        return;
    for (const CStaffStemTable& table : page.locator->stemTables) {
        for (const CLocStem& stem : table.stems)
            AddStem(page.findings, stem);
    }
    for (const CLocBeamPage& beam : page.locator->beams.Items())
        page.findings.AddLine("beams", beam.segment.start, beam.segment.end, FindingColor::Orange);
    for (const TLocMgrData& grace : page.locator->graceNotes.Items())
        page.findings.AddBox("graces", grace.rect, FindingColor::Brown,
                             Format("%d", grace.value - kBottomLinePosition));
}

} // namespace notavio
