// One note element for each head and each rest.

#include "exchange/musicxml/musicxml_writer.h"

#include "base/text.h"
#include "exchange/musicxml/musicxml_names.h"
#include "model/score/measure.h"
#include "model/score/staff.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"

namespace notavio {

namespace {

constexpr int kMaxBeamLevels = 6;
constexpr int kHighestKey = 127;

const CNoteChunk* AsHead(const CNoteBaseChunk* note)
{
    return note && note->GetTag() == tag::kNote ? static_cast<const CNoteChunk*>(note) : nullptr;
}

std::string_view LetterOf(const TWrittenPitch& pitch)
{
    return musicxml::kStepLetters.substr(pitch.GetLetter(), 1);
}

TWrittenPitch SpellWithSharps(int key)
{
    constexpr int kSemitones = 12;
    constexpr int kF = 5;
    // With a gap left for E sharp, every letter takes two places.
    const int place = key % kSemitones + (key % kSemitones >= kF ? 1 : 0);
    return {key / kSemitones * kLettersPerOctave + place / 2, place % 2};
}

TWrittenPitch GetSoundingPitch(const CNoteBaseChunk& note)
{
    const CNoteChunk* head = AsHead(&note);
    if (!head)
        return SpellWithSharps(note.GetKey() - musicxml::GetTablatureTransposition(note.GetMeasure()->GetLineCount()));
    TWrittenPitch pitch = head->GetWrittenPitch();
    pitch.pitchStep += head->GetStem()->GetOttavaShift() * kLettersPerOctave;
    return pitch;
}

std::string_view NameStemDirection(const CDurationChunk& stem)
{
    if (stem.GetTag() != tag::kStem || stem.GetValue() <= NoteValue::Whole)
        return "none";
    return stem.IsStemDown() ? "down" : "up";
}

std::string_view NameBeamLine(int level, TBeamLines shared, TBeamLines withHooks)
{
    if (shared.left > level)
        return shared.right > level ? "continue" : "end";
    if (shared.right > level)
        return "begin";
    return withHooks.left > level ? "backward hook" : "forward hook";
}

} // namespace

void CMusicXmlWriter::WriteStemNotes(const CDurationChunk& stem, bool withLyrics)
{
    bool isFirst = true;
    for (const CNoteBaseChunk* note : stem.GetNotes()) {
        const CXmlScope element(m_xml, "note", {{"print-object", stem.IsHidden() ? "no" : ""}});
        if (stem.IsGrace())
            m_xml.WriteEmptyElement("grace", {{"slash", stem.IsBeamed() ? "no" : "yes"}});
        if (!isFirst)
            m_xml.WriteEmptyElement("chord");
        WritePitch(*note);
        WriteNoteBody(stem, note);
        m_xml.WriteTextElement("stem", NameStemDirection(stem));
        WriteNoteStaff(note);
        WriteBeams(stem);
        WriteNotations(stem, note, isFirst);
        if (isFirst && withLyrics)
            WriteLyrics(*stem.GetVerticalEvent());
        isFirst = false;
    }
}

void CMusicXmlWriter::WritePitch(const CNoteBaseChunk& note)
{
    const CMeasure& measure = *note.GetMeasure();
    if (const CNoteChunk* head = AsHead(&note); head && measure.IsPercussion()) {
        const TWrittenPitch place{StepOf(head->GetPitch()) + musicxml::GetDrumStaffBase(measure.GetVisibleLineCount())};
        const CXmlScope unpitched(m_xml, "unpitched");
        m_xml.WriteTextElement("display-step", LetterOf(place));
        m_xml.WriteIntElement("display-octave", place.GetOctave());
        return;
    }
    const TWrittenPitch pitch = GetSoundingPitch(note);
    const CXmlScope element(m_xml, "pitch");
    m_xml.WriteTextElement("step", LetterOf(pitch));
    if (pitch.alteration != 0)
        m_xml.WriteIntElement("alter", pitch.alteration);
    m_xml.WriteIntElement("octave", pitch.GetOctave() - musicxml::kOctaveOffset);
}

void CMusicXmlWriter::WriteRest(const CDurationChunk& rest, bool withLyrics)
{
    const CXmlScope element(m_xml, "note", {{"print-object", rest.IsHidden() ? "no" : ""}});
    m_xml.WriteEmptyElement("rest");
    WriteNoteBody(rest, nullptr);
    WriteNoteStaff(nullptr);
    WriteNotations(rest, nullptr, true);
    if (withLyrics)
        WriteLyrics(*rest.GetVerticalEvent());
}

void CMusicXmlWriter::WriteBarRest()
{
    MoveTo(0);
    const CXmlScope element(m_xml, "note");
    m_xml.WriteEmptyElement("rest");
    m_xml.WriteIntElement("duration", m_barLength);
    WriteVoice(0);
    WriteNoteStaff(nullptr);
    m_time = m_barLength;
}

void CMusicXmlWriter::WriteNoteBody(const CDurationChunk& member, const CNoteBaseChunk* note)
{
    if (!member.IsGrace())
        m_xml.WriteIntElement("duration", GetDuration(member));
    if (note && note->GetPrevTiedNote())
        m_xml.WriteEmptyElement("tie", {{"type", "stop"}});
    if (note && note->GetNextTiedNote())
        m_xml.WriteEmptyElement("tie", {{"type", "start"}});
    if (note && member.GetStaff()->HasPercussionClef()) {
        if (const std::string id = GetInstrumentId(*m_current, note->GetKey()); !id.empty())
            m_xml.WriteEmptyElement("instrument", {{"id", id}});
    }
    WriteVoice(member.GetVoice());

    // A rest without a type is one for the whole bar.
    if (!member.IsMeasureRest())
        m_xml.WriteTextElement("type", musicxml::NameOf(member.GetValue()));
    for (int dot = 0; dot < member.GetDots(); ++dot)
        m_xml.WriteEmptyElement("dot");
    if (const CNoteChunk* head = AsHead(note); head && head->GetAccidental().sign != Accidental::None) {
        m_xml.WriteTextElement("accidental", musicxml::NameOf(head->GetAccidental().sign),
                               {{"parentheses", head->GetAccidental().inParentheses ? "yes" : "no"}});
    }
    if (!member.IsGrace() && (member.IsInTuplet() || member.HasTremolo())) {
        const TTupletRatio ratio = member.GetTupletRatio();
        const CXmlScope modification(m_xml, "time-modification");
        m_xml.WriteIntElement("actual-notes", ratio.actual * (member.HasTremolo() ? 2LL : 1LL));
        m_xml.WriteIntElement("normal-notes", ratio.normal);
    }
}

// The voice is that of the stem's own staff, wherever the heads stand.
void CMusicXmlWriter::WriteVoice(int voice)
{
    m_xml.WriteIntElement("voice", m_staffIndex * kVoiceCount + voice + 1);
}

void CMusicXmlWriter::WriteNoteStaff(const CNoteBaseChunk* note)
{
    if (m_current->GetStaffCount() == 1)
        return;
    const CNoteChunk* head = AsHead(note);
    const int staff = m_staffIndex + (head ? StaffIndexOf(StaffOf(head->GetPitch())) : 0);
    m_xml.WriteIntElement("staff", std::clamp(staff, 0, m_current->GetStaffCount() - 1) + 1);
}

void CMusicXmlWriter::WriteBeams(const CDurationChunk& stem)
{
    const TBeamLines shared = stem.GetBeamLines(false);
    const TBeamLines withHooks = stem.GetBeamLines(true);
    const int levels = std::min(std::max({shared.left, shared.right, withHooks.left, withHooks.right}), kMaxBeamLevels);
    for (int level = 0; level < levels; ++level)
        m_xml.WriteTextElement("beam", NameBeamLine(level, shared, withHooks), {{"number", level + 1}});
}

void CMusicXmlWriter::WriteLyrics(const CVerticalEventChunk& event)
{
    for (int verse = 0; verse < event.CountLyrics(); ++verse) {
        const CLyricSyllable syllable = event.GetLyric(verse);
        if (syllable.IsEmpty() || syllable.IsPlaceholder())
            continue;
        const bool continuesWord = m_openWords.erase({m_staffIndex, verse}) != 0;
        const bool goesOn = syllable.GetSeparator() == CLyricSyllable::kHyphen;
        if (goesOn)
            m_openWords.insert({m_staffIndex, verse});

        const CXmlScope lyric(m_xml, "lyric", {{"number", verse + 1}});
        m_xml.WriteTextElement("syllabic", continuesWord ? (goesOn ? "middle" : "end") : (goesOn ? "begin" : "single"));
        m_xml.WriteTextElement("text", syllable.GetText());
        if (syllable.GetSeparator() == CLyricSyllable::kExtender)
            m_xml.WriteEmptyElement("extend");
    }
}

// Empty for a note that plays no drum.
std::string CMusicXmlWriter::GetInstrumentId(const CMusicXmlExportPart& part, int key) const
{
    return key > CDrumStaffMap::kNoKey && key <= kHighestKey ? Format("%s-M%i", part.id.c_str(), key) : std::string();
}

} // namespace notavio
