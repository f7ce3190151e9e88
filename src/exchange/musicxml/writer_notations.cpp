// What hangs on a note: ties, slurs, tuplets, glissandi, ornaments, articulations and the like.

#include "exchange/musicxml/musicxml_writer.h"

#include "exchange/musicxml/musicxml_names.h"
#include "model/score/measure.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/arpeggio_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/trill_chunk.h"

namespace notavio {

namespace {

std::string_view NameSide(MarkSide side)
{
    return side == MarkSide::Above ? "above" : side == MarkSide::Below ? "below" : "";
}

std::string_view NameEnd(bool start)
{
    return start ? "start" : "stop";
}

// A slur that has only one column under it cannot be written.
bool SpansColumns(const CLongChunkData& spanner)
{
    const auto* first = dynamic_cast<const CDurationChunk*>(spanner.GetFirstMember());
    const auto* last = dynamic_cast<const CDurationChunk*>(spanner.GetLastMember());
    return first && last && first->GetVerticalEvent() != last->GetVerticalEvent();
}

std::vector<CLongChunkData*> ListEndingSpanners(const CDurationChunk& member, KindTag kind)
{
    std::vector<CLongChunkData*> spanners = member.GetSpanners(kind);
    std::erase_if(spanners, [&](const CLongChunkData* spanner) {
        return (spanner->GetFirstMember() != &member && spanner->GetLastMember() != &member) ||
               (kind == tag::kSlur && !SpansColumns(*spanner));
    });
    return spanners;
}

bool HasOrnaments(const CStemChunk& stem)
{
    const CStemArticulations& marks = stem.GetArticulations();
    return !stem.GetSpanners(tag::kTrill).empty() || marks.turn != MarkSide::None || marks.mordent != MarkSide::None ||
           marks.invertedMordent != MarkSide::None || marks.tremoloStrokes != 0;
}

bool HasArticulations(const CStemArticulations& marks)
{
    return marks.accent != MarkSide::None || marks.softAccent != MarkSide::None || marks.staccato != MarkSide::None ||
           marks.tenuto != MarkSide::None;
}

bool HasChordNotations(const CDurationChunk& member, const CStemChunk* stem)
{
    if (member.GetFermata() != MarkSide::None || !ListEndingSpanners(member, tag::kSlur).empty() ||
        !ListEndingSpanners(member, tag::kTuplet).empty())
        return true;
    return stem && (HasOrnaments(*stem) || HasArticulations(stem->GetArticulations()) ||
                    stem->GetArticulations().bowing != Bowing::None);
}

// Null where the other note is missing.
const CLongChunkData* GetLink(const CNoteBaseChunk* note, NoteLink link)
{
    return note && note->GetLinkedNote(link) ? note->GetLinkedObject(link) : nullptr;
}

bool HasLinks(const CNoteBaseChunk* note)
{
    return GetLink(note, NoteLink::TieIn) || GetLink(note, NoteLink::TieOut) || GetLink(note, NoteLink::GlissandoIn) ||
           GetLink(note, NoteLink::GlissandoOut);
}

void WriteMark(CXmlWriter& xml, std::string_view name, MarkSide side)
{
    if (side != MarkSide::None)
        xml.WriteEmptyElement(name, {{"placement", NameSide(side)}});
}

void WriteAccidentalMark(CXmlWriter& xml, Accidental sign, MarkSide side)
{
    if (const std::string_view name = musicxml::NameOf(sign); !name.empty())
        xml.WriteTextElement("accidental-mark", name, {{"placement", NameSide(side)}});
}

void WriteBowing(CXmlWriter& xml, Bowing bowing)
{
    if (bowing == Bowing::None)
        return;
    const CXmlScope technical(xml, "technical");
    WriteMark(xml, bowing == Bowing::UpBowAbove || bowing == Bowing::UpBowBelow ? "up-bow" : "down-bow",
              MarkSide::Above);
}

void WriteFingering(CXmlWriter& xml, const CTabulatureNoteChunk& note)
{
    const CXmlScope technical(xml, "technical");
    xml.WriteIntElement("fret", note.GetFret());
    xml.WriteIntElement("string", note.GetMeasure()->GetLineCount() - note.GetString());
}

void WriteArticulations(CXmlWriter& xml, const CStemArticulations& marks)
{
    if (!HasArticulations(marks))
        return;
    const CXmlScope articulations(xml, "articulations");
    WriteMark(xml, "accent", marks.accent);
    WriteMark(xml, "strong-accent", marks.softAccent);
    WriteMark(xml, "staccato", marks.staccato);
    WriteMark(xml, "tenuto", marks.tenuto);
}

} // namespace

// What belongs to a whole chord is written with its first note only.
void CMusicXmlWriter::WriteNotations(const CDurationChunk& member, const CNoteBaseChunk* note, bool isFirstNote)
{
    const auto* stem = isFirstNote ? dynamic_cast<const CStemChunk*>(&member) : nullptr;
    const auto* head = dynamic_cast<const CNoteChunk*>(note);
    const auto* fret = dynamic_cast<const CTabulatureNoteChunk*>(note);
    const bool isArpeggiated = head && head->IsUnderArpeggio();
    if (!fret && !isArpeggiated && !HasLinks(note) && !(isFirstNote && HasChordNotations(member, stem)))
        return;

    const CXmlScope notations(m_xml, "notations");
    WriteTied(GetLink(note, NoteLink::TieIn), false);
    WriteTied(GetLink(note, NoteLink::TieOut), true);
    if (isFirstNote) {
        WriteSpannerEnds(member, tag::kSlur);
        WriteSpannerEnds(member, tag::kTuplet);
    }
    WriteGlissando(GetLink(note, NoteLink::GlissandoIn), false);
    WriteGlissando(GetLink(note, NoteLink::GlissandoOut), true);
    if (fret)
        WriteFingering(m_xml, *fret);
    if (stem) {
        WriteOrnaments(*stem);
        WriteBowing(m_xml, stem->GetArticulations().bowing);
        WriteArticulations(m_xml, stem->GetArticulations());
    }
    if (isFirstNote && member.GetFermata() != MarkSide::None)
        m_xml.WriteEmptyElement("fermata", {{"type", member.GetFermata() == MarkSide::Above ? "upright" : "inverted"}});
    if (isArpeggiated) {
        const CArpeggioChunk* arpeggio = member.GetVerticalEvent()->GetArpeggio();
        const bool isDown = arpeggio && arpeggio->GetDirection() == ArpeggioDirection::Down;
        m_xml.WriteEmptyElement("arpeggiate", {{"direction", isDown ? "down" : ""}});
    }
}

int CMusicXmlWriter::TakeNumber(const CLongChunkData& spanner, bool start)
{
    CMusicXmlNumberTable& numbers = m_numbers[spanner.GetTag()];
    return start ? numbers.Allocate(spanner.GetId()) : numbers.Release(spanner.GetId());
}

// The pitch tells ties apart, so the seventh of a large chord can do without a number.
void CMusicXmlWriter::WriteTied(const CLongChunkData* tie, bool start)
{
    if (!tie)
        return;
    const int number = TakeNumber(*tie, start);
    const bool isBelow = tie->GetNumericProperty(CNoteChunk::kTieBelowProperty) != 0;
    m_xml.WriteEmptyElement("tied", {{"type", NameEnd(start)},
                                     {"number", number != 0 ? std::to_string(number) : ""},
                                     {"orientation", isBelow ? "under" : "over"}});
}

void CMusicXmlWriter::WriteGlissando(const CLongChunkData* glissando, bool start)
{
    if (const int number = glissando ? TakeNumber(*glissando, start) : 0)
        m_xml.WriteEmptyElement("glissando", {{"type", NameEnd(start)}, {"number", number}});
}

// Starts come first, so that a slur never takes the number of one that stops on the same note.
void CMusicXmlWriter::WriteSpannerEnds(const CDurationChunk& member, KindTag kind)
{
    const std::vector<CLongChunkData*> spanners = ListEndingSpanners(member, kind);
    for (const bool start : {true, false}) {
        for (const CLongChunkData* spanner : spanners) {
            const bool isAtThatEnd = (start ? spanner->GetFirstMember() : spanner->GetLastMember()) == &member;
            const int number = isAtThatEnd ? TakeNumber(*spanner, start) : 0;
            if (number == 0)
                continue;
            const bool isUnmarked = start && kind == tag::kTuplet && spanner->IsHidden();
            m_xml.WriteEmptyElement(kind == tag::kSlur ? "slur" : "tuplet",
                                    {{"type", NameEnd(start)},
                                     {"number", number},
                                     {"bracket", isUnmarked ? "no" : ""},
                                     {"show-number", isUnmarked ? "none" : ""}});
        }
    }
}

void CMusicXmlWriter::WriteOrnaments(const CStemChunk& stem)
{
    if (!HasOrnaments(stem))
        return;
    const CXmlScope ornaments(m_xml, "ornaments");
    for (const CLongChunkData* trill : stem.GetSpanners(tag::kTrill))
        WriteTrill(*trill, stem);

    const CStemArticulations& marks = stem.GetArticulations();
    if (marks.turn != MarkSide::None) {
        WriteMark(m_xml, "turn", marks.turn);
        WriteAccidentalMark(m_xml, marks.upperAccidental, MarkSide::Above);
        WriteAccidentalMark(m_xml, marks.lowerAccidental, MarkSide::Below);
    }
    // The short trill without a stroke through it, which goes to the note above, is MusicXML's inverted mordent.
    if (marks.mordent != MarkSide::None) {
        WriteMark(m_xml, "inverted-mordent", marks.mordent);
        WriteAccidentalMark(m_xml, marks.upperAccidental, MarkSide::None);
    }
    if (marks.invertedMordent != MarkSide::None) {
        WriteMark(m_xml, "mordent", marks.invertedMordent);
        WriteAccidentalMark(m_xml, marks.lowerAccidental, MarkSide::None);
    }
    if (marks.tremoloStrokes != 0)
        m_xml.WriteIntElement("tremolo", marks.tremoloStrokes);
}

void CMusicXmlWriter::WriteTrill(const CLongChunkData& trill, const CStemChunk& stem)
{
    const bool isFirst = trill.GetFirstMember() == &stem;
    const bool isLast = trill.GetLastMember() == &stem;
    if (isFirst) {
        m_xml.WriteEmptyElement("trill-mark");
        WriteAccidentalMark(m_xml, static_cast<const CTrillChunkData&>(trill).GetAccidental(), MarkSide::Above);
    }
    if (isFirst && isLast)
        return;
    const bool isEnd = isFirst || isLast;
    if (const int number = isEnd ? TakeNumber(trill, isFirst) : m_numbers[tag::kTrill].Find(trill.GetId()))
        m_xml.WriteEmptyElement("wavy-line", {{"type", isEnd ? NameEnd(isFirst) : "continue"}, {"number", number}});
}

} // namespace notavio
