// One note element: a rest, or a chord on its stem in one voice of a column, with what hangs on it.

#include "exchange/musicxml/musicxml_reader.h"

#include "exchange/musicxml/musicxml_names.h"
#include "exchange/musicxml/xml_document.h"
#include "model/libraries/drum_staff_map.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/notes/beam_chunk.h"
#include "model/symbols/notes/lyric_syllable.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/rest_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/tabulature_chunks.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"

#include <cmath>

namespace notavio {

namespace {

constexpr int kMaxTupletNumber = 64;
constexpr int kMaxFret = 99;
constexpr int kHighestOctave = 9; // As MusicXML counts, from 0.
constexpr double kMostAlteration = 2;

struct TAccidentalName {
    std::string_view name;
    Accidental sign;
};

constexpr TAccidentalName kAccidentals[] = {
    {"sharp", Accidental::Sharp},
    {"natural-sharp", Accidental::Sharp},
    {"flat", Accidental::Flat},
    {"natural-flat", Accidental::Flat},
    {"natural", Accidental::Natural},
    {"double-sharp", Accidental::DoubleSharp},
    {"sharp-sharp", Accidental::DoubleSharp},
    {"flat-flat", Accidental::DoubleFlat},
};

// The value whose length, under the ratio, is exactly that duration; none when no written value has it.
std::optional<TXmlNoteValue> ExactValue(const CXmlTime& duration, const TTupletRatio& ratio)
{
    const CXmlTime written = duration * CXmlTime(ratio.actual, ratio.normal);
    const auto& values = ListWrittenValues();
    const auto found = std::ranges::find(values, written, &TXmlNoteValue::GetLength);
    return found == values.end() ? std::nullopt : std::optional(*found);
}

CXmlTime LengthOf(const TXmlNoteValue& value, const TTupletRatio& ratio)
{
    return value.GetLength() * CXmlTime(ratio.normal, ratio.actual);
}

int ReadSmall(const CQxXmlElement* element, int fallback, int lowest, int highest)
{
    return element ? static_cast<int>(std::clamp<long long>(ReadInteger(element->GetText(), fallback), lowest, highest))
                   : fallback;
}

} // namespace

const std::vector<TXmlNoteValue>& ListWrittenValues()
{
    static const std::vector<TXmlNoteValue> values = [] {
        constexpr int kMostDots = 3;
        std::vector<TXmlNoteValue> list;
        for (int code = DurationCode(NoteValue::DoubleWhole); code <= DurationCode(NoteValue::HundredTwentyEighth);
             ++code) {
            for (int dots = 0; dots <= kMostDots; ++dots)
                list.push_back({NoteValueOfCode(code), dots});
        }
        return list;
    }();
    return values;
}

TXmlNoteValue CMusicXmlReader::DurationToType(const CXmlTime& duration)
{
    struct TStep {
        double quarters;
        NoteValue value;
        int dots;
    };
    static constexpr TStep kSteps[] = {
        {8, NoteValue::DoubleWhole, 0},
        {6, NoteValue::Whole, 1},
        {4, NoteValue::Whole, 0},
        {3.5, NoteValue::Half, 2},
        {3, NoteValue::Half, 1},
        {2, NoteValue::Half, 0},
        {1.5, NoteValue::Quarter, 1},
        {1, NoteValue::Quarter, 0},
        {0.5, NoteValue::Eighth, 0},
        {0.25, NoteValue::Sixteenth, 0},
        {0.125, NoteValue::ThirtySecond, 0},
        {0.0625, NoteValue::SixtyFourth, 0},
    };
    const double quarters = duration.ToQuarters();
    for (const TStep& step : kSteps) {
        if (quarters >= step.quarters)
            return {step.value, step.dots};
    }
    return {NoteValue::HundredTwentyEighth, 0};
}

CMusicXmlNoteInfo CMusicXmlReader::ReadNoteInfo(const CQxXmlElement& note) const
{
    CMusicXmlNoteInfo info;
    info.hidden = note.GetAttribute("print-object") == "no";
    for (const CQxXmlElement* child = note.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string& name = child->GetName();
        if (name == "chord")
            info.chord = true;
        else if (name == "rest") {
            info.rest = true;
            info.measureRest = child->GetAttribute("measure") == "yes";
        } else if (name == "grace")
            info.grace = true;
        else if (name == "duration") {
            info.duration = ReadDuration(note);
            info.hasDuration = true;
        } else if (name == "voice" && !TrimmedText(*child).empty())
            info.voice = TrimmedText(*child);
        else if (name == "staff")
            info.staff = GetStaffNumber(note, "staff");
        else if (name == "type")
            info.type = musicxml::FindNoteValue(TrimmedText(*child));
        else if (name == "dot")
            info.dots = std::min(info.dots + 1, kMaxDots);
        else if (name == "pitch")
            ReadPitch(*child, info);
        else if (name == "unpitched") {
            info.unpitched = true;
            ReadPitch(*child, info);
        } else if (name == "stem") {
            const std::string_view direction = TrimmedText(*child);
            info.stemDirection = direction == "up" ? 1 : direction == "down" ? -1 : 0;
        } else if (name == "accidental") {
            const std::string_view text = TrimmedText(*child);
            for (const TAccidentalName& accidental : kAccidentals) {
                if (accidental.name == text)
                    info.accidental = accidental.sign;
            }
            info.accidentalInParentheses = child->GetAttribute("parentheses") == "yes";
        } else if (name == "beam") {
            const std::string_view text = TrimmedText(*child);
            if (ReadInteger(child->GetAttribute("number"), 1) == 1)
                info.beam = text;
            else if (text == "forward hook" || text == "backward hook")
                info.hook = text == "forward hook" ? HookSide::Right : HookSide::Left;
        } else if (name == "notations")
            ReadNotations(*child, info);
        else if (name == "time-modification") {
            info.ratio = {ReadSmall(child->FindChild("actual-notes"), 1, 1, kMaxTupletNumber),
                          ReadSmall(child->FindChild("normal-notes"), 1, 1, kMaxTupletNumber)};
        } else if (name == "tie") {
            const std::string type = child->GetAttribute("type");
            info.tieStart = info.tieStart || type == "start";
            info.tieStop = info.tieStop || type == "stop";
        } else if (name == "instrument")
            info.instrument = child->GetAttribute("id");
        else if (name == "lyric")
            ReadLyric(*child, info);
    }
    return info;
}

void CMusicXmlReader::ReadPitch(const CQxXmlElement& pitch, CMusicXmlNoteInfo& info) const
{
    const CQxXmlElement* step = pitch.FindChild(info.unpitched ? "display-step" : "step");
    const CQxXmlElement* octave = pitch.FindChild(info.unpitched ? "display-octave" : "octave");
    const CQxXmlElement* alter = pitch.FindChild("alter");
    if (step) {
        const std::size_t letter = musicxml::kStepLetters.find(TrimmedText(*step));
        if (TrimmedText(*step).size() == 1 && letter != std::string_view::npos)
            info.step = static_cast<int>(letter);
    }
    info.octave = ReadSmall(octave, info.octave, 0, kHighestOctave);
    if (alter)
        info.alter =
            static_cast<int>(std::lround(std::clamp(ReadDecimal(alter->GetText()), -kMostAlteration, kMostAlteration)));
}

void CMusicXmlReader::ReadNotations(const CQxXmlElement& notations, CMusicXmlNoteInfo& info) const
{
    for (const CQxXmlElement* child = notations.GetFirstChild(); child; child = child->GetNextSibling()) {
        const std::string& name = child->GetName();
        if (name == "tuplet") {
            const std::string type = child->GetAttribute("type");
            info.tupletStart = info.tupletStart || type == "start";
            info.tupletStop = info.tupletStop || type == "stop";
        } else if (name == "slur") {
            const std::string type = child->GetAttribute("type");
            const std::string placement = child->GetAttribute("placement");
            const TXmlSlurMark mark{static_cast<int>(ReadInteger(child->GetAttribute("number"), 1)),
                                    type == "start"      ? XmlSpanEnd::Start
                                    : type == "stop"     ? XmlSpanEnd::Stop
                                    : type == "continue" ? XmlSpanEnd::Continue
                                                         : XmlSpanEnd::None,
                                    placement == "above"   ? XmlPlacement::Above
                                    : placement == "below" ? XmlPlacement::Below
                                                           : XmlPlacement::None};
            if (mark.number >= 1 && mark.number <= std::ssize(m_openSlurs) && mark.type != XmlSpanEnd::None)
                info.slurs.push_back(mark);
        } else if (name == "dynamics")
            info.dynamics.push_back(child);
        else if (name == "technical") {
            info.string = ReadSmall(child->FindChild("string"), 0, 0, CMeasure::kMaxLineCount);
            info.fret = ReadSmall(child->FindChild("fret"), -1, -1, kMaxFret);
        }
    }
}

void CMusicXmlReader::ReadLyric(const CQxXmlElement& lyric, CMusicXmlNoteInfo& info) const
{
    TXmlLyric entry;
    entry.number = lyric.GetAttribute("number");
    for (const CQxXmlElement* child = lyric.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetName() == "text")
            entry.text += child->GetText();
        else if (child->GetName() == "syllabic") {
            const std::string_view syllabic = TrimmedText(*child);
            entry.separator = syllabic == "begin" || syllabic == "middle" ? CLyricSyllable::kHyphen : entry.separator;
        } else if (child->GetName() == "extend" && entry.separator == CLyricSyllable::kSpace)
            entry.separator = CLyricSyllable::kExtender;
        else if (child->GetName() == "elision")
            entry.text += ' ';
    }
    if (!entry.text.empty())
        info.lyrics.push_back(std::move(entry));
}

// The written value as the file gives it, unless its duration says otherwise and can be written exactly.
TXmlNoteValue CMusicXmlReader::GetWrittenValue(const CMusicXmlNoteInfo& info) const
{
    if (info.rest && (info.measureRest || !info.type) && info.hasDuration &&
        (info.measureRest || info.duration == GetNominalLength()))
        return {NoteValue::Whole, 0};
    if (info.type) {
        const TXmlNoteValue written{*info.type, info.dots};
        if (info.grace || !info.hasDuration || LengthOf(written, info.ratio) == info.duration)
            return written;
        return ExactValue(info.duration, info.ratio).value_or(written);
    }
    if (info.grace || !info.hasDuration)
        return {NoteValue::Eighth, 0};
    return ExactValue(info.duration, info.ratio).value_or(DurationToType(info.duration));
}

void CMusicXmlReader::ReadNote(const CQxXmlElement& note)
{
    const CMusicXmlNoteInfo info = ReadNoteInfo(note);
    if (!info.chord)
        m_lastOnset = m_position;
    const CXmlTime onset = m_lastOnset;
    CStaff& staff = *GetStaff(info.staff);
    CMeasure& measure = *staff.GetMeasure(m_barIndex);

    const std::optional<StaffSelector> sharedStaff = FindChordStaff(measure, info);
    if (sharedStaff) {
        AddHead(*m_previousStem, info, *sharedStaff);
        ApplySlurs(*m_previousStem, info);
        return;
    }

    // A note under a beam that comes from the next staff has its stem there.
    int stemStaff = info.staff;
    StaffSelector headStaff = StaffSelector::Own;
    if (const auto beamed = m_beamStaves.find({info.voice, info.grace});
        beamed != m_beamStaves.end() && !info.rest && beamed->second != info.staff &&
        (info.beam == "continue" || info.beam == "end") && !measure.IsPercussion() && !measure.IsTablature()) {
        const CMeasure& beamMeasure = *GetStaff(beamed->second)->GetMeasure(m_barIndex);
        if (beamMeasure.GetBelow() == &measure || beamMeasure.GetAbove() == &measure) {
            stemStaff = beamed->second;
            headStaff = beamMeasure.GetBelow() == &measure ? StaffSelector::Below : StaffSelector::Above;
        }
    }
    CMeasure& stemMeasure = *GetStaff(stemStaff)->GetMeasure(m_barIndex);

    CVerticalEventChunk* event = GetEvent(stemMeasure, info, onset);
    const int slot = event ? GetVoiceSlot(stemStaff, info.voice, *event) : kNoVoice;
    CDurationChunk* member = slot != kNoVoice ? CreateMember(*event, slot, info) : nullptr;
    if (!info.chord && !info.grace)
        m_position = onset + info.duration;
    if (!info.chord)
        m_previousStem = nullptr;
    if (!member)
        return;

    if (!info.grace) {
        const TXmlNoteValue value{member->GetValue(), member->GetDots()};
        const bool isBarRest = info.rest && value.value == NoteValue::Whole && value.dots == 0 &&
                               (info.measureRest || !info.type || info.duration != LengthOf(value, info.ratio));
        m_placed[{stemStaff, slot}].push_back({onset, onset + LengthOf(value, info.ratio), member, info.ratio,
                                               info.tupletStart, info.tupletStop, isBarRest});
    }
    if (!info.rest) {
        m_previousStem = member;
        AddHead(*member, info, headStaff);
        ApplyBeam(*member, slot, info);
    }
    ApplySlurs(*member, info);
    ApplyLyrics(*event, info);
    for (const CQxXmlElement* dynamics : info.dynamics)
        ReadDynamics(*dynamics, stemMeasure, ColumnAt(onset).signX, dynamics->GetAttribute("placement") == "below");
}

// A chord note joins the stem before it, also from the staff above or below; the stem's staff then names it.
std::optional<StaffSelector> CMusicXmlReader::FindChordStaff(const CMeasure& measure,
                                                             const CMusicXmlNoteInfo& info) const
{
    if (!info.chord || info.rest || !m_previousStem)
        return std::nullopt;
    const CMeasure& stemMeasure = *m_previousStem->GetVerticalEvent()->GetMeasure();
    if (&stemMeasure == &measure)
        return StaffSelector::Own;
    if (measure.IsPercussion() || measure.IsTablature() || stemMeasure.IsPercussion() || stemMeasure.IsTablature())
        return std::nullopt;
    if (stemMeasure.GetBelow() == &measure)
        return StaffSelector::Below;
    if (stemMeasure.GetAbove() == &measure)
        return StaffSelector::Above;
    return std::nullopt;
}

CVerticalEventChunk* CMusicXmlReader::GetEvent(CMeasure& measure, const CMusicXmlNoteInfo& info, const CXmlTime& onset)
{
    const TColumn& column = ColumnAt(onset);
    int x = column.mainX;
    if (info.grace) {
        const int placed = m_gracesPlaced[onset]++;
        x = column.signX + 1 + std::clamp(placed, 0, std::max(column.graceCount - 1, 0));
    }
    for (CVerticalEventChunk* event : measure.GetVerticalEvents()) {
        if (event->GetPosition() == x && event->IsGrace() == info.grace)
            return event;
    }
    return CVerticalEventChunk::Create(*m_transaction, measure, x, info.grace);
}

// Each MusicXML voice keeps one of the four voices of its staff for the whole part, as long as there are enough.
int CMusicXmlReader::GetVoiceSlot(int staff, const std::string& voice, const CVerticalEventChunk& event)
{
    auto& slots = m_record->voiceSlots[staff];
    auto found = slots.find(voice);
    if (found == slots.end()) {
        std::array<bool, kVoiceCount> taken{};
        for (const auto& [name, slot] : slots)
            taken[slot] = true;
        int slot = static_cast<int>(std::ranges::find(taken, false) - taken.begin());
        if (slot == kVoiceCount) {
            // Four voices are in use already: a new one takes the place of one that has nothing in this measure.
            slot = 0;
            while (slot < kVoiceCount - 1 && m_placed.contains({staff, slot}))
                ++slot;
            std::erase_if(slots, [&](const auto& entry) { return entry.second == slot; });
        }
        found = slots.emplace(voice, slot).first;
    }
    return event.IsVoiceFree(found->second) ? found->second : event.GetFreeVoice();
}

CDurationChunk* CMusicXmlReader::CreateMember(CVerticalEventChunk& event, int slot, const CMusicXmlNoteInfo& info)
{
    const TXmlNoteValue value = GetWrittenValue(info);
    CDurationChunk* member = nullptr;
    if (info.rest)
        member = CRestChunk::Create(*m_transaction, event, slot, value.value, value.dots);
    else if (event.GetMeasure()->IsTablature())
        member = CTabulatureStemChunk::Create(*m_transaction, event, slot, value.value, value.dots);
    else
        member = CStemChunk::Create(*m_transaction, event, slot, value.value, value.dots);
    if (!member)
        return nullptr;
    member->SetPermanentVoice(slot);
    if (info.hidden)
        member->SetHidden(true);
    if (info.hook)
        member->SetHookSide(*info.hook);
    return member;
}

void CMusicXmlReader::AddHead(CDurationChunk& member, const CMusicXmlNoteInfo& info, StaffSelector staff)
{
    const TWrittenPitch pitch{(info.octave + musicxml::kOctaveOffset) * kLettersPerOctave + info.step, info.alter};
    if (member.GetTag() == tag::kTablatureStem) {
        auto& stem = static_cast<CTabulatureStemChunk&>(member);
        const int strings = member.GetVerticalEvent()->GetMeasure()->GetLineCount();
        if (info.string >= 1 && info.string <= strings && info.fret >= 0)
            CTabulatureNoteChunk::Create(*m_transaction, stem, strings - info.string, info.fret);
        else
            CTabulatureNoteChunk::CreateForKey(*m_transaction, stem,
                                               pitch.GetKey() + musicxml::GetTablatureTransposition(strings));
        return;
    }
    if (member.GetTag() != tag::kStem)
        return;
    auto& stem = static_cast<CStemChunk&>(member);
    const CMeasure& stemMeasure = *stem.GetVerticalEvent()->GetMeasure();
    const CMeasure& measure = *(staff == StaffSelector::Below   ? stemMeasure.GetBelow()
                                : staff == StaffSelector::Above ? stemMeasure.GetAbove()
                                                                : &stemMeasure);
    const int position = OnStaff(GetHeadPosition(measure, stem.GetEventPosition(), info), staff);
    if (stem.FindNote(position))
        return;
    CNoteChunk* note = CNoteChunk::Create(*m_transaction, stem, position);
    if (!note)
        return;
    if (measure.IsPercussion())
        AssignDrumKey(*stem.GetStaff(), measure, position, info);
    else if (!info.unpitched) {
        std::optional<TAccidental> shown;
        if (info.accidental)
            shown = TAccidental{*info.accidental, info.accidentalInParentheses};
        m_pitches.push_back({note, pitch, shown});
        ApplyTies(*note, info);
    }
    if (info.stemDirection != 0) {
        constexpr int kGraceShrink = 2;
        const int height = CStemChunk::kDefaultHeight / (info.grace ? kGraceShrink : 1);
        stem.SetStemHeight(info.stemDirection * height);
    }
    stem.RecalcNoteLayout();
}

// The drum that the file names for a note becomes the one that its place on the staff plays.
void CMusicXmlReader::AssignDrumKey(CStaff& staff, const CMeasure& measure, int position, const CMusicXmlNoteInfo& info)
{
    const auto found = m_record->instrumentKeys.find(info.instrument);
    const int lines = measure.GetVisibleLineCount();
    const int place = StepOf(position) - CDrumStaffMap::kLowestStep;
    if (found == m_record->instrumentKeys.end() || lines < 1 || lines > CDrumStaffMap::kMaxLineCount || place < 0 ||
        place >= CDrumStaffMap::kPositionCount)
        return;
    CDrumStaffMap map = staff.GetDrumMap();
    CDrumStaffMap::TRecord record = map.GetRecord(lines);
    CDrumStaffMap::LinkKey(record, place, found->second - 1);
    map.SetRecord(lines, record);
    if (!(map == staff.GetDrumMap()))
        staff.ChangeDrumMap(*m_transaction, map);
}

// Drum notes are placed as on a treble staff whose bottom line is the lowest one shown.
int CMusicXmlReader::GetHeadPosition(const CMeasure& measure, int x, const CMusicXmlNoteInfo& info) const
{
    const int octave = info.octave + musicxml::kOctaveOffset;
    if (info.unpitched || measure.IsPercussion())
        return PositionOfStep(octave * kLettersPerOctave + info.step -
                              musicxml::GetDrumStaffBase(measure.GetVisibleLineCount()));
    const CClefChunk* clef = measure.GetClefAt(x);
    ClefKind kind = clef ? clef->GetKind() : ClefKind::Treble;
    if (!CClefChunk::IsPitched(kind))
        kind = ClefKind::Treble;
    return OnStaff(CClefChunk::GetStaffPosition(kind, info.step, octave));
}

void CMusicXmlReader::ApplyBeam(CDurationChunk& stem, int slot, const CMusicXmlNoteInfo& info)
{
    if (info.beam.empty())
        return;
    CStaff& staff = *stem.GetStaff();
    const int staffIndex = static_cast<int>(std::ranges::find(m_record->staves, &staff) - m_record->staves.begin());
    const auto key = std::tuple(staffIndex, slot, info.grace);
    const auto open = m_openBeams.find(key);
    CBeamChunkData* beam = open == m_openBeams.end() ? nullptr : open->second;
    if (info.beam == "begin" && !beam) {
        beam = m_openBeams[key] = CBeamChunkData::Create(*m_transaction, staff);
        m_beamStaves[{info.voice, info.grace}] = staffIndex;
    }
    if (!beam)
        return;
    beam->Associate(*m_transaction, stem);
    if (info.beam == "end") {
        beam->AutoPlace(*m_transaction);
        m_openBeams.erase(key);
        m_beamStaves.erase({info.voice, info.grace});
    }
}

void CMusicXmlReader::ApplyTies(CNoteChunk& note, const CMusicXmlNoteInfo& info)
{
    const TWrittenPitch pitch{(info.octave + musicxml::kOctaveOffset) * kLettersPerOctave + info.step, info.alter};
    if (info.tieStop) {
        for (auto pending = m_pendingTies.rbegin(); pending != m_pendingTies.rend(); ++pending) {
            if (pending->staff == info.staff && pending->pitch == pitch && pending->note != &note) {
                pending->note->CreateTieAuto(*m_transaction, note);
                m_pendingTies.erase(std::next(pending).base());
                break;
            }
        }
    }
    if (info.tieStart)
        m_pendingTies.push_back({&note, info.staff, pitch});
}

// A slur that ends on a note may be followed by one that starts there.
void CMusicXmlReader::ApplySlurs(CDurationChunk& member, const CMusicXmlNoteInfo& info)
{
    CMeasure& measure = *member.GetVerticalEvent()->GetMeasure();
    const int x = member.GetEventPosition();
    for (const XmlSpanEnd type : {XmlSpanEnd::Stop, XmlSpanEnd::Continue, XmlSpanEnd::Start}) {
        for (const TXmlSlurMark& mark : info.slurs) {
            if (mark.type != type)
                continue;
            TOpenSlur& slot = m_openSlurs[mark.number - 1];
            if (type == XmlSpanEnd::Start) {
                slot = {&measure, std::max(x - 1, 0), member.GetVoice(), mark.placement};
            } else if (type == XmlSpanEnd::Continue) {
                if (slot.measure && slot.voice != member.GetVoice())
                    slot.voice = kNoVoice;
            } else if (slot.measure) {
                CMeasure& end = *slot.measure->GetStaff()->GetMeasure(m_barIndex);
                const int endX = std::min(x + 1, kMeasureSpan - 1);
                if (&end != slot.measure || endX > slot.x) {
                    CSlurChunkData* slur =
                        CSlurChunkData::Create(*m_transaction, *slot.measure, slot.x, end, endX, slot.voice);
                    if (slur && slot.placement != XmlPlacement::None)
                        slur->SetDirection(*m_transaction, slot.placement == XmlPlacement::Above);
                }
                slot = {};
            }
        }
    }
}

// Lyrics stand under a column, not a voice: where two voices sing different words under one number, the later voice
// moves to a verse of its own from there on.
void CMusicXmlReader::ApplyLyrics(CVerticalEventChunk& event, const CMusicXmlNoteInfo& info)
{
    auto& verses = m_record->voiceVerses;
    for (const TXmlLyric& lyric : info.lyrics) {
        int& verse = verses.try_emplace({info.staff, info.voice, lyric.number}, GetVerse(lyric.number)).first->second;
        const CLyricSyllable there = event.GetLyric(verse);
        if (!there.IsEmpty() && there.GetText() == lyric.text)
            continue;
        if (!there.IsEmpty()) {
            int unused = 0;
            for (const auto& [key, taken] : verses)
                unused = std::max(unused, taken + 1);
            verse = std::min(unused, kMaxVerses - 1);
        }
        event.SetLyric(verse, CLyricSyllable(lyric.text, lyric.separator, verse));
    }
}

// Verses named rather than numbered are counted in the order in which they appear.
int CMusicXmlReader::GetVerse(const std::string& number)
{
    const long long numeric = ReadInteger(number, 0);
    if (number.empty())
        return 0;
    if (numeric >= 1)
        return static_cast<int>(std::min<long long>(numeric, kMaxVerses) - 1);
    auto& verses = m_record->verses;
    const auto found = verses.try_emplace(number, static_cast<int>(verses.size())).first;
    return std::min(found->second, kMaxVerses - 1);
}

} // namespace notavio
