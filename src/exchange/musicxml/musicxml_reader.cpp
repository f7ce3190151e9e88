// The walk over the document: the part list, the parts and the finishing touches.

#include "exchange/musicxml/musicxml_reader.h"

#include "base/progress.h"
#include "base/settings/setting_table.h"
#include "base/settings/settings.h"
#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/new_score.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/tuplet_chunk.h"

#include <numeric>

namespace notavio {

namespace {

constexpr int kMidiKeyCount = 128; // MusicXML counts them from 1.

long long Reduce(long long& numerator, long long& denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const long long common = std::gcd(numerator, denominator);
    if (common > 1) {
        numerator /= common;
        denominator /= common;
    }
    return common;
}

// Keeps fractions within 64 bits: what cannot be held exactly is rounded to a fine grid.
CXmlTime Normalised(__int128 numerator, __int128 denominator)
{
    constexpr __int128 kLimit = __int128{1} << 60;
    while (numerator > kLimit || numerator < -kLimit || denominator > kLimit) {
        numerator /= 2;
        denominator /= 2;
    }
    return {static_cast<long long>(numerator), std::max(static_cast<long long>(denominator), 1LL)};
}

} // namespace

CXmlTime::CXmlTime(long long numerator, long long denominator)
    : m_numerator(numerator), m_denominator(denominator == 0 ? 1 : denominator)
{
    Reduce(m_numerator, m_denominator);
}

CXmlTime CXmlTime::operator+(const CXmlTime& other) const
{
    const long long common = std::lcm(m_denominator, other.m_denominator);
    const __int128 numerator = static_cast<__int128>(m_numerator) * (common / m_denominator) +
                               static_cast<__int128>(other.m_numerator) * (common / other.m_denominator);
    return Normalised(numerator, common);
}

CXmlTime CXmlTime::operator-(const CXmlTime& other) const
{
    return *this + CXmlTime(-other.m_numerator, other.m_denominator);
}

CXmlTime CXmlTime::operator*(const CXmlTime& other) const
{
    return Normalised(static_cast<__int128>(m_numerator) * other.m_numerator,
                      static_cast<__int128>(m_denominator) * other.m_denominator);
}

CMusicXmlReader::CMusicXmlReader(CScore& score, IProgress& progress) : m_score(score), m_progress(progress) {}

CMusicXmlReader::~CMusicXmlReader() = default;

CStatus CMusicXmlReader::Read(CUndoTransaction& transaction, const std::filesystem::path& path)
{
    CProgressRange range(m_progress, 2);
    CQxXmlDocument document;
    if (CStatus loaded = document.Load(path); !loaded)
        return loaded;
    if (!range.Step())
        return TError::Cancelled();
    return ReadDocument(transaction, document);
}

CStatus CMusicXmlReader::ReadDocument(CUndoTransaction& transaction, const CQxXmlDocument& document)
{
    m_transaction = &transaction;
    const CQxXmlElement* root = document.GetRoot();
    if (root->GetName() == "score-timewise")
        return TError{"only partwise MusicXML files can be read, and this one is timewise."};
    if (root->GetName() != "score-partwise")
        return TError{"it is not a MusicXML score."};

    const CUndoGroup group(transaction, "Import MusicXML");
    CreateScorePart();
    const CStatus read = ReadRoot(*root);
    if (!read)
        return read;
    Finish();
    return {};
}

void CMusicXmlReader::ReadChildren(const CQxXmlElement& parent, std::span<const TChildRule> rules)
{
    for (const CQxXmlElement* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
        const auto rule = std::ranges::find(rules, child->GetName(), &TChildRule::name);
        if (rule != rules.end())
            (this->*rule->read)(*child);
    }
}

void CMusicXmlReader::CreateScorePart()
{
    TNewPart settings;
    settings.staves = {{.clef = ClefKind::Treble}};
    settings.systemCount = 1;
    settings.barsPerSystem = 1;
    settings.insertClefs = false;
    settings.pageTemplates.UseStandardLayouts(
        static_cast<PaperKind>(AppSettings().Get(setting::kDefaultPaper)),
        static_cast<Orientation>(AppSettings().Get(setting::kDefaultOrientation)));
    m_part = InsertNewPart(*m_transaction, m_score.GetPartCount(), settings);
    CSystem& first = *m_part->GetSystemManager().GetFirstSystem();
    first.GetEndBarline()->ChangeType(*m_transaction, BarlineType::Single);
    m_firstStaffUnclaimed = true;
}

CSystem* CMusicXmlReader::GetBar(int index)
{
    CSystemManager& grid = m_part->GetSystemManager();
    while (grid.GetSystemCount() <= index)
        grid.InsertSystem(*m_transaction, grid.GetSystemCount());
    if (std::ssize(m_barContentEnds) <= index) {
        m_barContentEnds.resize(index + 1);
        m_barNominalLengths.resize(index + 1);
    }
    return grid.GetSystem(index);
}

CStaff* CMusicXmlReader::EnsureStaff(CMusicXmlPartRecord& record, int index)
{
    index = std::clamp(index, 0, kMaxStavesPerPart - 1);
    if (index < std::ssize(record.staves) && record.staves[index])
        return record.staves[index];
    CStaff* before = index > 0 ? EnsureStaff(record, index - 1) : nullptr;
    if (index < std::ssize(record.staves) && record.staves[index])
        return record.staves[index];

    CSystemManager& grid = m_part->GetSystemManager();
    CStaff* staff = nullptr;
    if (m_firstStaffUnclaimed) {
        staff = grid.GetStaff(0);
        m_firstStaffUnclaimed = false;
    } else if (grid.CanAddStaff()) {
        const int at = before ? grid.IndexOfStaff(before) + 1 : grid.GetStaffCount();
        staff = grid.InsertStaff(*m_transaction, at);
    }
    // A full part shares a staff rather than lose the music.
    if (!staff)
        staff = before ? before : grid.GetStaff(0);
    record.staves.resize(std::max<std::size_t>(record.staves.size(), index + 1));
    record.voiceSlots.resize(record.staves.size());
    record.lineCounts.resize(record.staves.size());
    record.visible.resize(record.staves.size(), true);
    record.staves[index] = staff;
    return staff;
}

CStaff* CMusicXmlReader::GetStaff(int index)
{
    return EnsureStaff(*m_record, index);
}

CMusicXmlPartRecord* CMusicXmlReader::FindPartRecord(const std::string& id)
{
    for (const auto& record : m_records) {
        if (record->id == id)
            return record.get();
    }
    return nullptr;
}

CStatus CMusicXmlReader::ReadRoot(const CQxXmlElement& root)
{
    if (root.GetChildCount() == 0)
        return TError{"the MusicXML score holds no music."};
    CProgressRange range(m_progress, root.GetChildCount());
    bool hasParts = false;
    for (const CQxXmlElement* child = root.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "part-list")
            ReadPartList(*child);
        else if (child->GetName() == "part") {
            if (CStatus read = ReadPart(*child); !read)
                return read;
            hasParts = hasParts || m_record;
        }
        if (!range.Step())
            return TError::Cancelled();
    }
    if (!hasParts)
        return TError{"the MusicXML score has no part that its part list names."};
    return {};
}

void CMusicXmlReader::ReadPartList(const CQxXmlElement& list)
{
    static constexpr TChildRule kChildren[] = {{"score-part", &CMusicXmlReader::ReadScorePart}};
    ReadChildren(list, kChildren);
}

void CMusicXmlReader::ReadScorePart(const CQxXmlElement& element)
{
    auto record = std::make_unique<CMusicXmlPartRecord>();
    record->id = element.GetAttribute("id");
    for (const CQxXmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "part-name")
            record->name = TrimmedText(*child);
        else if (child->GetName() == "part-abbreviation")
            record->abbreviation = TrimmedText(*child);
        else if (child->GetName() == "midi-instrument") {
            const std::string id = child->GetAttribute("id");
            if (const CQxXmlElement* unpitched = child->FindChild("midi-unpitched"); unpitched && !id.empty())
                record->instrumentKeys[id] =
                    static_cast<int>(std::clamp<long long>(ReadInteger(unpitched->GetText()), 1, kMidiKeyCount));
        }
    }
    EnsureStaff(*record, 0);
    m_records.push_back(std::move(record));
}

CStatus CMusicXmlReader::ReadPart(const CQxXmlElement& part)
{
    m_record = FindPartRecord(part.GetAttribute("id"));
    if (!m_record)
        return {};
    m_pendingTies.clear();
    m_openBeams.clear();
    m_beamStaves.clear();

    CProgressRange range(m_progress, std::max(part.GetChildCount(), 1));
    int barIndex = 0;
    for (const CQxXmlElement* child = part.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "measure" && barIndex < kMaxBars)
            ReadMeasure(*child, barIndex++);
        if (!range.Step())
            return TError::Cancelled();
    }
    return {};
}

void CMusicXmlReader::Finish()
{
    constexpr int kFinishingSteps = 3;
    CProgressRange range(m_progress, kFinishingSteps);
    CSystemManager& grid = m_part->GetSystemManager();
    for (const auto& record : m_records) {
        std::vector<CStaff*> staves;
        for (CStaff* staff : record->staves) {
            if (staff && std::ranges::find(staves, staff) == staves.end())
                staves.push_back(staff);
        }
        for (std::size_t index = 0; index < staves.size(); ++index) {
            using namespace bracketing;
            if (staves.size() > 1) {
                const int place = (index == 0 ? kFirst : 0) | (index + 1 == staves.size() ? kLast : 0);
                staves[index]->ChangeBracketing(*m_transaction,
                                                (kMember | place) << kBarlineShift | (kMember | place) << kBraceShift);
            }
            // Without an abbreviation of its own a staff would show that of its instrument template.
            const std::string& abbreviation = record->abbreviation.empty() ? record->name : record->abbreviation;
            staves[index]->ChangeNameAndAbbreviation(*m_transaction, record->name, abbreviation);
        }
    }

    // A staff that the file gives no clef reads as treble.
    for (const auto& staff : grid.GetStaves()) {
        CMeasure& first = *staff->GetMeasure(0);
        if (!first.FindStartClef())
            CClefChunk::Create(*m_transaction, first, 0, ClefKind::Treble);
    }
    range.Step();

    grid.RebuildLayouts(*m_transaction);
    // Tuplets go where their stems point, clear of the notes.
    std::vector<CTupletChunkData*> tuplets;
    for (const auto& staff : grid.GetStaves()) {
        for (const auto& spanner : staff->GetSpanners()) {
            if (auto* tuplet = dynamic_cast<CTupletChunkData*>(spanner.get()))
                tuplets.push_back(tuplet);
        }
    }
    for (CTupletChunkData* tuplet : tuplets)
        tuplet->PlaceOnStemSide(*m_transaction);
    LowerMarksUnderNotes();
    StartHairpinsAfterMarks();
    range.Step();
    m_score.Reformat(m_part);
    range.Step();
}

// A dynamics mark below the staff goes down as far as the notes that it stands under reach.
void CMusicXmlReader::LowerMarksUnderNotes()
{
    constexpr int kGlyphHeight = 5 * kFinePerStep; // From the mark's place to the top of its letters, with a gap.
    for (const auto& staff : m_part->GetSystemManager().GetStaves()) {
        for (const auto& measure : staff->GetMeasures()) {
            for (CDynaSymbolChunk* mark : measure->ListChunks<CDynaSymbolChunk>(tag::kDynamics)) {
                const int y = WithoutStaffFine(mark->GetY());
                const CVerticalEventChunk* event = measure->FindNearestVerticalEvent(mark->GetPosition(), Side::Right);
                if (y >= WithoutStaffFine(FineOfStep(0)) || !event || !event->HasVoices())
                    continue;
                const int clear = WithoutStaffFine(event->GetBottom()) - kGlyphHeight;
                if (clear < y)
                    mark->ChangePitch(*m_transaction, (mark->GetY() & kFineSelectorMask) | clear);
            }
        }
    }
}

// A hairpin that begins where a dynamics mark stands begins after it instead, level with its letters.
void CMusicXmlReader::StartHairpinsAfterMarks()
{
    for (const auto& staff : m_part->GetSystemManager().GetStaves()) {
        std::vector<CHairpinChunkData*> hairpins;
        for (const auto& spanner : staff->GetSpanners()) {
            if (auto* hairpin = dynamic_cast<CHairpinChunkData*>(spanner.get()))
                hairpins.push_back(hairpin);
        }
        for (CHairpinChunkData* hairpin : hairpins) {
            CLongChunkEnd* start = hairpin->GetStartMarker();
            CMeasure* measure = start ? start->GetMeasure() : nullptr;
            if (!measure)
                continue;
            for (const CDynaSymbolChunk* mark : measure->ListChunks<CDynaSymbolChunk>(tag::kDynamics)) {
                // Both stand before the same notes.
                if (measure->FindNearestVerticalEvent(mark->GetPosition(), Side::Right) !=
                    measure->FindNearestVerticalEvent(start->GetPosition(), Side::Right))
                    continue;
                const int room = (mark->GetWidth() + 1) * measure->GetLineDistance();
                const CLongChunkEnd* end = hairpin->GetEndMarker();
                const int limit = end && end->GetMeasure() == measure ? end->GetPosition() - 1 : kMeasureSpan - 1;
                const int x = mark->GetPosition() + Scale(room, kMeasureSpan, measure->GetNoteAreaWidth());
                start->SetPositionUndoable(*m_transaction, std::min(std::max(x, start->GetPosition()), limit));
                hairpin->ChangeBasePitch(*m_transaction, mark->GetY() - kFinePerStep);
                break;
            }
        }
    }
}

} // namespace notavio
