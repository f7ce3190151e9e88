#include "base/progress.h"
#include "base/text.h"
#include "exchange/musicxml/musicxml_import.h"
#include "exchange/musicxml/musicxml_reader.h"
#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/symbols/barline_chunk.h"
#include "model/symbols/clef_chunk.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/key_signature_chunk.h"
#include "model/symbols/notes/note_chunk.h"
#include "model/symbols/notes/stem_chunk.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/dynamics_chunk.h"
#include "model/symbols/spanners/slur_chunk.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <fstream>

namespace notavio {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string Part(const std::string& measures, const std::string& id = "P1")
{
    return "<part id=\"" + id + "\">" + measures + "</part>";
}

std::string Score(const std::string& parts,
                  const std::string& list = "<score-part id=\"P1\"><part-name>A</part-name></score-part>")
{
    return "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>" + list + "</part-list>" + parts +
           "</score-partwise>";
}

std::string Note(const std::string& pitch, int duration, const std::string& type, const std::string& extra = "")
{
    const std::string step = pitch.substr(0, 1);
    const std::string octave = pitch.substr(pitch.size() - 1);
    const int alter = pitch.size() == 3 ? (pitch[1] == '#' ? 1 : -1) : 0;
    return "<note><pitch><step>" + step + "</step>" + (alter ? "<alter>" + std::to_string(alter) + "</alter>" : "") +
           "<octave>" + octave + "</octave></pitch><duration>" + std::to_string(duration) + "</duration>" + extra +
           "<type>" + type + "</type></note>";
}

constexpr const char* kQuarters = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                                  "</time><clef><sign>G</sign><line>2</line></clef></attributes>";

class CImported {
public:
    explicit CImported(const std::string& text)
    {
        m_score = std::make_unique<CScore>(&m_document);
        CUndoTransaction transaction(*m_score);
        CProgress progress;
        CQxXmlDocument xml;
        m_status = xml.LoadText(text);
        if (m_status)
            m_status = CMusicXmlReader(*m_score, progress).ReadDocument(transaction, xml);
    }

    const CStatus& Status() const { return m_status; }
    CSystemManager& Grid() const { return m_score->GetPart(0)->GetSystemManager(); }
    CMeasure& Measure(int bar, int staff = 0) const { return *Grid().GetMeasure(bar, staff); }

    // Each chord or rest as "time key,key/length" in quarters, "r" for a rest and "h" before a hidden one.
    std::vector<std::string> Describe(int bar, int staff = 0, int voice = -1) const
    {
        std::vector<std::string> found;
        for (const CVerticalEventChunk* event : Measure(bar, staff).GetVerticalEvents()) {
            for (const CDurationChunk* member : event->GetMembers()) {
                if (voice >= 0 && member->GetVoice() != voice)
                    continue;
                std::string keys;
                for (const CNoteBaseChunk* note : member->GetNotes())
                    keys += (keys.empty() ? "" : ",") + std::to_string(note->GetKey());
                const double quarter = kQuarterTicks;
                found.push_back(Format("%s%g %s/%g", member->IsHidden() ? "h" : "", event->GetTime() / quarter,
                                       keys.empty() ? "r" : keys.c_str(), member->GetLength(true) / quarter));
            }
        }
        return found;
    }

private:
    CScoreDocument m_document;
    std::unique_ptr<CScore> m_score;
    CStatus m_status;
};

TEST(XmlDocument, KeepsTextAndAttributesAndDecodesReferencesOnce)
{
    CQxXmlDocument document;
    ASSERT_TRUE(document.LoadText("<?xml version=\"1.0\"?><!DOCTYPE a><a b=\"1\" c=\"x&amp;y\"> x<e/>&amp;lt;"
                                  "<![CDATA[&lt;]]>\xC3\xA9 </a>"));
    const CQxXmlElement& root = *document.GetRoot();
    EXPECT_EQ(root.GetText(), " x&lt;&lt;\xC3\xA9 ");
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.GetAttribute("c"), "x&y");
    std::string value = "kept";
    EXPECT_FALSE(root.GetAttribute("d", value));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(root.GetFirstAttribute()->GetName(), "b");
}

TEST(XmlDocument, ReadsWindows1252AsWellAsWhatTheParserKnows)
{
    CQxXmlDocument document;
    ASSERT_TRUE(document.LoadText("<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>\x80 \xE9</a>"));
    EXPECT_EQ(document.GetRoot()->GetText(), "\xE2\x82\xAC \xC3\xA9");
    EXPECT_FALSE(document.LoadText("<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><a/>"));
}

TEST(XmlDocument, LoadsFilesWhateverTheirLengthInBlocks)
{
    const CTempFolder folder;
    for (const std::size_t size : {1023, 1024, 1025, 2048, 5000}) {
        const std::string text = "<a>" + std::string(size - 7, 'x') + "</a>";
        std::ofstream(folder / "file.xml", std::ios::binary) << text;
        CQxXmlDocument document;
        ASSERT_TRUE(document.Load(folder / "file.xml")) << size;
        EXPECT_EQ(document.GetRoot()->GetText().size(), size - 7);
    }
    CQxXmlDocument missing;
    EXPECT_FALSE(missing.Load(folder / "none.xml"));
}

TEST(XmlDocument, RefusesBrokenInputWithTheLine)
{
    CQxXmlDocument document;
    const CStatus cut = document.LoadText("<a>\n<b>\n<c>");
    ASSERT_FALSE(cut);
    EXPECT_THAT(cut.Error().message, HasSubstr("line 3"));
    EXPECT_EQ(document.GetRoot(), nullptr);
    EXPECT_FALSE(document.LoadText("not XML at all"));
    std::string deep;
    for (int level = 0; level <= CQxXmlDocument::kMaxDepth; ++level)
        deep += "<a>";
    EXPECT_THAT(document.LoadText(deep).Error().message, HasSubstr("nested too deeply"));
}

TEST(XmlDocument, NeverLoadsAnOutsideEntity)
{
    const CTempFolder folder;
    std::ofstream(folder / "secret.txt") << "secret";
    const std::string text = "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + (folder / "secret.txt").string() + "\">]><a>&e;</a>";
    CQxXmlDocument document;
    if (document.LoadText(text)) {
        EXPECT_THAT(document.GetRoot()->GetText(), testing::Not(HasSubstr("secret")));
    }
}

TEST(MusicXmlReader, ReadsAlterationsAndKeepsThemAcrossTies)
{
    const CImported imported(
        Score(Part("<measure>" + std::string(kQuarters) + Note("F#4", 1, "quarter") + Note("F4", 1, "quarter") +
                   Note("Bb4", 1, "quarter") + Note("F#4", 1, "quarter", "<tie type=\"start\"/>") +
                   "</measure><measure>" + Note("F#4", 4, "whole", "<tie type=\"stop\"/>") + "</measure>")));
    ASSERT_TRUE(imported.Status()) << imported.Status().Error().message;
    EXPECT_THAT(imported.Describe(0), ElementsAre("0 66/1", "1 65/1", "2 70/1", "3 66/1"));
    EXPECT_THAT(imported.Describe(1), ElementsAre("0 66/4"));
    const auto* tied = static_cast<const CNoteChunk*>(imported.Measure(1).GetVerticalEvents()[0]->GetNotes()[0]);
    EXPECT_NE(tied->GetPrevTiedNote(), nullptr);
}

TEST(MusicXmlReader, KeepsExactOnsetsWithFineDivisionsAndCompoundBeats)
{
    // 5/8 as 3+2 at 10080 divisions to the quarter; the second bar is overfull.
    const std::string attributes = "<attributes><divisions>10080</divisions><time><beats>3+2</beats>"
                                   "<beat-type>8</beat-type></time></attributes>";
    std::string first = "<measure>" + attributes;
    for (int i = 0; i < 5; ++i)
        first += Note("C5", 5040, "eighth");
    const CImported imported(
        Score(Part(first + "</measure><measure>" + Note("C5", 10080 * 3, "half", "<dot/>") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0), ElementsAre("0 72/0.5", "0.5 72/0.5", "1 72/0.5", "1.5 72/0.5", "2 72/0.5"));
    EXPECT_EQ(imported.Grid().GetSystem(0)->GetLength(), kQuarterTicks * 5 / 2);
    EXPECT_THAT(imported.Describe(1), ElementsAre("0 72/3"));
}

// Hidden rests end where other voices have notes, so that their columns keep the order of time.
TEST(MusicXmlReader, GivesEachVoiceOneSlotPerStaffAndFillsGapsWithHiddenRests)
{
    const std::string attributes = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type>"
                                   "</time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                   "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
    const auto voiced = [](const std::string& pitch, int duration, const std::string& type, int voice, int staff) {
        return Note(pitch, duration, type,
                    "<voice>" + std::to_string(voice) + "</voice>" + "<staff>" + std::to_string(staff) + "</staff>");
    };
    const std::string measure =
        "<measure>" + attributes + voiced("E5", 8, "whole", 1, 1) + "<backup><duration>8</duration></backup>" +
        "<forward><duration>2</duration></forward>" + voiced("C5", 2, "quarter", 2, 1) +
        "<backup><duration>4</duration></backup>" + voiced("C3", 4, "half", 5, 2) + voiced("D3", 4, "half", 5, 2) +
        "<backup><duration>8</duration></backup>" + voiced("G2", 1, "eighth", 6, 2) + "</measure>";
    const CImported imported(Score(Part(measure)));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0, 0, 1), ElementsAre("h0 r/0.5", "h0.5 r/0.5", "1 72/1", "h2 r/2"));
    EXPECT_THAT(imported.Describe(0, 1, 0), ElementsAre("0 48/2", "2 50/2"));
    EXPECT_THAT(imported.Describe(0, 1, 1), ElementsAre("0 43/0.5", "h0.5 r/0.5", "h1 r/1", "h2 r/2"));
}

TEST(MusicXmlReader, MakesTupletsFromTimeModificationsInTheirOwnVoice)
{
    const std::string triplet = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>"
                                "</time-modification>";
    std::string measure = "<measure><attributes><divisions>3</divisions><time><beats>2</beats><beat-type>4"
                          "</beat-type></time></attributes>";
    for (int i = 0; i < 3; ++i)
        measure += Note("G4", 1, "eighth", "<voice>1</voice>" + triplet);
    measure += Note("A4", 3, "quarter", "<voice>1</voice>");
    measure += "<backup><duration>6</duration></backup>" + Note("C4", 6, "half", "<voice>2</voice>");
    // What a voice leaves of a triplet is filled under hidden ones.
    measure += "<backup><duration>6</duration></backup>" + Note("G5", 1, "eighth", "<voice>3</voice>" + triplet) +
               "<forward><duration>1</duration></forward>" + Note("A5", 1, "eighth", "<voice>3</voice>" + triplet) +
               "<forward><duration>3</duration></forward>";
    const CImported imported(Score(Part(measure + "</measure>")));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0, 0, 2),
                ElementsAre("0 79/0.333333", "h0.333333 r/0.333333", "0.666667 81/0.333333", "h1 r/1"));
    EXPECT_THAT(imported.Describe(0, 0, 0),
                ElementsAre("0 67/0.333333", "0.333333 67/0.333333", "0.666667 67/0.333333", "1 69/1"));
    EXPECT_THAT(imported.Describe(0, 0, 1), ElementsAre("0 60/2"));
}

TEST(MusicXmlReader, TakesTheNearestClefAndTheKeysAndLinesOfOneStaff)
{
    const std::string attributes = "<attributes><divisions>1</divisions><key number=\"2\"><fifths>-2</fifths></key>"
                                   "<time><beats>1</beats><beat-type>4</beat-type></time><staves>2</staves>"
                                   "<clef number=\"1\"><sign>G</sign><line>1</line></clef>"
                                   "<clef number=\"2\"><sign>F</sign><line>4</line><clef-octave-change>-1"
                                   "</clef-octave-change></clef><staff-details number=\"2\"><staff-lines>4"
                                   "</staff-lines></staff-details></attributes>";
    const CImported imported(Score(Part("<measure>" + attributes + Note("G4", 1, "quarter", "<staff>1</staff>") +
                                        "<backup><duration>1</duration></backup>" +
                                        Note("B2", 1, "quarter", "<staff>2</staff>") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    EXPECT_EQ(imported.Measure(0, 0).FindStartClef()->GetKind(), ClefKind::Treble);
    EXPECT_EQ(imported.Measure(0, 1).FindStartClef()->GetKind(), ClefKind::BassOctaveDown);
    EXPECT_EQ(imported.Measure(0, 1).GetKeySignature()->GetKey().GetFifths(), -2);
    EXPECT_TRUE(!imported.Measure(0, 0).GetKeySignature() ||
                imported.Measure(0, 0).GetKeySignature()->GetKey().GetFifths() == 0);
    EXPECT_EQ(imported.Measure(0, 0).GetLineCount(), 5);
    EXPECT_EQ(imported.Measure(0, 1).GetLineCount(), 4);
    EXPECT_THAT(imported.Describe(0, 0), ElementsAre("0 67/1"));
    EXPECT_THAT(imported.Describe(0, 1), ElementsAre("0 47/1"));
}

TEST(MusicXmlReader, JoinsChordNotesFromTheNextStaffToTheirStem)
{
    const std::string attributes = "<attributes><divisions>1</divisions><time><beats>1</beats><beat-type>4</beat-type>"
                                   "</time><staves>2</staves><clef number=\"2\"><sign>F</sign><line>4</line></clef>"
                                   "</attributes>";
    const CImported imported(Score(Part("<measure>" + attributes + Note("C5", 1, "quarter", "<staff>1</staff>") +
                                        "<note><chord/><pitch><step>E</step><alter>-1</alter><octave>3</octave>"
                                        "</pitch><duration>1</duration><staff>2</staff><type>quarter</type></note>"
                                        "</measure>")));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0, 0), ElementsAre("0 51,72/1"));
    EXPECT_THAT(imported.Describe(0, 1), ElementsAre());
}

TEST(MusicXmlReader, KeepsStemsUnderABeamFromTheNextStaff)
{
    const std::string attributes = "<attributes><divisions>2</divisions><time><beats>1</beats><beat-type>4</beat-type>"
                                   "</time><staves>2</staves><clef number=\"2\"><sign>F</sign><line>4</line></clef>"
                                   "</attributes>";
    const CImported imported(Score(
        Part("<measure>" + attributes +
             Note("C5", 1, "eighth", "<voice>1</voice><staff>1</staff><beam number=\"1\">begin</beam>") +
             Note("C3", 1, "eighth", "<voice>1</voice><staff>2</staff><beam number=\"1\">end</beam>") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0, 0), ElementsAre("0 72/0.5", "0.5 48/0.5"));
    EXPECT_THAT(imported.Describe(0, 1), ElementsAre());
    const auto events = imported.Measure(0).GetVerticalEvents();
    ASSERT_TRUE(events[0]->GetMembers()[0]->GetBeam());
    EXPECT_EQ(events[0]->GetMembers()[0]->GetBeam(), events[1]->GetMembers()[0]->GetBeam());
}

TEST(MusicXmlReader, ReadsRepeatsAndEndingsWhateverTheBarStyle)
{
    const std::string whole = Note("C5", 4, "whole");
    const CImported imported(Score(Part(
        "<measure>" + std::string(kQuarters) + "<barline location=\"left\"><repeat direction=\"forward\"/></barline>" +
        whole + "</measure><measure><barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>" +
        whole +
        "<barline location=\"right\"><ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\" times=\"3\"/>"
        "</barline></measure><measure><barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>" +
        whole + "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/></barline></measure>")));
    ASSERT_TRUE(imported.Status());
    const CSystemManager& grid = imported.Grid();
    EXPECT_TRUE(IsLeftRepeat(grid.GetSystem(0)->GetStartBarline()->GetType()));
    EXPECT_TRUE(IsRightRepeat(grid.GetSystem(1)->GetEndBarline()->GetType()));
    EXPECT_EQ(grid.GetSystem(0)->GetStartBarline()->GetRepeatCount(), 3);
    EXPECT_EQ(grid.GetSystem(1)->GetStartBarline()->GetEndingMask(), 1U);
    EXPECT_EQ(grid.GetSystem(2)->GetStartBarline()->GetEndingMask(), 2U);
    EXPECT_TRUE(grid.GetSystem(2)->GetEndBarline()->EndsEnding());
}

TEST(MusicXmlReader, KeepsSlursThatMeetHiddenNotesAndNamedVerses)
{
    const auto slur = [](const std::string& marks) { return "<notations>" + marks + "</notations>"; };
    const std::string lyric = "<lyric number=\"verse\"><text>l\xC3\xA0</text></lyric>";
    const CImported imported(
        Score(Part("<measure>" + std::string(kQuarters) + Note("C5", 1, "quarter", slur("<slur type=\"start\"/>")) +
                   Note("D5", 1, "quarter", slur("<slur type=\"stop\"/><slur type=\"start\"/>")) +
                   Note("E5", 1, "quarter", slur("<slur type=\"stop\"/>")) +
                   "<note print-object=\"no\"><pitch><step>F</step><octave>5</octave></pitch><duration>1</duration>"
                   "<type>quarter</type>" +
                   lyric + "</note></measure>")));
    ASSERT_TRUE(imported.Status());
    const auto& spanners = imported.Measure(0).GetStaff()->GetSpanners();
    EXPECT_EQ(std::ranges::count(spanners, tag::kSlur, [](const auto& spanner) { return spanner->GetTag(); }), 2);
    const auto events = imported.Measure(0).GetVerticalEvents();
    EXPECT_TRUE(events.back()->GetMembers()[0]->IsHidden());
    EXPECT_EQ(events.back()->GetLyric(0).GetText(), "l\xC3\xA0");
}

TEST(MusicXmlReader, GivesDrumNotesTheInstrumentsOfThePartList)
{
    const std::string list = "<score-part id=\"P1\"><part-name>Drums</part-name><midi-instrument id=\"P1-S\">"
                             "<midi-unpitched>58</midi-unpitched></midi-instrument></score-part>";
    const CImported imported(Score(Part("<measure><attributes><divisions>1</divisions><time><beats>1</beats>"
                                        "<beat-type>4</beat-type></time><clef><sign>percussion</sign></clef>"
                                        "</attributes><note><unpitched><display-step>C</display-step>"
                                        "<display-octave>5</display-octave></unpitched><duration>1</duration>"
                                        "<instrument id=\"P1-S\"/><type>quarter</type></note></measure>"),
                                   list));
    ASSERT_TRUE(imported.Status());
    EXPECT_THAT(imported.Describe(0), ElementsAre("0 57/1"));
}

TEST(MusicXmlReader, GivesTwoVoicesThatSingOtherWordsAVerseEach)
{
    const auto sung = [](const std::string& pitch, int voice, const std::string& text) {
        return Note(pitch, 2, "half",
                    "<voice>" + std::to_string(voice) + "</voice><lyric number=\"1\"><text>" + text +
                        "</text></lyric>");
    };
    const CImported imported(Score(Part("<measure>" + std::string(kQuarters) + sung("E5", 1, "Ah") +
                                        sung("D5", 1, "one") + "<backup><duration>4</duration></backup>" +
                                        sung("C5", 2, "Ah") + sung("B4", 2, "two") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    const auto events = imported.Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]->GetLyric(0).GetText(), "Ah");
    EXPECT_TRUE(events[0]->GetLyric(1).IsEmpty());
    EXPECT_EQ(events[1]->GetLyric(0).GetText(), "one");
    EXPECT_EQ(events[1]->GetLyric(1).GetText(), "two");
}

TEST(MusicXmlReader, MakesTrueBarRestsWithoutAType)
{
    const CImported imported(
        Score(Part("<measure><attributes><divisions>2</divisions><time><beats>5</beats><beat-type>4</beat-type></time>"
                   "</attributes><note><rest/><duration>10</duration></note></measure><measure>" +
                   Note("C5", 10, "whole", "<dot/><dot/>") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    const CDurationChunk& rest = *imported.Measure(0).GetVerticalEvents()[0]->GetMembers()[0];
    EXPECT_TRUE(rest.IsMeasureRest());
    EXPECT_EQ(rest.GetLength(false), kQuarterTicks * 5);
}

TEST(MusicXmlReader, PutsDynamicsAndHairpinsBelowTheStaffWhereTheFileSays)
{
    const auto direction = [](const std::string& placement, const std::string& type) {
        return "<direction" + placement + "><direction-type>" + type + "</direction-type></direction>";
    };
    const CImported imported(Score(Part(
        "<measure>" + std::string(kQuarters) + direction(" placement=\"below\"", "<dynamics><p/></dynamics>") +
        direction(" placement=\"below\"", "<wedge type=\"crescendo\"/>") + Note("C5", 1, "quarter") +
        Note("D5", 1, "quarter") + direction("", "<wedge type=\"stop\"/>") +
        direction(" placement=\"above\"", "<dynamics><f/></dynamics>") + Note("E5", 2, "half") + "</measure><measure>" +
        direction(" placement=\"below\"", "<dynamics><p/></dynamics>") + Note("E3", 4, "whole") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    const auto marks = imported.Measure(0).ListChunks<CDynaSymbolChunk>(tag::kDynamics);
    ASSERT_EQ(marks.size(), 2U);
    const auto heightOf = [](const CDynaSymbolChunk* mark) { return StepOf(FromFine(mark->GetY())); };
    EXPECT_LT(heightOf(marks[0]), 0);
    EXPECT_GT(heightOf(marks[1]), 8);
    // Under a low note the mark goes lower still.
    const CDynaSymbolChunk* underLowNote = imported.Measure(1).ListChunks<CDynaSymbolChunk>(tag::kDynamics).at(0);
    EXPECT_LE(heightOf(underLowNote) + 5, StepOf(FromFine(imported.Measure(1).GetVerticalEvents()[0]->GetBottom())));
    EXPECT_LT(heightOf(underLowNote), heightOf(marks[0]));
    const auto& spanners = imported.Measure(0).GetStaff()->GetSpanners();
    ASSERT_EQ(spanners.size(), 1U);
    EXPECT_LT(StepOf(FromFine(spanners.front()->GetPlacement())), 0);
    // The hairpin that begins with the first mark begins after it.
    EXPECT_GT(spanners.front()->GetStartMarker()->GetPosition(), marks[0]->GetPosition());
    EXPECT_LT(spanners.front()->GetStartMarker()->GetPosition(),
              imported.Measure(0).GetVerticalEvents()[1]->GetPosition());
}

TEST(MusicXmlReader, SpacesTheBarsItReads)
{
    const CImported imported(Score(Part("<measure>" + std::string(kQuarters) + Note("C5", 2, "half") +
                                        Note("D5", 1, "quarter") + Note("E5", 1, "quarter") + "</measure>")));
    ASSERT_TRUE(imported.Status());
    const auto events = imported.Measure(0).GetVerticalEvents();
    ASSERT_EQ(events.size(), 3U);
    const int afterHalf = events[1]->GetPosition() - events[0]->GetPosition();
    const int afterQuarter = events[2]->GetPosition() - events[1]->GetPosition();
    EXPECT_GT(afterHalf, afterQuarter);
    EXPECT_LT(afterHalf, 2 * afterQuarter);
    EXPECT_GT(events[0]->GetPosition(), 0);
}

TEST(MusicXmlReader, RefusesWhatIsNoPartwiseScoreAndSurvivesAbsurdNumbers)
{
    EXPECT_THAT(CImported("<score-timewise/>").Status().Error().message, HasSubstr("timewise"));
    EXPECT_FALSE(CImported("<html/>").Status());
    EXPECT_FALSE(CImported(Score("")).Status());
    EXPECT_FALSE(CImported(Score(Part("<measure>"))).Status());

    const CImported absurd(Score(
        Part("<measure><attributes><divisions>-3</divisions><staves>100000</staves><time><beats>99999999999</beats>"
             "<beat-type>0</beat-type></time><staff-details><staff-lines>-7</staff-lines></staff-details></attributes>"
             "<note><pitch><step>Q</step><octave>400</octave></pitch><duration>-5</duration><voice>x</voice>"
             "<staff>999</staff><time-modification><actual-notes>0</actual-notes><normal-notes>9999</normal-notes>"
             "</time-modification></note><backup><duration>99999999999999999999</duration></backup>"
             "<note><rest/><duration>1</duration><lyric number=\"-4\"><text>x</text></lyric></note></measure>")));
    EXPECT_TRUE(absurd.Status());
    EXPECT_LE(absurd.Grid().GetStaffCount(), CMusicXmlReader::kMaxStavesPerPart);

    // More staves than a part can hold: the last ones share.
    std::string list;
    std::string parts;
    for (int part = 1; part <= 8; ++part) {
        const std::string id = "P" + std::to_string(part);
        list += "<score-part id=\"" + id + "\"/>";
        parts += Part("<measure><attributes><staves>16</staves></attributes>" +
                          Note("C5", 1, "quarter", "<staff>16</staff>") + "</measure>",
                      id);
    }
    const CImported crowded(Score(parts, list));
    ASSERT_TRUE(crowded.Status());
    EXPECT_EQ(crowded.Grid().GetStaffCount(), CSystemManager::kMaxStaffCount);
}

TEST(MusicXmlImport, GivesTheDocumentTheScoreOrLeavesItAsItWas)
{
    const CTempFolder folder;
    std::ofstream(folder / "song.xml") << Score(
        Part("<measure>" + std::string(kQuarters) + Note("C5", 4, "whole") + "</measure>"));
    std::ofstream(folder / "broken.xml") << "<score-partwise><part-list>";
    CScoreDocument document;
    CProgress progress;
    ASSERT_TRUE(ImportMusicXml(document, folder / "song.xml", progress));
    ASSERT_EQ(document.GetScore().GetPartCount(), 1);
    const CScore* before = &document.GetScore();
    const CStatus broken = ImportMusicXml(document, folder / "broken.xml", progress);
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.Error().message, HasSubstr("broken.xml"));
    EXPECT_EQ(&document.GetScore(), before);
}

} // namespace
} // namespace notavio
