// Directions (hairpins, dynamics, pedal marks) and barlines with their repeats and endings.

#include "exchange/musicxml/musicxml_reader.h"

#include "base/text.h"
#include "exchange/musicxml/musicxml_names.h"
#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/pedal_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"

namespace notavio {

namespace {

constexpr int kMaxEndingNumber = 32;
// Where marks that the file puts below the staff stand, in fine units: clear of the notes just under it.
constexpr int kDynamicsBelowY = FineOfStep(-7);
constexpr int kHairpinBelowY = FineOfStep(-6);

// "1, 2" and "1 2" both name the first two endings.
std::uint32_t ReadEndingNumbers(std::string_view text)
{
    std::uint32_t mask = 0;
    std::string numbers(text);
    std::ranges::replace(numbers, ',', ' ');
    for (std::string_view word : Split(numbers, ' ')) {
        const long long number = ReadInteger(word, 0);
        if (number >= 1 && number <= kMaxEndingNumber)
            mask |= 1U << (number - 1);
    }
    return mask;
}

} // namespace

void CMusicXmlReader::ReadDirection(const CQxXmlElement& direction)
{
    const int staff = GetStaffNumber(direction, "staff");
    CMeasure& measure = *GetStaff(staff)->GetMeasure(m_barIndex);
    int voice = kNoVoice;
    if (const CQxXmlElement* element = direction.FindChild("voice")) {
        const auto& slots = m_record->voiceSlots[staff];
        if (const auto found = slots.find(std::string(TrimmedText(*element))); found != slots.end())
            voice = found->second;
    }
    const bool below = direction.GetAttribute("placement") == "below";
    for (const CQxXmlElement* type = direction.GetFirstChild(); type; type = type->GetNextSibling()) {
        if (type->GetName() != "direction-type")
            continue;
        for (const CQxXmlElement* child = type->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetName() == "wedge")
                ReadWedge(*child, measure, voice, below);
            else if (child->GetName() == "dynamics")
                ReadDynamics(*child, measure, ColumnAt(m_position).signX, below);
            else if (child->GetName() == "pedal")
                ReadPedal(*child, measure);
        }
    }
}

void CMusicXmlReader::ReadWedge(const CQxXmlElement& wedge, CMeasure& measure, int voice, bool below)
{
    const std::string type = wedge.GetAttribute("type");
    const long long number = ReadInteger(wedge.GetAttribute("number"), 1);
    if (number < 1 || number > std::ssize(m_openWedges))
        return;
    TOpenWedge& slot = m_openWedges[number - 1];
    const int x = ColumnAt(m_position).signX;
    if (type == "crescendo" || type == "diminuendo") {
        slot = {type == "crescendo" ? DynamicsChange::Crescendo : DynamicsChange::Decrescendo, &measure, x, voice,
                below};
        return;
    }
    if (type != "stop" || !slot.measure)
        return;
    // Both ends stand on the staff where the hairpin began.
    CMeasure& end = *slot.measure->GetStaff()->GetMeasure(m_barIndex);
    const bool sameMeasure = &end == slot.measure;
    const int endX = sameMeasure ? std::max(x, slot.x + 1) : x;
    CHairpinChunkData* hairpin = CHairpinChunkData::Create(*m_transaction, *slot.measure, slot.x, end,
                                                           std::min(endX, kMeasureSpan - 1), slot.change, slot.voice);
    if (hairpin && slot.below)
        hairpin->ChangeBasePitch(*m_transaction, kHairpinBelowY);
    slot = {};
}

void CMusicXmlReader::ReadDynamics(const CQxXmlElement& dynamics, CMeasure& measure, int x, bool below)
{
    for (const CQxXmlElement* child = dynamics.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::optional<DynamicsKind> kind = musicxml::FindDynamics(child->GetName());
        CDynaSymbolChunk* mark = kind ? CDynaSymbolChunk::Create(*m_transaction, measure, *kind, x) : nullptr;
        if (mark && below)
            mark->ChangePitch(*m_transaction, kDynamicsBelowY);
    }
}

void CMusicXmlReader::ReadPedal(const CQxXmlElement& pedal, CMeasure& measure)
{
    const std::string type = pedal.GetAttribute("type");
    if (type.empty())
        return;
    const int x = ColumnAt(m_position).signX;
    if (type == "change")
        CPedalChunk::Create(*m_transaction, measure, PedalKind::Release, x);
    CPedalChunk::Create(*m_transaction, measure, type == "stop" ? PedalKind::Release : PedalKind::Press, x);
}

// A repeat sign is taken whatever bar style the file pairs it with.
void CMusicXmlReader::ReadBarline(const CQxXmlElement& barline)
{
    std::string location = "right";
    barline.GetAttribute("location", location);
    if (location != "right" && location != "left")
        return;
    const bool atLeft = location == "left";
    CBarlineChunk& sign = atLeft ? *m_bar->GetStartBarline() : *m_bar->GetEndBarline();

    if (const CQxXmlElement* ending = barline.FindChild("ending"))
        ReadEnding(*ending, atLeft);

    const CQxXmlElement* style = barline.FindChild("bar-style");
    const std::string_view styleName = style ? TrimmedText(*style) : std::string_view();
    if (!atLeft && sign.GetType() == BarlineType::Single) {
        if (styleName == "light-light" || styleName == "heavy-heavy")
            sign.ChangeType(*m_transaction, BarlineType::Double);
        else if (styleName == "light-heavy")
            sign.ChangeType(*m_transaction, BarlineType::Ending);
    }

    const CQxXmlElement* repeat = barline.FindChild("repeat");
    if (!repeat)
        return;
    const std::string direction = repeat->GetAttribute("direction");
    if (direction == "forward" && atLeft) {
        sign.ChangeType(*m_transaction, WithLeftRepeat(sign.GetType()));
        m_sectionStart = &sign;
    } else if (direction == "backward" && !atLeft) {
        sign.ChangeType(*m_transaction,
                        IsLeftRepeat(sign.GetType()) ? BarlineType::DoubleRepeat : BarlineType::RightRepeat);
        // The count belongs to the section, whose start is where playback reads it.
        const long long times = ReadInteger(repeat->GetAttribute("times"), CBarlineChunk::kDefaultRepeatCount);
        const int count = static_cast<int>(std::clamp<long long>(times, 1, CBarlineChunk::kMaxRepeatCount));
        CBarlineChunk& start =
            m_sectionStart ? *m_sectionStart : *m_part->GetSystemManager().GetFirstSystem()->GetStartBarline();
        for (CBarlineChunk* end : {&sign, &start})
            end->SetParam(*m_transaction, BarlineParam::RepeatCount, count);
        m_sectionStart = nullptr;
    }
}

// An ending begins at the left barline of its first bar and closes at the right barline of its last.
void CMusicXmlReader::ReadEnding(const CQxXmlElement& ending, bool atLeft)
{
    const std::string type = ending.GetAttribute("type");
    if (atLeft && type == "start") {
        if (const std::uint32_t mask = ReadEndingNumbers(ending.GetAttribute("number")))
            m_bar->GetStartBarline()->SetAltRepeatNum(*m_transaction, mask);
    } else if (!atLeft && (type == "stop" || type == "discontinue")) {
        m_bar->GetEndBarline()->SetAltRepeatEnd(*m_transaction, true);
    }
}

} // namespace notavio
