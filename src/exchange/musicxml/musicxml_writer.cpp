#include "exchange/musicxml/musicxml_writer.h"

#include "base/progress.h"
#include "base/text.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

#include <ctime>

namespace notavio {

namespace {

constexpr std::string_view kDocType = R"(score-partwise PUBLIC "-//Recordare//DTD MusicXML 1.1 Partwise//EN" )"
                                      R"("http://www.musicxml.org/dtds/partwise.dtd")";
constexpr int kDrumChannel = 10;

std::string FormatToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    localtime_r(&now, &date);
    return Format("%04i-%02i-%02i", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

void CollectUsedKeys(const CStaff& staff, std::set<int>& keys)
{
    for (const auto& measure : staff.GetMeasures()) {
        for (const CVerticalEventChunk* event : measure->GetVerticalEvents()) {
            for (const CNoteBaseChunk* note : event->GetNotes())
                keys.insert(note->GetKey());
        }
    }
}

} // namespace

int CMusicXmlNumberTable::Allocate(ObjectId id)
{
    const int number = Find(kNoId);
    if (number != 0)
        m_spanners[number - 1] = id;
    return number;
}

int CMusicXmlNumberTable::Find(ObjectId id) const
{
    const auto found = std::ranges::find(m_spanners, id);
    return found == m_spanners.end() ? 0 : static_cast<int>(found - m_spanners.begin()) + 1;
}

int CMusicXmlNumberTable::Release(ObjectId id)
{
    const int number = Find(id);
    if (number != 0)
        m_spanners[number - 1] = kNoId;
    return number;
}

std::filesystem::path CMusicXmlWriter::GetPartFileName(const std::filesystem::path& path, int partIndex)
{
    return path.parent_path() / (path.stem().string() + Format("_part%d", partIndex + 1) + path.extension().string());
}

bool CMusicXmlWriter::Write(IProgress& progress)
{
    m_divisions = GetRequiredDivisions(m_part);
    BuildExportParts();

    m_xml.WriteDeclaration(false);
    m_xml.WriteDocType(kDocType);
    const CXmlScope root(m_xml, "score-partwise", {{"version", "1.1"}});
    WriteHeader();
    WriteDefaults();
    WritePartList();

    CProgressRange range(progress, static_cast<int>(m_exportParts.size()));
    return std::ranges::all_of(
        m_exportParts, [&](const CMusicXmlExportPart& part) { return WritePart(part, progress) && range.Step(); });
}

void CMusicXmlWriter::WriteHeader()
{
    const CScore& score = *m_part.GetScore();
    m_xml.WriteTextElement("movement-title", score.GetTitle());
    const CXmlScope identification(m_xml, "identification");
    m_xml.WriteTextElement("creator", score.GetComposer(), {{"type", "composer"}});
    const CXmlScope encoding(m_xml, "encoding");
    m_xml.WriteTextElement("software", "Notavio");
    m_xml.WriteTextElement("encoding-date", FormatToday());
}

void CMusicXmlWriter::BuildExportParts()
{
    bool startsPart = true;
    for (const auto& staff : m_part.GetSystemManager().GetStaves()) {
        const int brace = staff->GetBracketing() >> bracketing::kBraceShift;
        startsPart = startsPart || !(brace & bracketing::kMember) || (brace & bracketing::kFirst);
        if (staff->IsOssia())
            continue;
        if (startsPart)
            m_exportParts.push_back({Format("P%zu", m_exportParts.size() + 1), {}});
        m_exportParts.back().staves.push_back(staff.get());
        startsPart = false;
    }
}

void CMusicXmlWriter::WritePartList()
{
    const CXmlScope list(m_xml, "part-list");
    for (const CMusicXmlExportPart& part : m_exportParts) {
        const CXmlScope entry(m_xml, "score-part", {{"id", part.id}});
        const std::string name = part.staves.front()->GetName();
        const bool isPianoHand = name == "PianoR" || name == "PianoL";
        m_xml.WriteTextElement("part-name", isPianoHand ? "Piano" : name);
        m_xml.WriteTextElement("part-abbreviation", isPianoHand ? "Pno" : part.staves.front()->GetAbbreviation());
        WriteDrumInstruments(part);
    }
}

void CMusicXmlWriter::WriteDrumInstruments(const CMusicXmlExportPart& part)
{
    std::set<int> keys;
    for (const CStaff* staff : part.staves) {
        if (staff->HasPercussionClef())
            CollectUsedKeys(*staff, keys);
    }
    std::erase_if(keys, [&](int key) { return GetInstrumentId(part, key).empty(); });

    for (const int key : keys) {
        const CXmlScope instrument(m_xml, "score-instrument", {{"id", GetInstrumentId(part, key)}});
        m_xml.WriteTextElement("instrument-name", Format("MIDI%i", key + 1));
    }
    for (const int key : keys) {
        const CXmlScope instrument(m_xml, "midi-instrument", {{"id", GetInstrumentId(part, key)}});
        m_xml.WriteIntElement("midi-channel", kDrumChannel);
        m_xml.WriteIntElement("midi-program", 1);
        m_xml.WriteIntElement("midi-unpitched", key + 1);
    }
}

bool CMusicXmlWriter::WritePart(const CMusicXmlExportPart& part, IProgress& progress)
{
    m_current = &part;
    m_openWords.clear();
    m_numbers.clear();
    m_repeatCount = CBarlineChunk::kDefaultRepeatCount;

    m_xml.WriteSeparatorComment();
    const CXmlScope element(m_xml, "part", {{"id", part.id}});
    const CSystemManager& grid = m_part.GetSystemManager();
    CProgressRange range(progress, grid.GetSystemCount());
    return std::ranges::all_of(grid.GetSystems(), [&](const auto& bar) {
        WriteMeasure(*bar);
        return range.Step();
    });
}

} // namespace notavio
