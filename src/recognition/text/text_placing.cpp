#include "recognition/text/text_placing.h"

#include "base/text.h"
#include "model/score/measure.h"
#include "model/symbols/guitar_chord_chunk.h"
#include "model/symbols/long_chunk_data.h"
#include "model/symbols/notes/vertical_event_chunk.h"
#include "model/symbols/spanners/all8_chunk.h"
#include "model/symbols/spanners/tempo_chunk.h"
#include "ocr/text_recognizer.h"
#include "recognition/builder/score_builder.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/page/page_state.h"
#include "recognition/text/chord_name.h"
#include "recognition/text/text_expression.h"

#include <algorithm>

namespace notavio {
namespace {

// Lyrics begin within three staff heights under their staff, and each further verse within two of the one above.
constexpr int kFirstVerseReach = 3;
constexpr int kNextVerseReach = 2;
constexpr int kMaxVerses = 8;
// Words of one text block stand closer than twice the height of the line's tallest word.
constexpr int kBlockGapPerHeight = 2;
// Where no verse has been found in that place of the system yet, a line without hyphens needs this many words under
// notes to be taken for lyrics.
constexpr int kUnbrokenLyricWords = 3;
constexpr std::size_t kLongestDynamicWord = 4;
// A space between two words that ran together is far wider than the gaps between their letters.
constexpr int kWordGapPerLetterGap = 3;

bool IsSeparatorWord(const COcrItem& word)
{
    return word.text == "-" || word.text == "_";
}

std::string WithoutMarks(std::string text, std::string_view marks)
{
    std::erase_if(text, [marks](char character) { return marks.find(character) != std::string_view::npos; });
    return text;
}

// A dynamic mark of the music font, read as letters; no syllable is spelt like one.
bool IsDynamicWord(const COcrItem& word)
{
    const std::string letters = WithoutMarks(word.text, "~*@^$.");
    if (letters.empty() || letters.size() > kLongestDynamicWord || !std::ranges::all_of(letters, [](char c) {
            return std::string_view("pfmszrPFMSZ").find(c) != std::string_view::npos;
        }))
        return false;
    const TTextExpression* expression = LookUpTextExpression(letters);
    return word.IsMostlyItalic() || (expression && std::holds_alternative<DynamicsKind>(expression->meaning));
}

// The letters of the music font's dynamics are often read as capitals, as in "fP".
void SpellDynamicsSmall(TOcrWordLine& line)
{
    for (COcrItem& word : line.words) {
        if (!word.used && IsDynamicWord(word))
            word.text = ToLowerAscii(WithoutMarks(word.text, "~*@^$."));
    }
}

// A "-" between two syllables, or a word that runs together at one. A direction may trail dashes too, as in
// "cresc. - - f", but it does not begin with a direction.
bool HasSyllableBreak(const TOcrWordLine& line)
{
    const std::vector<COcrItem>& words = line.words;
    const auto isSyllable = [](const COcrItem& word) { return HasLetter(word.text) && !IsDynamicWord(word); };
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string& text = words[index].text;
        const std::size_t hyphen = text.find('-');
        if (hyphen != std::string::npos && hyphen > 0 && hyphen + 1 < text.size() && HasLetter(text))
            return true;
        if (text == "-" && index > 0 && index + 1 < words.size() && isSyllable(words[index - 1]) &&
            isSyllable(words[index + 1]) && !LookUpTextExpression(words[index - 1].text))
            return true;
    }
    return false;
}

// Counted in letters of the words that have any; hyphens and numbers do not count.
bool IsMostlyItalic(const TOcrWordLine& line)
{
    int letters = 0;
    int italic = 0;
    for (const COcrItem& word : line.words) {
        if (HasLetter(word.text)) {
            letters += static_cast<int>(word.text.size());
            italic += word.italic;
        }
    }
    return 2 * italic > letters;
}

class CTextLineReader {
public:
    CTextLineReader(TPageState& page, CScoreBuilder& builder) : m_page(page), m_builder(builder) {}

    void ReadTextLine(TOcrWordLine& line);

private:
    void ReadGuitarChords(TOcrWordLine& line, int top);
    bool ReadTextExpressions(TOcrWordLine& line, int top);
    bool ReadTextExpression(std::string_view text, const TRect& box, int staff);
    void MakeExpression(const TTextExpression& expression, const TRect& box, int staff);
    bool IsLyricLine(const TOcrWordLine& line, int top) const;
    bool IsSungStaff(int key) const;
    int CountWordsOverNotes(const TOcrWordLine& line, int key) const;
    void ReadLyrics(TOcrWordLine& line, int top);
    std::vector<COcrItem> GatherSyllables(const TOcrWordLine& line, std::span<CVerticalEventChunk* const> events) const;
    void SplitAcrossNotes(const COcrItem& word, std::span<CVerticalEventChunk* const> events,
                          std::vector<COcrItem>& syllables) const;
    void SetLyricReference(const CVerticalEventChunk& first, int staff, int top);
    void ReadTextBlocks(TOcrWordLine& line, int top, int height, bool italic);
    void CloseTextBlock(std::string& text, TRect& box, bool isLast, int staff, int height, bool italic);
    bool LiesOnChordDiagram(const COcrItem& word) const;

    TPageState& m_page;
    CScoreBuilder& m_builder;
};

void CTextLineReader::ReadTextLine(TOcrWordLine& line)
{
    if (line.words.empty())
        return;
    const int id = line.words.front().lineId;
    const bool italic = line.IsItalic();
    const int height = 2 * m_page.text->GetLineCapHeight(id);
    int top = m_page.text->GetLineTop(id);
    if (top < 0)
        top = line.words.front().rect.top;

    ReadGuitarChords(line, top);
    SpellDynamicsSmall(line);
    // Sung words may look like directions ("Spi - rit", "fine"), so lyric lines are told apart first.
    if (IsLyricLine(line, top)) {
        ReadLyrics(line, top);
        return;
    }
    if (ReadTextExpressions(line, top))
        return;
    ReadTextBlocks(line, top, height, italic);
}

bool CTextLineReader::LiesOnChordDiagram(const COcrItem& word) const
{
    if (m_page.locator->HitsGuitarChord(word.rect))
        return true;
    // The frame test widens the box it is given; the word keeps its own.
    TRect box = word.rect;
    return m_page.locator->HitsGuitarFrame(box);
}

void CTextLineReader::ReadGuitarChords(TOcrWordLine& line, int top)
{
    const int staff = m_page.systems.FirstStaffKeyBelow(top);
    if (staff < 0 || !IsChordLine(line))
        return;
    const ChordDisplay display = m_page.options.chordsAsNames ? ChordDisplay::NameOnly : ChordDisplay::AsDocument;
    for (COcrItem& word : line.words) {
        if (word.used || LiesOnChordDiagram(word))
            continue;
        if (const std::optional<CGuitarChordDef> chord = ParseChordName(word.text)) {
            m_builder.MakeGuitarChord(staff, word.rect, *chord, true, display);
            m_page.findings.AddBox("chords", word.rect, FindingColor::Purple, word.GetText());
            word.used = true;
        }
    }
}

bool CTextLineReader::ReadTextExpressions(TOcrWordLine& line, int top)
{
    const int staff = m_page.systems.StaffKeyBelow(top);
    for (const TFoundExpression& found : TakeTextExpressions(line))
        MakeExpression(*found.expression, found.box, staff);
    return std::ranges::all_of(line.words, &COcrItem::used);
}

bool CTextLineReader::ReadTextExpression(std::string_view text, const TRect& box, int staff)
{
    const TTextExpression* expression = LookUpTextExpression(text);
    if (expression)
        MakeExpression(*expression, box, staff);
    return expression != nullptr;
}

void CTextLineReader::MakeExpression(const TTextExpression& expression, const TRect& box, int staff)
{
    m_page.findings.AddBox("directions", box, FindingColor::Orange, expression.text);
    // Marks that stand between two staves belong to the nearer one.
    const int nearest = m_page.systems.NearestStaffKey(box.Center().y);
    const auto setText = [&](CLongChunkData* spanner) {
        if (spanner && !expression.displayText.empty())
            spanner->SetCustomText(std::string(expression.displayText));
    };
    std::visit(
        [&](auto meaning) {
            using TMeaning = decltype(meaning);
            if constexpr (std::is_same_v<TMeaning, DynamicsKind>) {
                // A mark that the scanner found already is made from its own list.
                if (!m_page.locator->HitsDynamicOrPedal(box))
                    m_builder.MakeDynamic(nearest, box, meaning);
            } else if constexpr (std::is_same_v<TMeaning, TempoWord>) {
                m_builder.MakeTempoSymbol(staff, box, meaning);
            } else if constexpr (std::is_same_v<TMeaning, JumpKind>) {
                m_builder.MakeJump(staff, box, meaning);
            } else {
                switch (meaning) {
                case SpannerWord::Trill: m_builder.MakeTrill(staff, box); break;
                case SpannerWord::Crescendo:
                case SpannerWord::Diminuendo:
                    setText(m_builder.MakeCrescendo(nearest, box, meaning == SpannerWord::Crescendo));
                    break;
                case SpannerWord::Accelerando:
                case SpannerWord::Decelerando:
                case SpannerWord::Ritardando:
                    setText(m_builder.MakeAccelerando(staff, box, TempoChange(meaning)));
                    break;
                case SpannerWord::OctaveUp:
                case SpannerWord::OctaveDown:
                    // The label of an octave line that was found with it is already part of that line.
                    if (m_page.locator->HitsOctaveLine(box))
                        break;
                    if (auto* octave = static_cast<CAll8ChunkData*>(m_builder.MakeOttava(nearest, box)))
                        octave->SetKind(meaning == SpannerWord::OctaveUp ? OctaveShift::Up : OctaveShift::Down);
                    break;
                }
            }
        },
        expression.meaning);
}

// Under a staff, near enough to it or to the verse above. Directions are printed there too, but they are set in
// italics or read as such, and they do not break into syllables.
bool CTextLineReader::IsLyricLine(const TOcrWordLine& line, int top) const
{
    const int key = m_page.systems.StaffKeyAbove(top);
    const TRecogStaff* staff = key >= 0 ? m_page.systems.GetStaff(key) : nullptr;
    if (!staff || (!m_page.options.lyricsOutsideSystems && staff->IsLastInSystem()))
        return false;
    const int height = staff->box.bottom - staff->box.top;
    if (staff->lyricLineCount == 0 && top - staff->box.bottom > kFirstVerseReach * height)
        return false;
    if (staff->lyricLineCount > 0 && top - staff->lastLyricRow > kNextVerseReach * height)
        return false;
    if (staff->lyricLineCount >= kMaxVerses)
        return false;
    if (HasSyllableBreak(line))
        return true;
    if (IsMostlyItalic(line))
        return false;
    TOcrWordLine trial = line;
    TakeTextExpressions(trial);
    if (std::ranges::all_of(trial.words, &COcrItem::used))
        return false;
    // A staff that is sung has its words under it in every system; one that is not needs more to go on.
    const int needed = IsSungStaff(key) ? 1 : kUnbrokenLyricWords;
    return CountWordsOverNotes(line, key) >= needed;
}

bool CTextLineReader::IsSungStaff(int key) const
{
    for (const TRecogSystem& system : m_page.systems.systems) {
        const auto own = std::ranges::find(system.staves, key, &TRecogStaff::key);
        if (own == system.staves.end())
            continue;
        const std::size_t place = own - system.staves.begin();
        return std::ranges::any_of(m_page.systems.systems, [place](const TRecogSystem& other) {
            return place < other.staves.size() && other.staves[place].lyricLineCount > 0;
        });
    }
    return false;
}

int CTextLineReader::CountWordsOverNotes(const TOcrWordLine& line, int key) const
{
    const std::vector<CVerticalEventChunk*> events = m_builder.CollectSystemEvents(key);
    return static_cast<int>(std::ranges::count_if(line.words, [&](const COcrItem& word) {
        return !word.used && HasLetter(word.text) && !IsDynamicWord(word) && FindEventUnder(events, word.rect);
    }));
}

std::vector<COcrItem> CTextLineReader::GatherSyllables(const TOcrWordLine& line,
                                                       std::span<CVerticalEventChunk* const> events) const
{
    std::vector<COcrItem> syllables;
    for (const COcrItem& word : line.words) {
        if (word.used)
            continue;
        // Crowded syllables run together at their hyphens.
        if (word.text.size() > 1 && word.text.find('-') != std::string::npos)
            std::ranges::move(m_page.text->SplitAtHyphens(word), std::back_inserter(syllables));
        else
            SplitAcrossNotes(word, events, syllables);
    }
    return syllables;
}

// Under crowded notes two short words may be read as one. Where the widest gap between its letters parts two halves
// that stand under different notes, the word is two.
void CTextLineReader::SplitAcrossNotes(const COcrItem& word, std::span<CVerticalEventChunk* const> events,
                                       std::vector<COcrItem>& syllables) const
{
    std::vector<const COcrItem*> letters;
    for (const COcrItem& character : m_page.text->GetCharacters()) {
        if (character.lineId == word.lineId && word.rect.Contains(character.rect))
            letters.push_back(&character);
    }
    std::ranges::sort(letters, {}, [](const COcrItem* letter) { return letter->rect.left; });
    std::string spelt;
    for (const COcrItem* letter : letters)
        spelt += letter->text;
    if (letters.size() < 2 || spelt != word.text) {
        syllables.push_back(word);
        return;
    }

    std::vector<int> gaps;
    for (std::size_t index = 1; index < letters.size(); ++index)
        gaps.push_back(letters[index]->rect.left - letters[index - 1]->rect.right);
    // A comma inside the word ends the first of the two, however close the next one follows.
    const std::size_t comma = word.text.find_first_of(",;!?");
    const bool endsAtComma = comma != std::string::npos && comma + 1 < word.text.size();
    const std::size_t widest = endsAtComma ? comma : std::ranges::max_element(gaps) - gaps.begin();
    std::vector<int> sorted = gaps;
    std::ranges::sort(sorted);
    const int usual = endsAtComma ? 0 : std::max(1, sorted[sorted.size() / 2]);

    COcrItem left = word;
    COcrItem right = word;
    left.rect.right = letters[widest]->rect.right;
    left.text = word.text.substr(0, widest + 1);
    right.rect.left = letters[widest + 1]->rect.left;
    right.text = word.text.substr(widest + 1);
    CVerticalEventChunk* leftEvent = FindEventUnder(events, left.rect);
    CVerticalEventChunk* rightEvent = FindEventUnder(events, right.rect);
    if (gaps[widest] < kWordGapPerLetterGap * usual || !leftEvent || !rightEvent || leftEvent == rightEvent ||
        !HasLetter(left.text) || !HasLetter(right.text)) {
        syllables.push_back(word);
        return;
    }
    syllables.push_back(std::move(left));
    SplitAcrossNotes(right, events, syllables);
}

void CTextLineReader::ReadLyrics(TOcrWordLine& line, int top)
{
    const int key = m_page.systems.StaffKeyAbove(top);
    TRecogStaff& staff = *m_page.systems.GetStaff(key);
    if (!HasLetterWord(line))
        return;
    const std::vector<CVerticalEventChunk*> events = m_builder.CollectSystemEvents(key);
    const std::vector<COcrItem> words = GatherSyllables(line, events);
    const int verse = staff.lyricLineCount++;
    staff.lastLyricRow = top;

    CVerticalEventChunk* first = nullptr;
    for (std::size_t index = 0; index < words.size(); ++index) {
        const COcrItem& word = words[index];
        char separator = CLyricSyllable::kSpace;
        if (index + 1 < words.size() && IsSeparatorWord(words[index + 1]))
            separator = words[++index].text.front();
        if (IsDynamicWord(word)) {
            ReadTextExpression(word.text, word.rect, key);
            continue;
        }
        CVerticalEventChunk* event = FindEventUnder(events, word.rect);
        if (!event || IsSeparatorWord(word))
            continue;
        if (!first)
            first = event;
        std::string text = WithoutMarks(word.text, "~");
        std::ranges::replace(text, '%', 'b');
        if (text.empty())
            continue;
        if (text.back() == '_') {
            text.pop_back();
            separator = CLyricSyllable::kExtender;
            if (CVerticalEventChunk* next = event->GetNext())
                next->SetLyric(verse, {"_", CLyricSyllable::kSpace, verse});
        }
        event->SetLyric(verse, {Windows1252ToUtf8(text), separator, verse});
        m_page.findings.AddBox("lyrics", word.rect, FindingColor::Green, Windows1252ToUtf8(text));
    }
    if (verse == 0 && first)
        SetLyricReference(*first, key, top);
}

// The verses of a line of music hang from the first measure of its system.
void CTextLineReader::SetLyricReference(const CVerticalEventChunk& first, int staff, int top)
{
    CMeasure* measure = first.GetMeasure();
    while (!m_builder.IsSystemStartBar(*measure) && measure->GetPrev())
        measure = measure->GetPrev();
    const TPoint start{first.GetImageBox().GetRect().left, top};
    measure->SetParam(MeasureParam::VerticalReference, m_builder.ToStaffPos(staff, start));
}

void CTextLineReader::ReadTextBlocks(TOcrWordLine& line, int top, int height, bool italic)
{
    const int staff = m_page.systems.StaffKeyBelow(top);
    int tallest = 0;
    for (const COcrItem& word : line.words)
        tallest = std::max(tallest, word.rect.Height());
    const int gapLimit = kBlockGapPerHeight * tallest;

    std::string text;
    TRect box;
    for (COcrItem& word : line.words) {
        if (word.used || LiesOnChordDiagram(word))
            continue;
        if (!text.empty() && word.rect.left - box.right > gapLimit) {
            CloseTextBlock(text, box, false, staff, height, italic);
            text.clear();
            box = {};
        }
        text += WithoutMarks(word.text, "~") + ' ';
        box = box.United(word.rect);
    }
    CloseTextBlock(text, box, true, staff, height, italic);
}

void CTextLineReader::CloseTextBlock(std::string& text, TRect& box, bool isLast, int staff, int height, bool italic)
{
    const std::string block(Trim(text));
    if (block.empty() || ReadTextExpression(block, box, staff))
        return;
    const bool isNoteName =
        isLast && block.size() == 1 && std::string_view("ABCDEFGH").find(block.front()) != std::string_view::npos;
    if (HasLetter(block) && (block.size() > 1 || isNoteName))
        if (m_builder.MakeText(staff, box, Windows1252ToUtf8(block), height, italic))
            m_page.findings.AddBox("texts", box, FindingColor::Blue, Windows1252ToUtf8(block));
}

} // namespace

bool HasLetter(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool HasLetterWord(const TOcrWordLine& line)
{
    return std::ranges::any_of(line.words, [](const COcrItem& word) { return HasLetter(word.text); });
}

CVerticalEventChunk* FindEventUnder(std::span<CVerticalEventChunk* const> events, const TRect& box)
{
    const int middle = (box.left + box.right) / 2;
    const int quarter = (3 * box.left + box.right) / 4;
    const auto extentOf = [](const CVerticalEventChunk* event) { return event->GetImageBox().GetRect(); };
    for (CVerticalEventChunk* event : events) {
        const TRect extent = extentOf(event);
        if (extent.IsEmpty())
            continue;
        if (extent.left > middle)
            break;
        if ((extent.left <= middle && middle <= extent.right) || (extent.left <= quarter && quarter <= extent.right))
            return event;
    }
    for (CVerticalEventChunk* event : events) {
        const TRect extent = extentOf(event);
        const int eventMiddle = (extent.left + extent.right) / 2;
        if (!extent.IsEmpty() && box.left <= eventMiddle && eventMiddle <= box.right)
            return event;
    }
    return nullptr;
}

void RecognizeChordSymbols(TPageState& page, CScoreBuilder& builder)
{
    if (!page.options.readText)
        return;
    CTextLineReader reader(page, builder);
    for (TOcrWordLine& line : page.text->GetWords())
        reader.ReadTextLine(line);
}

} // namespace notavio
