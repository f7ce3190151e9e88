// Keys, time signatures, clefs, the kind of each staff, and barlines.

#include "exchange/musicxml/musicxml_writer.h"

#include "base/text.h"
#include "exchange/musicxml/musicxml_names.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/pitch_spelling.h"
#include "model/symbols/notes/string_assignment.h"
#include "model/symbols/time_signature_chunk.h"

namespace notavio {

namespace {

int GetFifths(const CMeasure* measure)
{
    return measure && measure->GetKeySignature() ? measure->GetKeySignature()->GetFifths() : 0;
}

bool ChangesKey(const CMeasure& measure)
{
    return GetFifths(&measure) != GetFifths(measure.GetPrev());
}

bool ChangesSize(const CMeasure& measure)
{
    return measure.GetPrev() && measure.GetPrev()->GetLineDistance() != measure.GetLineDistance();
}

// The sharps (or, below zero, flats) of the key before that this one takes back.
int GetCancelledFifths(const CKeySignatureChunk& key)
{
    const CKeySignatureChunk* previous = key.GetPrevious();
    if (!previous)
        return 0;
    const int count = previous->GetCount() - (previous->GetSign() == key.GetSign() ? key.GetCount() : 0);
    return std::max(count, 0) * (previous->GetSign() == Accidental::Flat ? -1 : 1);
}

void WriteTuning(CXmlWriter& xml, const CMeasure& measure)
{
    const int transposition = musicxml::GetTablatureTransposition(measure.GetLineCount());
    for (int string = 0; string < std::min(measure.GetLineCount(), kMaxStrings); ++string) {
        const TWrittenPitch open = SpellMidiKey(measure.GetStringPitch(string, 0) - transposition, 0);
        const CXmlScope tuning(xml, "staff-tuning", {{"line", string + 1}});
        xml.WriteTextElement("tuning-step", musicxml::kStepLetters.substr(open.GetLetter(), 1));
        xml.WriteIntElement("tuning-octave", open.GetOctave() - musicxml::kOctaveOffset);
    }
}

std::string FormatEndingNumbers(std::uint32_t mask)
{
    std::string numbers;
    for (int number = 1; mask != 0; ++number, mask >>= 1) {
        if (mask & 1)
            numbers += Format(numbers.empty() ? "%d" : ", %d", number);
    }
    return numbers;
}

std::string_view NameRightStyle(BarlineType type)
{
    switch (type) {
    case BarlineType::Single:
    case BarlineType::LeftRepeat: return {};
    case BarlineType::Double:
    case BarlineType::LeftRepeatAfterDouble: return "light-light";
    default: return "light-heavy";
    }
}

} // namespace

const CMeasure& CMusicXmlWriter::GetMeasure(int barIndex, int staffIndex) const
{
    return *m_current->staves[staffIndex]->GetMeasure(barIndex);
}

void CMusicXmlWriter::WriteFirstAttributes(const CSystem& bar)
{
    const int staffCount = m_current->GetStaffCount();
    const CXmlScope attributes(m_xml, "attributes");
    m_xml.WriteIntElement("divisions", m_divisions);
    if (HaveSameKey(0))
        WriteKey(GetMeasure(0, 0).GetKeySignature(), kAllStaves);
    WriteTime(bar.GetTimeSignature());
    if (staffCount > 1)
        m_xml.WriteIntElement("staves", staffCount);
    for (int staff = 0; staff < staffCount; ++staff)
        WriteClef(GetMeasure(0, staff).GetStartClef(), staff);
    for (int staff = 0; staff < staffCount; ++staff)
        WriteStaffDetails(GetMeasure(0, staff), staff);
    WriteMeasureStyles(bar, true);
}

void CMusicXmlWriter::WriteBarAttributes(const CSystem& bar)
{
    const int index = bar.GetIndex();
    const bool haveSameKey = HaveSameKey(index);
    if (!haveSameKey)
        WriteStaffKeys(index);

    const CXmlScope attributes(m_xml, "attributes");
    const auto changesKey = [&](const CStaff* staff) { return ChangesKey(*staff->GetMeasure(index)); };
    if (index > 0 && haveSameKey) {
        if (const auto staff = std::ranges::find_if(m_current->staves, changesKey); staff != m_current->staves.end())
            WriteKey((*staff)->GetMeasure(index)->GetKeySignature(), kAllStaves);
    }
    if (index > 0 && bar.GetOwnTimeSignature())
        WriteTime(bar.GetOwnTimeSignature());
    for (int staff = 0; staff < m_current->GetStaffCount(); ++staff) {
        if (ChangesSize(GetMeasure(index, staff)))
            WriteStaffDetails(GetMeasure(index, staff), staff);
    }
    WriteMeasureStyles(bar, true);
}

bool CMusicXmlWriter::HaveSameKey(int barIndex) const
{
    const int fifths = GetFifths(&GetMeasure(barIndex, 0));
    return std::ranges::all_of(m_current->staves,
                               [&](const CStaff* staff) { return GetFifths(staff->GetMeasure(barIndex)) == fifths; });
}

// An attributes element of this version holds one key only.
void CMusicXmlWriter::WriteStaffKeys(int barIndex)
{
    for (int staff = 0; staff < m_current->GetStaffCount(); ++staff) {
        const CMeasure& measure = GetMeasure(barIndex, staff);
        if (barIndex == 0 || ChangesKey(measure)) {
            const CXmlScope attributes(m_xml, "attributes");
            WriteKey(measure.GetKeySignature(), staff);
        }
    }
}

void CMusicXmlWriter::WriteKey(const CKeySignatureChunk* key, int staffIndex)
{
    const CXmlScope element(m_xml, "key", {{"number", staffIndex == kAllStaves ? "" : std::to_string(staffIndex + 1)}});
    if (const int cancelled = key ? GetCancelledFifths(*key) : 0)
        m_xml.WriteIntElement("cancel", cancelled);
    m_xml.WriteIntElement("fifths", key ? key->GetFifths() : 0);
}

void CMusicXmlWriter::WriteTime(const CTimeSignatureChunk* time)
{
    constexpr int kCommonBeats = 4;
    const bool isSymbol = time && time->IsSymbol();
    const CXmlScope element(m_xml, "time", {{"symbol", !isSymbol ? "" : time->GetNumerator() == 2 ? "cut" : "common"}});
    m_xml.WriteIntElement("beats", time ? time->GetNumerator() : kCommonBeats);
    m_xml.WriteIntElement("beat-type", time ? time->GetDenominator() : kCommonBeats);
}

void CMusicXmlWriter::WriteClef(const CClefChunk* clef, int staffIndex)
{
    const musicxml::TClefName name = clef ? musicxml::NameOf(clef->GetKind()) : musicxml::TClefName{"none"};
    const CXmlScope element(m_xml, "clef",
                            {{"number", m_current->GetStaffCount() > 1 ? std::to_string(staffIndex + 1) : ""}});
    m_xml.WriteTextElement("sign", name.sign);
    if (name.line != 0)
        m_xml.WriteIntElement("line", name.line);
    if (name.octaveChange != 0)
        m_xml.WriteIntElement("clef-octave-change", name.octaveChange);
}

void CMusicXmlWriter::WriteStaffDetails(const CMeasure& measure, int staffIndex)
{
    constexpr int kTenthsPerSpace = 10;
    const CXmlScope details(m_xml, "staff-details", {{"number", staffIndex + 1}});
    if (measure.IsTablature() || measure.IsPercussion())
        m_xml.WriteIntElement("staff-lines", measure.GetVisibleLineCount());
    if (measure.IsTablature())
        WriteTuning(m_xml, measure);
    m_xml.WriteIntElement("staff-size", 1LL * measure.GetLineDistance() * kTenthsPerSpace / kUnitsPerTenth);
}

void CMusicXmlWriter::WriteMeasureStyles(const CSystem& bar, bool start)
{
    const bool startsMultiRest = start && bar.GetMultiRestCount() > 1;
    for (int staff = 0; staff < m_current->GetStaffCount(); ++staff) {
        if (!startsMultiRest && !GetMeasure(bar.GetIndex(), staff).RepeatsLast())
            continue;
        const CXmlScope style(m_xml, "measure-style", {{"number", staff + 1}});
        if (startsMultiRest)
            m_xml.WriteIntElement("multiple-rest", bar.GetMultiRestCount());
        else
            m_xml.WriteTextElement("measure-repeat", "", {{"type", start ? "start" : "stop"}});
    }
}

void CMusicXmlWriter::WriteMeasureRepeatStops(const CSystem& bar)
{
    const auto repeats = [&](const CStaff* staff) { return staff->GetMeasure(bar.GetIndex())->RepeatsLast(); };
    if (std::ranges::any_of(m_current->staves, repeats)) {
        const CXmlScope attributes(m_xml, "attributes");
        WriteMeasureStyles(bar, false);
    }
}

void CMusicXmlWriter::WriteLeftBarline(const CBarlineChunk& barline)
{
    const bool repeats = IsLeftRepeat(barline.GetType());
    if (repeats || !barline.GetLeftBar())
        m_repeatCount = barline.GetRepeatCount();
    if (repeats || barline.GetEndingMask() != 0) {
        const CXmlScope element(m_xml, "barline", {{"location", "left"}});
        if (repeats)
            m_xml.WriteTextElement("bar-style", "heavy-light");
        if (const std::uint32_t mask = barline.GetEndingMask())
            m_xml.WriteTextElement("ending", "", {{"number", FormatEndingNumbers(mask)}, {"type", "start"}});
        if (repeats)
            m_xml.WriteEmptyElement("repeat", {{"direction", "forward"}});
    }
    WriteJumps(barline, true);
}

void CMusicXmlWriter::WriteRightBarline(const CBarlineChunk& barline)
{
    WriteJumps(barline, false);
    const std::string_view style = NameRightStyle(barline.GetType());
    if (style.empty() && !barline.EndsEnding())
        return;

    const CXmlScope element(m_xml, "barline", {{"location", "right"}});
    if (!style.empty())
        m_xml.WriteTextElement("bar-style", style);
    if (const std::uint32_t mask = barline.EndsEnding() ? barline.GetClosedEnding() : 0)
        m_xml.WriteTextElement("ending", "", {{"number", FormatEndingNumbers(mask)}, {"type", "stop"}});
    if (IsRightRepeat(barline.GetType())) {
        const bool isUsual = m_repeatCount == CBarlineChunk::kDefaultRepeatCount;
        m_xml.WriteEmptyElement("repeat",
                                {{"direction", "backward"}, {"times", isUsual ? "" : std::to_string(m_repeatCount)}});
    }
}

} // namespace notavio
