// Divisions, keys, time signatures, clefs and the staves of a part.

#include "exchange/musicxml/musicxml_reader.h"

#include "base/text.h"
#include "exchange/musicxml/musicxml_names.h"
#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

namespace {

constexpr int kClefLines = 5;       // A clef's line is counted from 1, at the bottom, on a five-line staff.
constexpr int kMostClefOctaves = 2; // Up or down.

// "3+2" counts five beats.
int ReadBeats(std::string_view text)
{
    long long beats = 0;
    for (std::string_view term : Split(text, '+'))
        beats += std::clamp<long long>(ReadInteger(term), 0, TTimeSignature::kMaxNumerator);
    return static_cast<int>(beats);
}

ClefKind ReadClefKind(const CQxXmlElement& clef)
{
    const CQxXmlElement* signElement = clef.FindChild("sign");
    const CQxXmlElement* line = clef.FindChild("line");
    const CQxXmlElement* octave = clef.FindChild("clef-octave-change");
    const std::string_view name = signElement ? TrimmedText(*signElement) : "G";
    if (name == "percussion")
        return ClefKind::Percussion;
    if (name == "TAB")
        return ClefKind::Tablature;
    const std::string_view sign = name == "none" ? "G" : name;
    // Where the usual clef of each sign has it.
    const int usualLine = sign == "F" ? 4 : sign == "C" ? 3 : 2;
    const musicxml::TClefName wanted{
        sign,
        line ? static_cast<int>(std::clamp<long long>(ReadInteger(line->GetText(), usualLine), 1, kClefLines))
             : usualLine,
        octave ? static_cast<int>(
                     std::clamp<long long>(ReadInteger(octave->GetText()), -kMostClefOctaves, kMostClefOctaves))
               : 0};
    return musicxml::FindNearestClef(wanted);
}

} // namespace

int CMusicXmlReader::GetNumberAttribute(const CQxXmlElement& element) const
{
    std::string number;
    if (!element.GetAttribute("number", number))
        return -1;
    return static_cast<int>(std::clamp(ReadInteger(number, 1), 1LL, static_cast<long long>(kMaxStavesPerPart))) - 1;
}

// A staff number from a child element, from 0; 0 without one.
int CMusicXmlReader::GetStaffNumber(const CQxXmlElement& element, std::string_view child) const
{
    const CQxXmlElement* staff = element.FindChild(child);
    if (!staff)
        return 0;
    return static_cast<int>(
               std::clamp(ReadInteger(staff->GetText(), 1), 1LL, static_cast<long long>(kMaxStavesPerPart))) -
           1;
}

void CMusicXmlReader::ReadAttributes(const CQxXmlElement& attributes)
{
    static constexpr TChildRule kChildren[] = {
        {"divisions", &CMusicXmlReader::ReadDivisions}, {"key", &CMusicXmlReader::ReadKey},
        {"time", &CMusicXmlReader::ReadTime},           {"staves", &CMusicXmlReader::ReadStaves},
        {"clef", &CMusicXmlReader::ReadClef},           {"staff-details", &CMusicXmlReader::ReadStaffDetails},
    };
    ReadChildren(attributes, kChildren);
    ApplyLineCounts();
}

void CMusicXmlReader::ReadDivisions(const CQxXmlElement& element)
{
    const long long value = ReadInteger(element.GetText());
    if (value >= 1)
        m_divisions = std::min(value, kMaxDivisions);
}

// Only a key at the start of a measure can be held; one later in it starts the measure.
void CMusicXmlReader::ReadKey(const CQxXmlElement& key)
{
    const CQxXmlElement* fifthsElement = key.FindChild("fifths");
    const int fifths =
        fifthsElement ? static_cast<int>(std::clamp<long long>(ReadInteger(fifthsElement->GetText()),
                                                               -TKeySignature::kMaxCount, TKeySignature::kMaxCount))
                      : 0;
    const int only = GetNumberAttribute(key);
    const int count = std::max<int>(std::ssize(m_record->staves), only + 1);
    for (int staff = 0; staff < count; ++staff) {
        if (only < 0 || staff == only)
            CKeySignatureChunk::Create(*m_transaction, *GetStaff(staff)->GetMeasure(m_barIndex),
                                       TKeySignature::FromFifths(fifths));
    }
}

std::optional<std::pair<int, int>> CMusicXmlReader::ReadTimeValues(const CQxXmlElement& time)
{
    const CQxXmlElement* beats = time.FindChild("beats");
    const CQxXmlElement* beatType = time.FindChild("beat-type");
    if (!beats || !beatType)
        return std::nullopt;
    return std::pair(std::clamp(ReadBeats(beats->GetText()), 1, TTimeSignature::kMaxNumerator),
                     std::clamp(ReadBeats(beatType->GetText()), 1, TTimeSignature::kMaxDenominator));
}

void CMusicXmlReader::ReadTime(const CQxXmlElement& time)
{
    const auto values = ReadTimeValues(time);
    if (!values)
        return;
    std::tie(m_beats, m_beatType) = *values;

    TTimeSignature signature{.numerator = m_beats, .denominator = m_beatType};
    const std::string symbol = time.GetAttribute("symbol");
    if ((symbol == "common" && m_beats == 4 && m_beatType == 4) || (symbol == "cut" && m_beats == 2 && m_beatType == 2))
        signature.denominator = TTimeSignature::kAsSymbol;
    // The first part to give the bar a time signature decides it.
    if (m_timedBars.insert(m_barIndex).second)
        CTimeSignatureChunk::Create(*m_transaction, *m_bar, signature);
}

void CMusicXmlReader::ReadStaves(const CQxXmlElement& staves)
{
    const int count =
        static_cast<int>(std::clamp(ReadInteger(staves.GetText(), 1), 1LL, static_cast<long long>(kMaxStavesPerPart)));
    for (int staff = 0; staff < count; ++staff)
        GetStaff(staff);
    const CKeySignatureChunk* first = m_record->staves[0]->GetMeasure(m_barIndex)->GetOwnKeySignature();
    for (int staff = 1; first && staff < count; ++staff) {
        CMeasure& measure = *m_record->staves[staff]->GetMeasure(m_barIndex);
        if (!measure.GetOwnKeySignature())
            CKeySignatureChunk::Create(*m_transaction, measure, first->GetKey());
    }
}

void CMusicXmlReader::ReadClef(const CQxXmlElement& clef)
{
    const int staff = std::max(GetNumberAttribute(clef), 0);
    CMeasure& measure = *GetStaff(staff)->GetMeasure(m_barIndex);
    const ClefKind kind = ReadClefKind(clef);
    const int x = m_position == CXmlTime{} ? 0 : ColumnAt(m_position).signX;
    // Whether a staff holds notation, tablature or drums is settled by its first clef, so a later clef of another
    // family is left out and the notes keep their pitches.
    const CMeasure& first = *measure.GetStaff()->GetMeasure(0);
    const CClefChunk* opening = first.FindStartClef();
    if (opening && (&first != &measure || x > 0) &&
        (opening->GetKind() == ClefKind::Tablature) != (kind == ClefKind::Tablature))
        return;
    if (opening && (&first != &measure || x > 0) &&
        (opening->GetKind() == ClefKind::Percussion) != (kind == ClefKind::Percussion))
        return;
    for (CClefChunk* existing : measure.ListChunks<CClefChunk>(tag::kClef)) {
        if (existing->GetPosition() == x) {
            existing->Delete(*m_transaction);
            break;
        }
    }
    CClefChunk::Create(*m_transaction, measure, x, kind);
}

void CMusicXmlReader::ReadStaffDetails(const CQxXmlElement& details)
{
    const int only = GetNumberAttribute(details);
    const CQxXmlElement* lines = details.FindChild("staff-lines");
    const std::string printed = details.GetAttribute("print-object");
    const int count = std::max<int>(std::ssize(m_record->staves), only + 1);
    for (int staff = 0; staff < count; ++staff) {
        if (only >= 0 && staff != only)
            continue;
        GetStaff(staff);
        if (lines)
            m_record->lineCounts[staff] = static_cast<int>(
                std::clamp(ReadInteger(lines->GetText(), 5), 1LL, static_cast<long long>(CMeasure::kMaxLineCount)));
        if (printed == "no" || printed == "yes")
            m_record->visible[staff] = printed == "yes";
    }
}

void CMusicXmlReader::ApplyLineCounts()
{
    for (std::size_t staff = 0; staff < m_record->staves.size(); ++staff) {
        CMeasure* measure = m_record->staves[staff] ? m_record->staves[staff]->GetMeasure(m_barIndex) : nullptr;
        const int lines = m_record->lineCounts[staff];
        if (measure && lines > 0 && measure->GetLineCount() != lines)
            measure->ChangeLineCount(*m_transaction, lines);
    }
}

} // namespace notavio
