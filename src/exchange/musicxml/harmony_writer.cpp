#include "exchange/musicxml/harmony_writer.h"

#include "exchange/musicxml/musicxml_names.h"
#include "exchange/musicxml/xml_writer.h"
#include "model/libraries/guitar_chord_def.h"

namespace notavio {

namespace {

// A seventh or higher extension on a bare letter is a dominant chord; only "maj" makes its seventh major.
struct TChordKinds {
    std::string_view extension;
    std::string_view bare;
    std::string_view major;
    std::string_view minor;
    std::string_view diminished;
    std::string_view augmented;
};

constexpr TChordKinds kChordKinds[] = {
    {"", "major", "major", "minor", "diminished", "augmented"},
    {"6", "major-sixth", "major-sixth", "minor-sixth", "diminished", "augmented"},
    {"7", "dominant", "major-seventh", "minor-seventh", "diminished-seventh", "augmented-seventh"},
    {"9", "dominant-ninth", "major-ninth", "minor-ninth", "diminished", "augmented"},
    {"11", "dominant-11th", "major-11th", "minor-11th", "diminished", "augmented"},
    {"13", "dominant-13th", "major-13th", "minor-13th", "diminished", "augmented"},
};

std::string_view NameKind(const CGuitarChordDef& chord)
{
    const TChordKinds* found = std::ranges::find(kChordKinds, chord.extension, &TChordKinds::extension);
    const TChordKinds& kinds = found == std::end(kChordKinds) ? kChordKinds[0] : *found;
    const std::string tonality = CGuitarChordDef::NormalizeKind(chord.tonality, true);
    return tonality == "maj"   ? kinds.major
           : tonality == "min" ? kinds.minor
           : tonality == "dim" ? kinds.diminished
           : tonality == "aug" ? kinds.augmented
                               : kinds.bare;
}

void WriteChordNote(CXmlWriter& xml, const std::string& role, const TChordNote& note)
{
    const CXmlScope element(xml, role);
    const std::size_t letter = (note.letter - TChordNote::C) % musicxml::kStepLetters.size();
    xml.WriteTextElement(role + "-step", musicxml::kStepLetters.substr(letter, 1));
    if (note.sharp != note.flat)
        xml.WriteIntElement(role + "-alter", note.sharp ? 1 : -1);
}

// The row at which a finger or a barre stops the string.
int GetStoppedRow(const CGuitarChordDef& chord, int string)
{
    int row = chord.strings[string].row;
    for (int first = 0; first <= string; ++first) {
        const TChordString& barre = chord.strings[first];
        if (barre.startsBarre && barre.barreLastString >= string)
            row = std::max(row, barre.barreRow);
    }
    return row;
}

// A muted string has no frame-note, and a diagram that is empty or wholly muted no frame.
void WriteFrame(CXmlWriter& xml, const CGuitarChordDef& chord)
{
    const int stringCount = std::min(chord.stringCount, CGuitarChordDef::kMaxStrings);
    std::vector<int> sounding;
    bool isFingered = false;
    for (int string = 0; string < stringCount; ++string) {
        if (chord.strings[string].mark == StringMark::Muted)
            continue;
        sounding.push_back(string);
        isFingered = isFingered || chord.strings[string].mark == StringMark::Played || GetStoppedRow(chord, string) > 0;
    }
    if (!isFingered)
        return;

    const CXmlScope frame(xml, "frame");
    xml.WriteIntElement("frame-strings", stringCount);
    xml.WriteIntElement("frame-frets", chord.rowCount);
    if (chord.baseFret > 1)
        xml.WriteIntElement("first-fret", chord.baseFret);
    for (const int string : sounding) {
        const int row = GetStoppedRow(chord, string);
        const CXmlScope note(xml, "frame-note");
        xml.WriteIntElement("string", stringCount - string);
        xml.WriteIntElement("fret", row == 0 ? 0 : row + std::max(chord.baseFret, 1) - 1);
    }
}

} // namespace

void WriteHarmony(CXmlWriter& xml, const CGuitarChordDef& chord)
{
    if (chord.root.letter == TChordNote::None)
        return;
    const CXmlScope harmony(xml, "harmony");
    WriteChordNote(xml, "root", chord.root);
    xml.WriteTextElement("kind", NameKind(chord));
    if (chord.bass.letter != TChordNote::None)
        WriteChordNote(xml, "bass", chord.bass);
    WriteFrame(xml, chord);
}

} // namespace notavio
