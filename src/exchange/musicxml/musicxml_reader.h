// Reads a partwise MusicXML document of any version into one new part of a score. Every MusicXML part becomes one or
// more staves of that part, and the n-th measure of every MusicXML part fills bar n. Times inside a measure are kept
// as exact fractions of a quarter note, so that tuplets and odd divisions come out as written.

#pragma once

#include "base/result.h"
#include "model/score/durations.h"
#include "model/score/notation_kinds.h"
#include "model/score/staff_position.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/duration_chunk.h"
#include "model/symbols/notes/pitch_spelling.h"
#include "model/symbols/spanners/dynamics_chunk.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace notavio {

class CBarlineChunk;
class CBeamChunkData;
class CDurationChunk;
class CMeasure;
class CNoteChunk;
class CPart;
class CQxXmlDocument;
class CQxXmlElement;
class CScore;
class CStaff;
class CStemChunk;
class CSystem;
class CUndoTransaction;
class CVerticalEventChunk;
class IProgress;

// A time or length in quarter notes, as a fraction in lowest terms.
class CXmlTime {
public:
    constexpr CXmlTime() = default;
    CXmlTime(long long numerator, long long denominator);

    long long GetDenominator() const { return m_denominator; }
    double ToQuarters() const { return double(m_numerator) / double(m_denominator); }

    CXmlTime operator+(const CXmlTime& other) const;
    CXmlTime operator-(const CXmlTime& other) const;
    CXmlTime operator*(const CXmlTime& other) const;
    CXmlTime& operator+=(const CXmlTime& other) { return *this = *this + other; }
    auto operator<=>(const CXmlTime& other) const
    {
        return static_cast<__int128>(m_numerator) * other.m_denominator <=>
               static_cast<__int128>(other.m_numerator) * m_denominator;
    }
    bool operator==(const CXmlTime& other) const = default;

private:
    long long m_numerator = 0;
    long long m_denominator = 1;
};

// The value of a note as its written form: what the file says, or what its duration shows.
struct TXmlNoteValue {
    NoteValue value = NoteValue::Quarter;
    int dots = 0;

    CXmlTime GetLength() const { return {TicksOf(value, dots), kQuarterTicks}; }
};

// Every written value from the double whole down, with up to three dots.
const std::vector<TXmlNoteValue>& ListWrittenValues();

struct CMusicXmlPartRecord {
    std::string id;
    std::string name;
    std::string abbreviation;
    std::map<std::string, int> instrumentKeys; // By instrument id, the MIDI key from 1 of an unpitched instrument.
    std::vector<CStaff*> staves;               // By staff number from 1, less one.
    // Which of the four voices of a staff each MusicXML voice takes, by staff.
    std::vector<std::map<std::string, int>> voiceSlots;
    std::vector<int> lineCounts;       // By staff; 0 where the file has said nothing.
    std::vector<bool> visible;         // By staff.
    std::map<std::string, int> verses; // Lyric numbers that are names, such as "verse1".
    // The verse that the lyrics of a number take in a voice, by staff, voice and number.
    std::map<std::tuple<int, std::string, std::string>, int> voiceVerses;
};

enum class XmlSpanEnd { None, Start, Stop, Continue };
enum class XmlPlacement { None, Above, Below };

struct TXmlSlurMark {
    int number = 1;
    XmlSpanEnd type = XmlSpanEnd::None;
    XmlPlacement placement = XmlPlacement::None;
};

struct TXmlLyric {
    std::string number;
    std::string text;
    char separator = ' ';
};

struct CMusicXmlNoteInfo {
    bool chord = false;
    bool rest = false;
    bool measureRest = false;
    bool grace = false;
    bool hidden = false;
    bool unpitched = false;
    CXmlTime duration;
    bool hasDuration = false;
    std::string voice = "1";
    int staff = 0;
    std::optional<NoteValue> type;
    int dots = 0;
    int step = 0;
    int octave = 4;
    int alter = 0;
    int stemDirection = 0; // 1 up, -1 down
    std::optional<Accidental> accidental;
    bool accidentalInParentheses = false;
    std::string beam; // Of the main beam: "begin", "continue" or "end".
    std::optional<HookSide> hook;
    bool tieStart = false;
    bool tieStop = false;
    bool tupletStart = false;
    bool tupletStop = false;
    TTupletRatio ratio;
    int string = 0;
    int fret = -1;
    std::string instrument;
    std::vector<TXmlSlurMark> slurs;
    std::vector<TXmlLyric> lyrics;
    std::vector<const CQxXmlElement*> dynamics;
};

class CMusicXmlReader {
public:
    // Bounds on what a file may ask for.
    static constexpr int kMaxStavesPerPart = 16;
    static constexpr int kMaxVerses = 32;
    static constexpr int kMaxBars = 20000;
    static constexpr long long kMaxDivisions = 1 << 24;

    CMusicXmlReader(CScore& score, IProgress& progress);
    ~CMusicXmlReader();

    // The whole import. On failure the message says why; what was read so far stays in the score.
    CStatus Read(CUndoTransaction& transaction, const std::filesystem::path& path);
    CStatus ReadDocument(CUndoTransaction& transaction, const CQxXmlDocument& document);

    CPart* GetPart() const { return m_part; }

    // The written value nearest to a duration, shorter or equal.
    static TXmlNoteValue DurationToType(const CXmlTime& duration);

private:
    struct TOpenSlur {
        CMeasure* measure = nullptr;
        int x = 0;
        int voice = kNoVoice;
        XmlPlacement placement = XmlPlacement::None;
    };
    struct TOpenWedge {
        DynamicsChange change = DynamicsChange::Crescendo;
        CMeasure* measure = nullptr; // Null while the slot is free.
        int x = 0;
        int voice = kNoVoice;
        bool below = false;
    };
    struct TPendingTie {
        CNoteChunk* note;
        int staff;
        TWrittenPitch pitch;
    };
    struct TPendingPitch {
        CNoteChunk* note;
        TWrittenPitch pitch;
        std::optional<TAccidental> shown;
    };
    // A chord or rest placed in this measure, by staff and voice.
    struct TPlaced {
        CXmlTime onset;
        CXmlTime end;
        CDurationChunk* member;
        TTupletRatio ratio;
        bool tupletStart;
        bool tupletStop;
        bool isMeasureRest;
    };
    // Where each moment of the measure stands across.
    struct TColumn {
        CXmlTime onset;
        int graceCount = 0;
        int signX = 0;
        int mainX = 0;
        int roomEnd = 0; // The first x that belongs to the next moment.
    };

    // The elements that a reader takes from its parent, each with the step that reads it; others are skipped.
    struct TChildRule {
        std::string_view name;
        void (CMusicXmlReader::*read)(const CQxXmlElement&);
    };

    // musicxml_reader.cpp
    void ReadChildren(const CQxXmlElement& parent, std::span<const TChildRule> rules);
    void CreateScorePart();
    CSystem* GetBar(int index);
    CStaff* EnsureStaff(CMusicXmlPartRecord& record, int index);
    CStaff* GetStaff(int index);
    CMusicXmlPartRecord* FindPartRecord(const std::string& id);
    CStatus ReadRoot(const CQxXmlElement& root);
    void ReadPartList(const CQxXmlElement& list);
    void ReadScorePart(const CQxXmlElement& element);
    CStatus ReadPart(const CQxXmlElement& part);
    void Finish();

    // reader_measures.cpp
    void ReadMeasure(const CQxXmlElement& measure, int barIndex);
    void PlanColumns(const CQxXmlElement& measure);
    const TColumn& ColumnAt(const CXmlTime& time) const;
    CXmlTime GetNominalLength() const { return {4LL * m_beats, m_beatType}; }
    int GetX(const CXmlTime& time) const { return ColumnAt(time).mainX; }
    CXmlTime ReadDuration(const CQxXmlElement& element) const;
    void ReadBackup(const CQxXmlElement& element);
    void ReadForward(const CQxXmlElement& element);
    void FinishMeasure();
    void BuildTuplets(int staff, int slot, std::vector<TPlaced>& placed);
    void FillGaps(int staff, int slot, std::vector<TPlaced>& placed, const CXmlTime& end);
    void FillGap(CMeasure& measure, int slot, CXmlTime from, const CXmlTime& to);
    bool PutHiddenRest(CMeasure& measure, int slot, int x, const TXmlNoteValue& value);
    void SpellPitches();
    void UpdateBarLength();

    // reader_attributes.cpp
    void ReadAttributes(const CQxXmlElement& attributes);
    void ReadDivisions(const CQxXmlElement& element);
    void ReadKey(const CQxXmlElement& key);
    void ReadTime(const CQxXmlElement& time);
    // Beats and beat type; nothing without both.
    static std::optional<std::pair<int, int>> ReadTimeValues(const CQxXmlElement& time);
    void ReadStaves(const CQxXmlElement& staves);
    void ReadClef(const CQxXmlElement& clef);
    void ReadStaffDetails(const CQxXmlElement& details);
    void ApplyLineCounts();
    int GetStaffNumber(const CQxXmlElement& element, std::string_view child) const;
    int GetNumberAttribute(const CQxXmlElement& element) const;

    // reader_directions.cpp
    void ReadDirection(const CQxXmlElement& direction);
    void ReadWedge(const CQxXmlElement& wedge, CMeasure& measure, int voice, bool below);
    void LowerMarksUnderNotes();
    void StartHairpinsAfterMarks();
    void ReadDynamics(const CQxXmlElement& dynamics, CMeasure& measure, int x, bool below);
    void ReadPedal(const CQxXmlElement& pedal, CMeasure& measure);
    void ReadBarline(const CQxXmlElement& barline);
    void ReadEnding(const CQxXmlElement& ending, bool atLeft);

    // reader_notes.cpp
    void ReadNote(const CQxXmlElement& note);
    CMusicXmlNoteInfo ReadNoteInfo(const CQxXmlElement& note) const;
    void ReadPitch(const CQxXmlElement& pitch, CMusicXmlNoteInfo& info) const;
    void ReadNotations(const CQxXmlElement& notations, CMusicXmlNoteInfo& info) const;
    void ReadLyric(const CQxXmlElement& lyric, CMusicXmlNoteInfo& info) const;
    TXmlNoteValue GetWrittenValue(const CMusicXmlNoteInfo& info) const;
    int GetVoiceSlot(int staff, const std::string& voice, const CVerticalEventChunk& event);
    CVerticalEventChunk* GetEvent(CMeasure& measure, const CMusicXmlNoteInfo& info, const CXmlTime& onset);
    CDurationChunk* CreateMember(CVerticalEventChunk& event, int slot, const CMusicXmlNoteInfo& info);
    std::optional<StaffSelector> FindChordStaff(const CMeasure& measure, const CMusicXmlNoteInfo& info) const;
    void AddHead(CDurationChunk& member, const CMusicXmlNoteInfo& info, StaffSelector staff = StaffSelector::Own);
    int GetHeadPosition(const CMeasure& measure, int x, const CMusicXmlNoteInfo& info) const;
    void AssignDrumKey(CStaff& staff, const CMeasure& measure, int position, const CMusicXmlNoteInfo& info);
    void ApplyBeam(CDurationChunk& stem, int slot, const CMusicXmlNoteInfo& info);
    void ApplyTies(CNoteChunk& note, const CMusicXmlNoteInfo& info);
    void ApplySlurs(CDurationChunk& member, const CMusicXmlNoteInfo& info);
    void ApplyLyrics(CVerticalEventChunk& event, const CMusicXmlNoteInfo& info);
    int GetVerse(const std::string& number);

    CScore& m_score;
    IProgress& m_progress;
    CUndoTransaction* m_transaction = nullptr;
    CPart* m_part = nullptr;
    bool m_firstStaffUnclaimed = false;

    std::vector<std::unique_ptr<CMusicXmlPartRecord>> m_records;
    CMusicXmlPartRecord* m_record = nullptr;

    // What holds from one measure to the next.
    long long m_divisions = 1;
    int m_beats = 4;
    int m_beatType = 4;
    std::array<TOpenSlur, 6> m_openSlurs{};
    std::array<TOpenWedge, 6> m_openWedges{};
    std::vector<TPendingTie> m_pendingTies;
    std::map<std::tuple<int, int, bool>, CBeamChunkData*> m_openBeams; // By staff, voice and grace.
    std::map<std::pair<std::string, bool>, int> m_beamStaves;          // By MusicXML voice and grace.
    std::vector<CXmlTime> m_barContentEnds;                            // By bar, the longest so far.
    std::vector<CXmlTime> m_barNominalLengths;
    CBarlineChunk* m_sectionStart = nullptr; // The left repeat of the section that is open.
    std::set<int> m_timedBars;               // Those whose time signature the file has given.

    // Where the walk through the measure stands.
    CSystem* m_bar = nullptr;
    int m_barIndex = 0;
    CXmlTime m_position;
    CXmlTime m_lastOnset; // Of the last note that was not a chord note, for the chord notes after it.
    std::vector<TColumn> m_columns;
    CXmlTime m_measureEnd;                    // When the last note or forward of the measure ends.
    std::map<CXmlTime, int> m_gracesPlaced;   // By onset, grace notes given a place so far.
    CDurationChunk* m_previousStem = nullptr; // The chord that chord notes join; none after a rest.
    std::map<std::pair<int, int>, std::vector<TPlaced>> m_placed;
    std::vector<TPendingPitch> m_pitches;
};

} // namespace notavio
