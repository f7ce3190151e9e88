#include "ocr/reading/character_correction.h"

#include "ocr/reading/glyph_reader.h"
#include "ocr/reading/ocr_line.h"

namespace notavio {

namespace {

bool ReadUnion(CGlyphReader& reader, COcrItem& first, const COcrItem& second)
{
    if (first.status == OcrStatus::LaterPiece && second.status == OcrStatus::LaterPiece)
        return false;
    const TRect box = first.rect.United(second.rect);
    const std::optional<COcrItem> letter = reader.ReadSource(box);
    if (!letter)
        return false;
    first.rect = box;
    first.status = OcrStatus::Accepted;
    first.alternative.clear();
    first.text = letter->text;
    return true;
}

// A second reading took in all the ink of its box, and with it half of this piece or more.
bool Covers(const COcrItem& reading, const COcrItem& piece, int overlap)
{
    return reading.status == OcrStatus::SecondReading && overlap > 0 && overlap >= piece.rect.Width() / 2;
}

bool MayBeOneLetter(const TOcrLine& line, const COcrItem& first, const COcrItem& second)
{
    constexpr int kMaxCrackWidth = 4;
    const int gap = second.rect.left - first.rect.right;
    const int width = first.rect.Width();
    if (first.IsRejected() && gap <= kMaxCrackWidth && !(second.IsAccepted() && second.rect.Width() >= 2 * width))
        return true;

    // The stems of an h, an n or a u whose hairline is gone.
    if (!first.HasAnyOf("lI") || !second.HasAnyOf("lI*") || gap > width)
        return false;
    if (second.rect.Height() < 0.7 * first.rect.Height())
        return true;
    return second.HasAnyOf("lI") && !line.IsCapitalHeight(first) && !line.IsCapitalHeight(second);
}

char ChooseRejectMark(const TOcrLine& line, const COcrItem& character)
{
    const int width = character.rect.Width();
    if (width <= 0.55 * line.GetMeanWidth())
        return '~';
    if (width >= 1.5 * line.GetMeanWidth())
        return '*';
    if (line.HasDescender(character))
        return '$';
    return line.IsCapitalHeight(character) ? '^' : '@';
}

void ReadAgainWithAllInk(CGlyphReader& reader, COcrItem& character)
{
    constexpr double kMinOwnInkShare = 0.99;
    if (character.inkCount >= reader.CountSourceInk(character.rect) * kMinOwnInkShare)
        return;
    if (const std::optional<COcrItem> letter = reader.ReadSource(character.rect))
        character.text = letter->text;
}

} // namespace

void MergeBrokenGlyphs(const TOcrLine& line, CGlyphReader& reader, std::vector<COcrItem>& characters)
{
    for (std::size_t index = 0; index + 1 < characters.size(); ++index) {
        const auto current = characters.begin() + static_cast<std::ptrdiff_t>(index);
        const auto next = current + 1;
        const int overlap = current->rect.right - next->rect.left;
        if (Covers(*current, *next, overlap))
            characters.erase(next);
        else if (Covers(*next, *current, overlap))
            characters.erase(current);
        else if (MayBeOneLetter(line, *current, *next) && ReadUnion(reader, *current, *next))
            characters.erase(next);
    }
}

void CorrectCharacter(const TOcrLine& line, CGlyphReader& reader, COcrItem& character)
{
    constexpr std::string_view kCommaLookAlikes = "l9y5'";
    constexpr std::string_view kTallLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZbdfghklpqty";

    line.FixUnderscore(character);
    line.FixPeriod(character);
    if (character.IsRejected()) {
        character.text = ChooseRejectMark(line, character);
        return;
    }
    if ((character.HasAnyOf(kCommaLookAlikes) || character.HasAlternativeOf(kCommaLookAlikes)) &&
        line.IsPlacedLikeComma(character)) {
        character.text = ",";
        return;
    }
    if (character.rect.Height() <= 0.4 * line.GetMeanHeight() && !character.HasAnyOf("._-',")) {
        character.text = "*";
        return;
    }

    if (character.HasAnyOf(kTallLetters) && line.IsShortForTallLetter(character))
        ReadAgainWithAllInk(reader, character);
    if (!character.HasAnyOf("qypjgf)(") && line.HasDescender(character))
        ReadAgainWithAllInk(reader, character);
    line.FixLowercaseP(character);
    if (character.HasAnyOf("cosuvxzw") && line.IsCapitalHeight(character))
        character.text.front() += 'A' - 'a';
}

} // namespace notavio
