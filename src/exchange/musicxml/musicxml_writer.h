// Turns one part of a score, laid out in lines and pages, into a partwise MusicXML 1.1 document. Staves that a brace
// joins become one MusicXML part. Times are in divisions of a quarter note, from the start of the bar.

#pragma once

#include "exchange/musicxml/xml_writer.h"
#include "model/score/kind_tags.h"

#include <array>
#include <map>
#include <set>

namespace notavio {

class CBarlineChunk;
class CClefChunk;
class CDurationChunk;
class CKeySignatureChunk;
class CLongChunkData;
class CLongChunkEnd;
class CMeasure;
class CMeasureChunk;
class CNoteBaseChunk;
class CPart;
class CScoreLine;
class CStaff;
class CStemChunk;
class CSystem;
class CTimeSignatureChunk;
class CVerticalEventChunk;
class IProgress;

struct CMusicXmlExportPart {
    std::string id;
    std::vector<const CStaff*> staves;

    int GetStaffCount() const { return static_cast<int>(staves.size()); }
};

// MusicXML tells the open spanners of a kind apart by a number from 1 to 6. Each function gives 0 for none.
class CMusicXmlNumberTable {
public:
    int Allocate(ObjectId id);
    int Find(ObjectId id) const;
    int Release(ObjectId id);

private:
    std::array<ObjectId, 6> m_spanners{};
};

class CMusicXmlWriter {
public:
    // The page units in a tenth of a staff space, of which 40 are 6 mm.
    static constexpr int kUnitsPerTenth = 54;

    explicit CMusicXmlWriter(CPart& part) : m_part(part) {}

    static std::filesystem::path GetPartFileName(const std::filesystem::path& path, int partIndex);

    // False when the user has cancelled.
    bool Write(IProgress& progress);
    const CXmlWriter& GetXml() const { return m_xml; }

private:
    using TTime = long long;
    static constexpr int kAllStaves = -1;

    // musicxml_writer.cpp
    void WriteHeader();
    void BuildExportParts();
    void WritePartList();
    void WriteDrumInstruments(const CMusicXmlExportPart& part);
    bool WritePart(const CMusicXmlExportPart& part, IProgress& progress);

    // writer_measures.cpp
    static int GetRequiredDivisions(const CPart& part);
    void WriteMeasure(const CSystem& bar);
    void WriteBarContent(const CSystem& bar, bool withSymbols);
    void WriteStaffSymbols(const CMeasure& measure);
    void WriteVerticalEvent(const CVerticalEventChunk& event);
    TTime ToDivisions(int ticks) const;
    TTime GetDuration(const CDurationChunk& member) const;
    void MoveTo(TTime time);

    // writer_notes.cpp
    void WriteStemNotes(const CDurationChunk& stem, bool withLyrics);
    void WritePitch(const CNoteBaseChunk& note);
    void WriteRest(const CDurationChunk& rest, bool withLyrics);
    void WriteBarRest();
    void WriteNoteBody(const CDurationChunk& member, const CNoteBaseChunk* note);
    void WriteVoice(int voice);
    void WriteNoteStaff(const CNoteBaseChunk* note);
    void WriteBeams(const CDurationChunk& stem);
    void WriteLyrics(const CVerticalEventChunk& event);
    std::string GetInstrumentId(const CMusicXmlExportPart& part, int key) const;

    // writer_notations.cpp
    void WriteNotations(const CDurationChunk& member, const CNoteBaseChunk* note, bool isFirstNote);
    void WriteTied(const CLongChunkData* tie, bool start);
    void WriteGlissando(const CLongChunkData* glissando, bool start);
    void WriteSpannerEnds(const CDurationChunk& member, KindTag kind);
    void WriteOrnaments(const CStemChunk& stem);
    void WriteTrill(const CLongChunkData& trill, const CStemChunk& stem);
    int TakeNumber(const CLongChunkData& spanner, bool start);

    // writer_attributes.cpp
    void WriteFirstAttributes(const CSystem& bar);
    void WriteBarAttributes(const CSystem& bar);
    bool HaveSameKey(int barIndex) const;
    void WriteStaffKeys(int barIndex);
    void WriteKey(const CKeySignatureChunk* key, int staffIndex);
    void WriteTime(const CTimeSignatureChunk* time);
    void WriteClef(const CClefChunk* clef, int staffIndex);
    void WriteStaffDetails(const CMeasure& measure, int staffIndex);
    void WriteMeasureStyles(const CSystem& bar, bool start);
    void WriteMeasureRepeatStops(const CSystem& bar);
    void WriteLeftBarline(const CBarlineChunk& barline);
    void WriteRightBarline(const CBarlineChunk& barline);
    const CMeasure& GetMeasure(int barIndex, int staffIndex) const;

    // writer_layout.cpp
    void WriteDefaults();
    void WritePrint(const CSystem& bar);
    void WriteLinePrint(const CScoreLine& line);
    void WriteStaffLayouts(const CScoreLine& line);

    // writer_directions.cpp
    static bool IsDirection(const CMeasureChunk& symbol);
    void WriteDirection(const CMeasureChunk& symbol);
    void WriteSpannerDirection(const CLongChunkEnd& marker);
    void WriteJumps(const CBarlineChunk& barline, bool left);

    CPart& m_part;
    CXmlWriter m_xml;
    int m_divisions = 1;
    std::vector<CMusicXmlExportPart> m_exportParts;

    // Where the walk stands.
    const CMusicXmlExportPart* m_current = nullptr;
    int m_staffIndex = 0;
    TTime m_time = 0;
    TTime m_barLength = 0;
    std::vector<TTime> m_ends; // Of the notes and rests so far in the bar.
    int m_repeatCount = 0;     // Of the section that is open.

    std::set<std::pair<int, int>> m_openWords; // By staff and verse.
    std::map<KindTag, CMusicXmlNumberTable> m_numbers;
};

} // namespace notavio
