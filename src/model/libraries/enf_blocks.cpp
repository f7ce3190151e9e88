// How a score file holds the instrument templates, the drum-track plan and a staff's drum map.

#include "model/libraries/drum_pattern_plan.h"
#include "model/libraries/drum_staff_map.h"
#include "model/libraries/instrument_templates.h"
#include "model/libraries/library_files.h"
#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {
namespace {

constexpr int kFirstVersionWithoutTemplatePadding = 276;
constexpr int kFirstVersionWithDrumPlan = 296;
constexpr std::size_t kTemplatePaddingSize = 4;
constexpr int kDrumTemplateBit = 0x8000;
constexpr int kMinPlanEntrySize = 10;
constexpr int kHighestKey = 127;

} // namespace

void CInstrumentTemplates::Read(CENFReadStream& stream)
{
    const int count = stream.InRange(stream.ReadI16(), 0, kMaxCount, "number of instruments");
    SetInstrumentNameSet(static_cast<NameSet>(stream.ReadI16()));
    m_templates.clear();
    for (int i = 0; i < count; ++i) {
        TInstrumentTemplate entry;
        entry.isDrum = (stream.ReadU16() & kDrumTemplateBit) != 0;
        entry.name = stream.ReadString();
        entry.abbreviation = stream.ReadString();
        entry.program = stream.ReadI16();
        if (stream.GetVersion() < kFirstVersionWithoutTemplatePadding)
            stream.Skip(kTemplatePaddingSize);
        entry.transposition = stream.ReadI16();
        entry.color = SwapRedAndBlue(stream.ReadU32());
        AddTemplate(std::move(entry));
    }
}

void CInstrumentTemplates::Write(CENFWriteStream& stream) const
{
    stream.WriteI16(GetCount());
    stream.WriteEnum(m_instrumentNames, 2);
    for (int i = 0; i < GetCount(); ++i) {
        const TInstrumentTemplate& entry = At(i);
        stream.WriteU16(i | (entry.isDrum ? kDrumTemplateBit : 0));
        stream.WriteString(entry.name);
        stream.WriteString(entry.abbreviation);
        stream.WriteI16(entry.program);
        stream.WriteI16(entry.transposition);
        stream.WriteU32(SwapRedAndBlue(entry.color));
    }
}

void CDrumPatternPlan::Read(CENFReadStream& stream)
{
    DeleteAll();
    if (stream.GetVersion() < kFirstVersionWithDrumPlan) {
        // One style, from the second measure on.
        if (const std::string name = stream.ReadString(); !name.empty())
            AddOpenEnded(name, 1);
        return;
    }
    for (int count = stream.ReadCount(kMinPlanEntrySize); count > 0; --count) {
        const int firstMeasure = stream.InRange(stream.ReadI32(), 0, CDrumData::kToTheEnd, "drum-track range");
        const int lastMeasure = stream.ReadI32();
        m_entries.emplace_back(stream.ReadString(), firstMeasure, lastMeasure);
    }
    SortEntries();
    Normalize(true);
    LoadStyles();
}

void CDrumPatternPlan::Write(CENFWriteStream& stream) const
{
    stream.WriteCount(m_entries.size());
    for (const CDrumData& entry : m_entries) {
        stream.WriteI32(entry.GetFirstMeasure());
        stream.WriteI32(entry.GetLastMeasure());
        stream.WriteString(entry.GetName());
    }
}

void CDrumStaffMap::Read(CENFReadStream& stream)
{
    for (TRecord& record : m_records) {
        for (std::uint8_t& key : record)
            key = static_cast<std::uint8_t>(stream.InRange(stream.ReadU8(), 0, kHighestKey, "drum key"));
    }
}

void CDrumStaffMap::Write(CENFWriteStream& stream) const
{
    for (const TRecord& record : m_records) {
        for (const std::uint8_t key : record)
            stream.WriteU8(key);
    }
}

} // namespace notavio
