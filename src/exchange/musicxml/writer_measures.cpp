// The walk through a bar: staff after staff, each from left to right, with the time kept by backup and forward.

#include "exchange/musicxml/musicxml_writer.h"

#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <numeric>

namespace notavio {

namespace {

// Lengths that would need finer divisions than this are rounded.
constexpr long long kMaxDivisions = 1 << 20;

bool IsPickup(const CSystem& bar)
{
    return bar.IsFirst() && bar.GetWrittenLength() < bar.GetLength();
}

int GetExportedLength(const CSystem& bar)
{
    if (bar.GetMultiRestCount() > 1)
        return bar.GetLength();
    const int written = bar.GetWrittenLength();
    return IsPickup(bar) || !bar.GetPlaybackFlag() ? written : std::max(written, bar.GetLength());
}

const CVerticalEventChunk* AsEvent(const CMeasureChunk& symbol)
{
    return symbol.GetTag() == tag::kVerticalEvent ? static_cast<const CVerticalEventChunk*>(&symbol) : nullptr;
}

// Grace notes and marks have no time of their own: each goes with the next column, or else with the end of the notes.
std::vector<int> ListWrittenTimes(const CMeasure& measure, int barLength)
{
    const auto& symbols = measure.GetChunks();
    std::vector<int> times(symbols.size());
    int next = measure.GetWrittenLength();
    const bool hasNotes = next > 0;
    for (std::size_t index = symbols.size(); index-- > 0;) {
        const CVerticalEventChunk* event = AsEvent(*symbols[index]);
        if (!hasNotes)
            next = symbols[index]->GetPosition() < kMeasureSpan / 2 ? 0 : barLength;
        else if (event && !event->IsGrace() && event->HasVoices())
            next = event->GetTimeBeforeCorrection();
        times[index] = symbols[index]->GetPosition() == 0 && !event ? 0 : next;
    }
    return times;
}

} // namespace

int CMusicXmlWriter::GetRequiredDivisions(const CPart& part)
{
    long long divisions = 1;
    const auto require = [&](long long parts) {
        if (const long long common = std::lcm(divisions, parts); common > 0 && common <= kMaxDivisions)
            divisions = common;
    };
    for (const auto& bar : part.GetSystemManager().GetSystems()) {
        require(kQuarterTicks / std::gcd(bar->GetLength(), kQuarterTicks));
        for (const CMeasure* measure : bar->GetMeasures()) {
            for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
                for (const CDurationChunk* member : event->GetMembers())
                    require(member->GetDivisions() * (member->HasTremolo() ? 2LL : 1LL));
            }
        }
    }
    return static_cast<int>(divisions);
}

// A multi-measure rest is written as all the bars it stands for, with its marks in the first.
void CMusicXmlWriter::WriteMeasure(const CSystem& bar)
{
    if (!bar.IsFirst())
        m_xml.WriteSeparatorComment();
    const int count = std::max(bar.GetMultiRestCount(), 1);
    for (int index = 0; index < count; ++index) {
        const bool isFirst = index == 0;
        const CXmlScope measure(m_xml, "measure",
                                {{"number", bar.GetNumber() + index},
                                 {"implicit", count == 1 && IsPickup(bar) ? "yes" : ""},
                                 {"width", isFirst ? std::to_string(bar.GetDisplayWidth() / kUnitsPerTenth) : ""}});
        if (isFirst) {
            WritePrint(bar);
            if (bar.IsFirst())
                WriteFirstAttributes(bar);
            WriteBarAttributes(bar);
            WriteLeftBarline(*bar.GetStartBarline());
        }
        WriteBarContent(bar, isFirst);
        WriteMeasureRepeatStops(bar);
        if (index == count - 1)
            WriteRightBarline(*bar.GetEndBarline());
    }
}

void CMusicXmlWriter::WriteBarContent(const CSystem& bar, bool withSymbols)
{
    m_time = 0;
    m_ends.clear();
    m_barLength = ToDivisions(GetExportedLength(bar));
    for (m_staffIndex = 0; m_staffIndex < m_current->GetStaffCount(); ++m_staffIndex) {
        if (withSymbols)
            WriteStaffSymbols(GetMeasure(bar.GetIndex(), m_staffIndex));
        if (bar.GetMultiRestCount() > 1)
            WriteBarRest();
    }
    MoveTo(ToDivisions(GetExportedLength(bar)));
}

void CMusicXmlWriter::WriteStaffSymbols(const CMeasure& measure)
{
    const CSystem& bar = *measure.GetSystem();
    const std::vector<int> times = ListWrittenTimes(measure, GetExportedLength(bar));
    for (std::size_t index = 0; index < times.size(); ++index) {
        const CMeasureChunk& symbol = *measure.GetChunks()[index];
        const CVerticalEventChunk* event = AsEvent(symbol);
        if (event && event->HasVoices() && bar.GetMultiRestCount() <= 1) {
            MoveTo(ToDivisions(times[index]));
            WriteVerticalEvent(*event);
        } else if (symbol.GetTag() == tag::kClef && (symbol.GetPosition() != 0 || !bar.IsFirst())) {
            MoveTo(ToDivisions(times[index]));
            const CXmlScope attributes(m_xml, "attributes");
            WriteClef(static_cast<const CClefChunk*>(&symbol), m_staffIndex);
        } else if (IsDirection(symbol)) {
            MoveTo(ToDivisions(times[index]));
            WriteDirection(symbol);
        }
    }
}

void CMusicXmlWriter::WriteVerticalEvent(const CVerticalEventChunk& event)
{
    const std::vector<CDurationChunk*> members = event.GetMembers();
    const auto firstChord = std::ranges::find_if(members, &CDurationChunk::HoldsNotes);
    const CDurationChunk* sung = firstChord == members.end() ? members.front() : *firstChord;

    const TTime start = m_time;
    for (const CDurationChunk* member : members) {
        if (!member->IsNotEmpty() || (event.IsGrace() && !member->HoldsNotes()))
            continue;
        MoveTo(member->IsMeasureRest() ? 0 : start);
        if (member->HoldsNotes())
            WriteStemNotes(*member, member == sung);
        else
            WriteRest(*member, member == sung);
        if (!event.IsGrace())
            m_ends.push_back(m_time += GetDuration(*member));
    }
}

// Ticks are rounded and divisions are not, so a time at which something has ended is taken as it was written.
CMusicXmlWriter::TTime CMusicXmlWriter::ToDivisions(int ticks) const
{
    const TTime scaled = TTime{ticks} * m_divisions;
    for (auto end = m_ends.rbegin(); end != m_ends.rend(); ++end) {
        if (std::abs(*end * kQuarterTicks - scaled) < m_divisions)
            return *end;
    }
    return (scaled + kQuarterTicks / 2) / kQuarterTicks;
}

CMusicXmlWriter::TTime CMusicXmlWriter::GetDuration(const CDurationChunk& member) const
{
    if (member.IsMeasureRest())
        return std::max<TTime>(std::min(m_barLength, ToDivisions(member.GetLength(false))), 1);
    return std::max(member.GetDurationInDivisions(m_divisions) / (member.HasTremolo() ? 2 : 1), 1);
}

void CMusicXmlWriter::MoveTo(TTime time)
{
    if (time == m_time)
        return;
    const CXmlScope move(m_xml, time < m_time ? "backup" : "forward");
    m_xml.WriteIntElement("duration", std::abs(time - m_time));
    m_time = time;
}

} // namespace notavio
