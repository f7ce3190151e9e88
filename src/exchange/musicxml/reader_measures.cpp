// One measure of one part: where its moments stand across, the cursor that backup and forward move, and what is done
// once all its elements are read (tuplets, the hidden rests that keep every voice in time, and the accidentals).

#include "exchange/musicxml/musicxml_reader.h"

#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"

#include <cmath>
#include <set>

namespace notavio {

namespace {

// The x that the moments of a measure are spread over; the rest of the span keeps room at the end.
constexpr int kSpreadWidth = 32000;
// Room after each moment for the hidden rests that may have to fill a gap from there.
constexpr int kFillerRoom = 4;
constexpr int kLastX = kMeasureSpan - 1;
// In quarters; a longer duration is taken as a damaged number.
constexpr long long kLongestNote = 1024;

CXmlTime DurationIn(const CQxXmlElement& element, long long divisions)
{
    const CQxXmlElement* duration = element.FindChild("duration");
    if (!duration)
        return {};
    const long long value = std::clamp(ReadInteger(duration->GetText()), 0LL, divisions * kLongestNote);
    return {value, divisions};
}

long long ReadDivisionsOf(const CQxXmlElement& attributes, long long divisions)
{
    if (const CQxXmlElement* element = attributes.FindChild("divisions")) {
        const long long value = ReadInteger(element->GetText());
        if (value >= 1)
            return std::min(value, CMusicXmlReader::kMaxDivisions);
    }
    return divisions;
}

std::optional<TXmlNoteValue> LongestValueWithin(const CXmlTime& length)
{
    std::optional<TXmlNoteValue> best;
    for (const TXmlNoteValue& value : ListWrittenValues()) {
        if (value.GetLength() <= length && (!best || value.GetLength() > best->GetLength()))
            best = value;
    }
    return best;
}

// The tuplet under which plain values add up to a length, such as 3:2 for a third of a quarter; none where plain
// values do so without one.
std::optional<TTupletRatio> FindRatioToFill(const CXmlTime& length)
{
    constexpr long long kLargestTuplet = 15;
    long long odd = length.GetDenominator();
    while (odd % 2 == 0)
        odd /= 2;
    if (odd == 1 || odd > kLargestTuplet)
        return std::nullopt;
    int normal = 1;
    while (normal * 2 < odd)
        normal *= 2;
    return TTupletRatio{static_cast<int>(odd), normal};
}

bool IsTuplet(const TTupletRatio& ratio)
{
    return ratio.actual > 0 && ratio.normal > 0 && ratio.actual != ratio.normal;
}

} // namespace

CXmlTime CMusicXmlReader::ReadDuration(const CQxXmlElement& element) const
{
    return DurationIn(element, m_divisions);
}

void CMusicXmlReader::ReadMeasure(const CQxXmlElement& measure, int barIndex)
{
    m_bar = GetBar(barIndex);
    m_barIndex = barIndex;
    m_position = {};
    m_lastOnset = {};
    m_previousStem = nullptr;
    m_placed.clear();
    m_pitches.clear();
    m_gracesPlaced.clear();
    PlanColumns(measure);
    ApplyLineCounts();

    static constexpr TChildRule kChildren[] = {
        {"attributes", &CMusicXmlReader::ReadAttributes}, {"note", &CMusicXmlReader::ReadNote},
        {"backup", &CMusicXmlReader::ReadBackup},         {"forward", &CMusicXmlReader::ReadForward},
        {"direction", &CMusicXmlReader::ReadDirection},   {"barline", &CMusicXmlReader::ReadBarline},
    };
    ReadChildren(measure, kChildren);
    FinishMeasure();
}

// Every moment at which something starts or ends gets a column: first a place for signs, then one for each grace
// note that leads to it, then the one for its notes and rests. Columns keep the order of time, and are spread in
// proportion to it as far as room allows.
void CMusicXmlReader::PlanColumns(const CQxXmlElement& measure)
{
    long long divisions = m_divisions;
    CXmlTime nominal = GetNominalLength();
    std::set<CXmlTime> onsets{CXmlTime{}};
    std::map<CXmlTime, int> graces;
    CXmlTime now, last, end;
    for (const CQxXmlElement* child = measure.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string& name = child->GetName();
        if (name == "attributes") {
            divisions = ReadDivisionsOf(*child, divisions);
            const CQxXmlElement* time = child->FindChild("time");
            if (const auto values = time ? ReadTimeValues(*time) : std::nullopt; values && now == CXmlTime{})
                nominal = {4LL * values->first, values->second};
        } else if (name == "note") {
            const bool isChord = child->FindChild("chord") != nullptr;
            const CXmlTime onset = isChord ? last : now;
            onsets.insert(onset);
            if (child->FindChild("grace")) {
                if (!isChord)
                    ++graces[onset];
                continue;
            }
            const CXmlTime finish = onset + DurationIn(*child, divisions);
            onsets.insert(finish);
            end = std::max(end, finish);
            if (!isChord) {
                last = onset;
                now = finish;
            }
        } else if (name == "backup") {
            now = std::max(now - DurationIn(*child, divisions), CXmlTime{});
            onsets.insert(now);
        } else if (name == "forward") {
            now += DurationIn(*child, divisions);
            onsets.insert(now);
            end = std::max(end, now);
        }
    }

    const CXmlTime spread = std::max({nominal, end, CXmlTime(1, 1)});
    m_columns.clear();
    int next = 1;
    for (const CXmlTime& onset : onsets) {
        TColumn column{onset, graces.contains(onset) ? graces[onset] : 0};
        const double share = std::min(onset.ToQuarters() / spread.ToQuarters(), 1.0);
        column.signX = std::min(std::max(static_cast<int>(share * kSpreadWidth) + 1, next), kLastX);
        column.mainX = std::min(column.signX + column.graceCount + 1, kLastX);
        next = column.mainX + 1 + kFillerRoom;
        m_columns.push_back(column);
    }
    for (std::size_t index = 0; index < m_columns.size(); ++index)
        m_columns[index].roomEnd = index + 1 < m_columns.size() ? m_columns[index + 1].signX : kMeasureSpan;
    m_measureEnd = end;
    m_barContentEnds[m_barIndex] = std::max(m_barContentEnds[m_barIndex], end);
}

const CMusicXmlReader::TColumn& CMusicXmlReader::ColumnAt(const CXmlTime& time) const
{
    const auto after = std::ranges::upper_bound(m_columns, time, {}, &TColumn::onset);
    return after == m_columns.begin() ? m_columns.front() : *(after - 1);
}

void CMusicXmlReader::ReadBackup(const CQxXmlElement& element)
{
    m_position = std::max(m_position - ReadDuration(element), CXmlTime{});
}

// The gap that a forward leaves in a voice is filled with hidden rests once the measure is complete.
void CMusicXmlReader::ReadForward(const CQxXmlElement& element)
{
    m_position += ReadDuration(element);
}

// Every voice is filled up to the end of the measure's longest, a forward included.
void CMusicXmlReader::FinishMeasure()
{
    CXmlTime end = m_measureEnd;
    for (const auto& [key, placed] : m_placed) {
        for (const TPlaced& entry : placed)
            end = std::max(end, entry.end);
    }
    for (auto& [key, placed] : m_placed) {
        std::ranges::stable_sort(placed, {}, &TPlaced::onset);
        BuildTuplets(key.first, key.second, placed);
        FillGaps(key.first, key.second, placed, end);
    }
    SpellPitches();
    for (std::size_t staff = 0; staff < m_record->staves.size(); ++staff) {
        if (CStaff* owner = m_record->staves[staff]; owner && !m_record->visible[staff])
            owner->GetMeasure(m_barIndex)->Show(*m_transaction, false);
    }
    UpdateBarLength();
}

// Notes under one time modification form a tuplet until the file closes it, the ratio changes, a gap comes, or they
// fill it: three eighths of a triplet, or five sixteenths of a quintuplet.
void CMusicXmlReader::BuildTuplets(int staff, int slot, std::vector<TPlaced>& placed)
{
    CMeasure& measure = *m_record->staves[staff]->GetMeasure(m_barIndex);
    std::optional<std::size_t> first;
    TTupletRatio ratio;
    double written = 0;
    double shortest = 0;
    const auto close = [&](std::size_t last) {
        const int startX = placed[*first].member->GetEventPosition() - 1;
        const int endX = std::min(placed[last].member->GetEventPosition() + 1, kLastX);
        CTupletChunkData::Create(*m_transaction, measure, std::max(startX, 0), measure, endX,
                                 CTupletChunkData::MakeLabel(ratio), slot);
        first.reset();
    };
    for (std::size_t index = 0; index < placed.size(); ++index) {
        const TPlaced& entry = placed[index];
        const bool inTuplet = IsTuplet(entry.ratio) && !entry.isMeasureRest;
        // A gap, which hidden rests will fill, ends a tuplet as well.
        if (first && (!inTuplet || entry.ratio != ratio || entry.tupletStart || entry.onset != placed[index - 1].end))
            close(index - 1);
        if (!inTuplet)
            continue;
        if (!first) {
            first = index;
            ratio = entry.ratio;
            written = 0;
            shortest = HUGE_VAL;
        }
        const CDurationChunk& member = *entry.member;
        written += TicksOf(member.GetValue(), member.GetDots());
        shortest = std::min(shortest, double(TicksOf(member.GetValue())));
        const double group = shortest * ratio.actual;
        const double filled = std::fmod(written, group);
        if (entry.tupletStop || filled < 0.5 || group - filled < 0.5)
            close(index);
    }
    if (first)
        close(placed.size() - 1);
}

void CMusicXmlReader::FillGaps(int staff, int slot, std::vector<TPlaced>& placed, const CXmlTime& end)
{
    CMeasure& measure = *m_record->staves[staff]->GetMeasure(m_barIndex);
    CXmlTime reached;
    for (const TPlaced& entry : placed) {
        if (entry.isMeasureRest) {
            reached = std::max(reached, end);
            continue;
        }
        if (entry.onset > reached)
            FillGap(measure, slot, reached, entry.onset);
        reached = std::max(reached, entry.end);
    }
    if (reached < end)
        FillGap(measure, slot, reached, end);
}

// Each rest stays within its column's stretch of time, so that the order of x remains that of time. A stretch that
// plain values cannot fill, such as what is left of a triplet, is filled under a hidden tuplet.
void CMusicXmlReader::FillGap(CMeasure& measure, int slot, CXmlTime from, const CXmlTime& to)
{
    while (from < to) {
        const auto next = std::ranges::upper_bound(m_columns, from, {}, &TColumn::onset);
        const CXmlTime stretchEnd = next == m_columns.end() ? to : std::min(to, next->onset);
        const TColumn& column = ColumnAt(from);
        const std::optional<TTupletRatio> ratio = FindRatioToFill(stretchEnd - from);
        CXmlTime left = stretchEnd - from;
        if (ratio)
            left = left * CXmlTime(ratio->actual, ratio->normal);
        // With a tuplet, its end marker needs a place of its own after the last rest.
        const int lastX = column.roomEnd - (ratio ? 2 : 1);
        int x = column.mainX;
        for (; left > CXmlTime{}; ++x) {
            const std::optional<TXmlNoteValue> piece = LongestValueWithin(left);
            if (!piece || x > lastX || !PutHiddenRest(measure, slot, x, *piece))
                return;
            left = left - piece->GetLength();
        }
        if (ratio) {
            CTupletChunkData* tuplet = CTupletChunkData::Create(*m_transaction, measure, column.mainX - 1, measure, x,
                                                                CTupletChunkData::MakeLabel(*ratio), slot);
            if (tuplet)
                tuplet->SetHidden(true);
        }
        from = stretchEnd;
    }
}

bool CMusicXmlReader::PutHiddenRest(CMeasure& measure, int slot, int x, const TXmlNoteValue& value)
{
    CVerticalEventChunk* event = measure.FindVerticalEvent(x);
    if (!event)
        event = CVerticalEventChunk::Create(*m_transaction, measure, x);
    if (!event || !event->IsVoiceFree(slot))
        return false;
    CRestChunk* rest = CRestChunk::Create(*m_transaction, *event, slot, value.value, value.dots);
    if (!rest)
        return false;
    rest->SetHidden(true);
    rest->SetPermanentVoice(slot);
    return true;
}

// In the order of the measure, so that each note hears the accidentals before it.
void CMusicXmlReader::SpellPitches()
{
    std::ranges::stable_sort(m_pitches, {}, [](const TPendingPitch& pending) {
        return std::pair(pending.note->GetMeasure()->GetStaff(), pending.note->GetVerticalEvent()->GetPosition());
    });
    for (const TPendingPitch& pending : m_pitches) {
        CNoteChunk& note = *pending.note;
        if (note.GetWrittenPitch() != pending.pitch)
            note.SetWrittenPitch(*m_transaction, pending.pitch);
        if (pending.shown && note.GetAccidental().sign == Accidental::None && !note.GetPrevTiedNote() &&
            AlterationOf(pending.shown->sign) == pending.pitch.alteration)
            note.ChangeAccidental(*m_transaction, *pending.shown);
    }
}

// A bar whose notes do not fill its time signature, or overfill it, lasts as long as they do.
void CMusicXmlReader::UpdateBarLength()
{
    const CXmlTime nominal = GetNominalLength();
    m_barNominalLengths[m_barIndex] = nominal;
    const CXmlTime content = m_barContentEnds[m_barIndex];
    const bool asWritten = content > CXmlTime{} && content != nominal;
    m_bar->ChangeParam(*m_transaction, BarParam::Playback, asWritten ? 0 : 1);
}

} // namespace notavio
