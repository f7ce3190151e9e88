#include "ocr/reading/ocr_engine.h"

#include "ocr/reading/character_correction.h"
#include "ocr/reading/word_builder.h"

#include <algorithm>

namespace notavio {

namespace {

constexpr int kFirstLineNumber = 101;

int CountSharedRows(const TRect& a, const TRect& b)
{
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

void RejectLineWithoutLetters(std::vector<COcrItem>& characters)
{
    if (std::ranges::any_of(characters, &COcrItem::IsReadable))
        return;
    for (COcrItem& character : characters)
        character.status = OcrStatus::Rejected;
}

} // namespace

void COcrEngine::AddCharacters(const std::vector<COcrItem>& characters)
{
    for (const COcrItem& character : characters) {
        const auto after = std::ranges::upper_bound(m_characters, character.rect.left, {},
                                                    [](const COcrItem& other) { return other.rect.left; });
        m_characters.insert(after, character);
    }
}

void COcrEngine::PostProcess(CGlyphReader& reader)
{
    BuildLines();
    OrderByLine();

    const std::vector<COcrItem> ordered = std::move(m_characters);
    m_characters.clear();
    for (auto begin = ordered.begin(); begin != ordered.end();) {
        const TOcrLine& line = *FindLine(begin->lineId);
        const auto end =
            std::find_if(begin, ordered.end(), [&](const COcrItem& c) { return c.lineId != line.GetId(); });
        std::vector<COcrItem> characters(begin, end);
        RejectLineWithoutLetters(characters);
        MergeBrokenGlyphs(line, reader, characters);
        if (std::vector<COcrItem> words = BuildWords(line, reader, characters); !words.empty()) {
            const TRect box = words.front().rect;
            m_wordLines.push_back({std::move(words), box});
        }
        m_characters.insert(m_characters.end(), characters.begin(), characters.end());
        begin = end;
    }
}

const TOcrLine* COcrEngine::FindLine(int lineId) const
{
    return lineId >= 1 && lineId <= std::ssize(m_lines) ? &m_lines[lineId - 1] : nullptr;
}

void COcrEngine::BuildLines()
{
    for (COcrItem& character : m_characters) {
        if (TOcrLine* line = ChooseLine(character))
            line->AddCharacter(character);
        else if (character.IsAccepted())
            m_lines.emplace_back(static_cast<int>(m_lines.size()) + 1, character);
    }
}

// The nearest line that the character fits, unless a farther one shares far more rows with it.
TOcrLine* COcrEngine::ChooseLine(const COcrItem& character)
{
    constexpr int kMaxGap = 1000;
    TOcrLine* best = nullptr;
    TOcrLine* fallback = nullptr;
    int bestGap = kMaxGap;
    int fallbackGap = kMaxGap;
    for (TOcrLine& line : m_lines) {
        const int gap = character.rect.left - line.GetBox().right;
        if (line.Fits(character)) {
            if (gap < bestGap && (!best || CountSharedRows(character.rect, best->GetBox()) <=
                                               2 * CountSharedRows(character.rect, line.GetBox()))) {
                best = &line;
                bestGap = gap;
            }
        } else if (gap < fallbackGap && line.HangsAt(character)) {
            fallback = &line;
            fallbackGap = gap;
        }
    }
    return best ? best : fallback;
}

void COcrEngine::OrderByLine()
{
    std::vector<const TOcrLine*> fromTop;
    for (const TOcrLine& line : m_lines)
        fromTop.push_back(&line);
    std::ranges::stable_sort(fromTop, {}, &TOcrLine::GetStartRow);
    std::vector<int> numberOfLine(m_lines.size() + 1);
    int number = kFirstLineNumber;
    for (const TOcrLine* line : fromTop)
        numberOfLine[line->GetId()] = number++;

    std::erase_if(m_characters, [](const COcrItem& character) { return character.lineId == 0; });
    for (COcrItem& character : m_characters)
        character.lineNumber = numberOfLine[character.lineId];
    std::ranges::stable_sort(m_characters, {}, &COcrItem::lineNumber);
}

} // namespace notavio
