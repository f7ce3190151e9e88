#include "recognition/text/text_expression.h"

#include "base/text.h"
#include "ocr/ocr_item.h"

namespace notavio {

namespace {

constexpr TTextExpression kInAnyCase[] = {
    {"p", DynamicsKind::P},
    {"(p)", DynamicsKind::P},
    {"pp", DynamicsKind::PP},
    {"ppp", DynamicsKind::PPP},
    {"pppp", DynamicsKind::PPPP},

    {"accel", SpannerWord::Accelerando},
    {"accel.", SpannerWord::Accelerando},
    {"accelerando", SpannerWord::Accelerando},
    {"descel", SpannerWord::Decelerando},
    {"descel.", SpannerWord::Decelerando},
    {"descelerando", SpannerWord::Decelerando},
    {"poco ritard", SpannerWord::Ritardando, "poco ritard."},
    {"poco rit", SpannerWord::Ritardando, "poco rit."},
    {"poco rit.", SpannerWord::Ritardando, "poco rit."},
    {"rit", SpannerWord::Ritardando},
    {"rit.", SpannerWord::Ritardando},
    {"rit,", SpannerWord::Ritardando},
    {"rit_", SpannerWord::Ritardando},
    {"ritard.", SpannerWord::Ritardando, "ritard."},
    {"ritard", SpannerWord::Ritardando, "ritard."},

    {"Lento", TempoWord::Lento},
    {"Largo", TempoWord::Largo},
    {"Adagio", TempoWord::Adagio},
    {"Andante", TempoWord::Andante},
    {"Allegro", TempoWord::Allegro},
    {"Allegretto", TempoWord::Allegretto},
    {"Presto", TempoWord::Presto},
    {"Prestissimo", TempoWord::Prestissimo},
    {"atempo", TempoWord::ATempo},
    {"a tempo", TempoWord::ATempo},

    {"fine", JumpKind::Fine},
    {"DC", JumpKind::DaCapo},
    {"D.C.", JumpKind::DaCapo},
    {"D. C.", JumpKind::DaCapo},
    {"DS", JumpKind::DalSegno},
    {"D.S.", JumpKind::DalSegno},
    {"D. S.", JumpKind::DalSegno},
    {"To Coda", JumpKind::ToCoda},
    {"To Coda -", JumpKind::ToCoda},
    {"ToCoda", JumpKind::ToCoda},
    {"(l)- Coda", JumpKind::Coda},
    {"(1)- Coda", JumpKind::Coda},
    {"(I)- Coda", JumpKind::Coda},
    {"Coda", JumpKind::Coda},
    {"D.S. Al Coda", JumpKind::DalSegnoAlCoda},
    {"D.X. Al Coda", JumpKind::DalSegnoAlCoda},
    {"D.X Al Coda", JumpKind::DalSegnoAlCoda},
    {"D S Al Coda", JumpKind::DalSegnoAlCoda},
    {"DS Al Coda", JumpKind::DalSegnoAlCoda},
    {"S al Coda", JumpKind::DalSegnoAlCoda},
    {"D S. Al C da", JumpKind::DalSegnoAlCoda},
    {"D. C. Al Coda", JumpKind::DaCapoAlCoda},
    {"D C Al Coda", JumpKind::DaCapoAlCoda},
    {"DC Al Coda", JumpKind::DaCapoAlCoda},
    {"Da Capo Al Coda", JumpKind::DaCapoAlCoda},
    {"DC Al Fine", JumpKind::DaCapoAlFine},
    {"D C Al Fine", JumpKind::DaCapoAlFine},
    {"Da Capo Al Fine", JumpKind::DaCapoAlFine},
    {"DS Al Fine", JumpKind::DalSegnoAlFine},
    {"D S Al Fine", JumpKind::DalSegnoAlFine},
    {"Dal Segno Al Fine", JumpKind::DalSegnoAlFine},
};

constexpr TTextExpression kInExactCase[] = {
    {"f", DynamicsKind::F},
    {"(f)", DynamicsKind::F},
    {"ff", DynamicsKind::FF},
    {"fff", DynamicsKind::FFF},
    {"ffff", DynamicsKind::FFFF},
    {"fp", DynamicsKind::FP},
    {"mf", DynamicsKind::MF},
    {"mp", DynamicsKind::MP},

    {"cresc", SpannerWord::Crescendo, "cresc."},
    {"cresc.", SpannerWord::Crescendo, "cresc."},
    {"cresc,", SpannerWord::Crescendo, "cresc."},
    {"crescendo", SpannerWord::Crescendo},
    {"decrescendo", SpannerWord::Diminuendo},
    {"decr", SpannerWord::Diminuendo},
    {"decr.", SpannerWord::Diminuendo},
    {"dim.", SpannerWord::Diminuendo, "dim."},
    {"dim", SpannerWord::Diminuendo, "dim."},
    {"decresc.", SpannerWord::Diminuendo},
    {"decresc", SpannerWord::Diminuendo},
    {"tr", SpannerWord::Trill},
    {"Tr", SpannerWord::Trill},
    {"8va", SpannerWord::OctaveUp},
    {"8 a", SpannerWord::OctaveUp},
    {"8a", SpannerWord::OctaveUp},
    {"8vb", SpannerWord::OctaveDown},
};

// Also without outer and doubled spaces.
std::string Without(std::string_view text, std::string_view characters)
{
    std::string kept;
    for (const char character : text) {
        if (characters.find(character) == std::string_view::npos && !(character == ' ' && kept.ends_with(' ')))
            kept += character;
    }
    return std::string(Trim(kept));
}

const TTextExpression* FindRow(std::string_view text)
{
    for (const TTextExpression& row : kInAnyCase) {
        if (EqualsIgnoringCase(text, row.text))
            return &row;
    }
    const auto row = std::ranges::find(kInExactCase, text, &TTextExpression::text);
    return row != std::end(kInExactCase) ? row : nullptr;
}

bool HasLetterOrDigit(const COcrItem& word)
{
    return word.HasAnyOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

std::optional<TFoundExpression> TakeExpression(std::span<COcrItem> words)
{
    if (!HasLetterOrDigit(words.front()) || std::ranges::any_of(words, &COcrItem::used))
        return std::nullopt;
    std::string text;
    TRect box;
    for (const COcrItem& word : words) {
        text += word.text + ' ';
        box = box.United(word.rect);
    }
    const TTextExpression* expression = LookUpTextExpression(text);
    if (!expression)
        return std::nullopt;
    for (COcrItem& word : words)
        word.used = true;
    return TFoundExpression{expression, box};
}

} // namespace

const TTextExpression* LookUpTextExpression(std::string_view text)
{
    const std::string unmarked = Without(text, "~*@^$");
    const TTextExpression* row = FindRow(unmarked);
    return row ? row : FindRow(Without(unmarked, ".-,_"));
}

std::vector<TFoundExpression> TakeTextExpressions(TOcrWordLine& line)
{
    constexpr std::size_t kMaxWords = 5;
    std::vector<TFoundExpression> found;
    for (std::size_t count = kMaxWords; count > 0; --count) {
        for (std::size_t first = 0; first + count <= line.words.size(); ++first) {
            if (const auto expression = TakeExpression(std::span(line.words).subspan(first, count)))
                found.push_back(*expression);
        }
    }
    return found;
}

} // namespace notavio
