// The marks that stand above or below the notes, and the jump signs of barlines.

#include "exchange/musicxml/musicxml_writer.h"

#include "base/text.h"
#include "exchange/musicxml/harmony_writer.h"
#include "exchange/musicxml/musicxml_names.h"
#include "model/drawing/text_styles.h"
#include "model/score/score.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/jump_chunk.h"
#include "model/symbols/long_chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/all8_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/tempo_mark_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"
#include "model/symbols/text_chunk.h"

namespace notavio {

namespace {

constexpr int kHighestPlaceBelow = FineOfStep(6);

// A direction with one direction-type, which stays open for its content. Without a staff it is for all of them.
class CDirection {
public:
    CDirection(CXmlWriter& xml, bool below, std::optional<int> staffIndex) : m_xml(xml), m_staffIndex(staffIndex)
    {
        xml.OpenElement("direction", {{"placement", below ? "below" : "above"}});
        xml.OpenElement("direction-type");
    }
    CDirection(const CDirection&) = delete;
    CDirection& operator=(const CDirection&) = delete;
    ~CDirection()
    {
        m_xml.CloseElement();
        if (m_staffIndex)
            m_xml.WriteIntElement("staff", *m_staffIndex + 1);
        m_xml.CloseElement();
    }

private:
    CXmlWriter& m_xml;
    std::optional<int> m_staffIndex;
};

void WriteDynamics(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    const CXmlScope dynamics(xml, "dynamics");
    if (const std::string_view name = musicxml::NameOf(static_cast<const CDynaSymbolChunk&>(symbol).GetKind());
        !name.empty())
        xml.WriteEmptyElement(name);
}

void WritePedal(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    xml.WriteTextElement("pedal", "", {{"type", static_cast<const CPedalChunk&>(symbol).IsPress() ? "start" : "stop"}});
}

void WriteTempoWords(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    static constexpr std::string_view kWords[] = {"",        "Lento",      "Largo",  "Adagio",      "Andante",
                                                  "Allegro", "Allegretto", "Presto", "Prestissimo", "a tempo"};
    const auto kind = static_cast<std::size_t>(symbol.GetSubType());
    const std::string own = symbol.GetText();
    xml.WriteTextElement("words", own.empty() && kind < std::size(kWords) ? kWords[kind] : own,
                         {{"font-weight", "bold"}});
}

void WriteExpression(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    xml.WriteTextElement("words", symbol.GetText(), {{"font-weight", "bold"}});
}

void WriteMetronome(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    const TTempo& tempo = static_cast<const CTempoMarkChunk&>(symbol).GetTempoMark().tempo;
    const CXmlScope metronome(xml, "metronome");
    xml.WriteTextElement("beat-unit", musicxml::NameOf(NoteValueOfCode(DurationCode(tempo.unit))));
    for (int dot = 0; dot < tempo.dots; ++dot)
        xml.WriteEmptyElement("beat-unit-dot");
    xml.WriteIntElement("per-minute", tempo.beatsPerMinute);
}

void WriteRehearsal(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    xml.WriteTextElement("rehearsal", std::to_string(symbol.GetSubType() + 1), {{"enclosure", "circle"}});
}

void WriteText(CXmlWriter& xml, const CMeasureChunk& symbol)
{
    const CStyledText& text = static_cast<const CTextChunk&>(symbol).GetStyledText();
    const tagETextStyle& style = symbol.GetScore()->GetTextStyles().GetStyle(text.GetStyle());
    xml.WriteTextElement("words", text.GetText(),
                         {{"font-family", style.face},
                          {"font-style", style.italic ? "italic" : "normal"},
                          {"font-size", std::to_string(std::llabs(style.height))},
                          {"font-weight", style.weight >= tagETextStyle::kBoldWeight ? "bold" : "normal"},
                          {"color", Format("#%06X", style.colour & kWhite)}});
}

struct TMarkWriter {
    KindTag kind;
    void (*write)(CXmlWriter&, const CMeasureChunk&);
};

constexpr TMarkWriter kMarkWriters[] = {
    {tag::kDynamics, WriteDynamics},
    {tag::kPedal, WritePedal},
    {tag::kTempoSymbol, WriteTempoWords},
    {tag::kExpression, WriteExpression},
    {tag::kTempoMark, WriteMetronome},
    {tag::kRehearsal, WriteRehearsal},
    {tag::kText, WriteText},
};

const TMarkWriter* FindMarkWriter(KindTag kind)
{
    const TMarkWriter* found = std::ranges::find(kMarkWriters, kind, &TMarkWriter::kind);
    return found == std::end(kMarkWriters) ? nullptr : found;
}

// An octave shift is named for the way the notes have been moved, not for the way they sound.
std::string_view NameStart(const CLongChunkData& spanner)
{
    if (spanner.GetTag() == tag::kHairpin)
        return static_cast<const CHairpinChunkData&>(spanner).IsCrescendo() ? "crescendo" : "diminuendo";
    return static_cast<OctaveShift>(spanner.GetKind()) == OctaveShift::Up ? "down" : "up";
}

// The signs that a jump leads to stand at the start of a bar; the words stand at the end of one.
struct TJump {
    JumpKind kind;
    bool isSign;
    std::string_view text;
};

constexpr TJump kJumps[] = {
    {JumpKind::Coda, true, "coda"},
    {JumpKind::Segno, true, "segno"},
    {JumpKind::DaCapoAlCoda, false, "D.C. al Coda"},
    {JumpKind::DalSegnoAlCoda, false, "D.S. al Coda"},
    {JumpKind::DaCapoAlFine, false, "D.C. al Fine"},
    {JumpKind::DaCapoAlSegno, false, "D.C. al Segno"},
    {JumpKind::Fine, false, "Fine"},
    {JumpKind::DalSegnoAlFine, false, "D.S. al Fine"},
    {JumpKind::ToCoda, false, "To Coda"},
    {JumpKind::DaCapo, false, "D.C."},
    {JumpKind::DalSegno, false, "D.S."},
};

} // namespace

bool CMusicXmlWriter::IsDirection(const CMeasureChunk& symbol)
{
    if (symbol.IsLongChunkEnd()) {
        const KindTag kind = SpannerTag(symbol.GetTag(), SpannerRole::Data);
        return kind == tag::kHairpin || kind == tag::kOctaveLine;
    }
    return symbol.GetTag() == tag::kGuitarChord || FindMarkWriter(symbol.GetTag());
}

void CMusicXmlWriter::WriteDirection(const CMeasureChunk& symbol)
{
    const auto* tempo = dynamic_cast<const CTempoMarkChunk*>(&symbol);
    if (symbol.IsLongChunkEnd()) {
        WriteSpannerDirection(static_cast<const CLongChunkEnd&>(symbol));
    } else if (symbol.GetTag() == tag::kGuitarChord) {
        WriteHarmony(m_xml, static_cast<const CGuitarChordChunk&>(symbol).GetDefinition());
    } else if (tempo && !tempo->IsVisible()) {
        m_xml.WriteEmptyElement("sound", {{"tempo", tempo->GetTempo()}});
    } else {
        const int y = static_cast<const CMeasureSimplePosChunk&>(symbol).GetY();
        const CDirection direction(m_xml, y <= kHighestPlaceBelow, m_staffIndex);
        FindMarkWriter(symbol.GetTag())->write(m_xml, symbol);
    }
}

void CMusicXmlWriter::WriteSpannerDirection(const CLongChunkEnd& marker)
{
    const CLongChunkData* spanner = marker.GetData();
    const bool start = marker.IsStartMarker();
    const int number = spanner && spanner->HasBothEnds() ? TakeNumber(*spanner, start) : 0;
    if (number == 0)
        return;

    const CDirection direction(m_xml, spanner->GetPlacement() <= kHighestPlaceBelow, m_staffIndex);
    m_xml.WriteEmptyElement(spanner->GetTag() == tag::kHairpin ? "wedge" : "octave-shift",
                            {{"type", start ? NameStart(*spanner) : "stop"}, {"number", number}});
}

void CMusicXmlWriter::WriteJumps(const CBarlineChunk& barline, bool left)
{
    for (const TJump& jump : kJumps) {
        if (jump.isSign != left || !barline.HasJumpOfKind(jump.kind))
            continue;
        const CDirection direction(m_xml, false, std::nullopt);
        if (jump.isSign)
            m_xml.WriteEmptyElement(jump.text);
        else
            m_xml.WriteTextElement("words", jump.text);
    }
}

} // namespace notavio
