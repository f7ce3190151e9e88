#include "recognition/text/chord_name.h"

#include "ocr/ocr_item.h"

#include <algorithm>

namespace notavio {

namespace {

struct TQuality {
    std::string_view printed;
    std::string_view tonality;
    std::string_view extension;
};

// In each table the first match counts.
constexpr TQuality kQualities[] = {{"min", "min"},      {"maj", "maj"}, {"aug", "aug"},     {"dim", "dim"},
                                   {"ma'", "maj", "7"}, {"ma", "maj"},  {"m'", "min", "7"}, {"m", "min"},
                                   {"M", "maj"},        {"o", "dim"},   {"+", "aug"}};
constexpr std::string_view kExtensions[] = {"6", "7", "9", "11", "13"};
constexpr std::string_view kBracketedAlterations[] = {"(6)",  "(7)",  "(9)",  "(11)", "(13)",   "(b5)",    "(#5)",
                                                      "(b7)", "(#7)", "(b9)", "(#9)", "(add9)", "(add13)", "(maj7)"};
constexpr std::string_view kPlainAlterations[] = {"-5", "+5", "#7", "-9", "+9", "+11", "#", "b", "sus"};

// Far more often sung than played.
constexpr std::string_view kOrdinaryWords[] = {"Go", "Do", "All", "Ell", "Ama", "Ema", "Doll", "Amin", "co", "comb"};

bool Take(std::string_view& rest, std::string_view prefix)
{
    const bool found = rest.starts_with(prefix);
    if (found)
        rest.remove_prefix(prefix.size());
    return found;
}

// A capital C is read as a small one unless its line shows the difference.
std::optional<TChordNote> TakeNote(std::string_view& rest)
{
    const std::size_t place =
        rest.empty() ? rest.npos : std::string_view("CDEFGAB").find(rest[0] == 'c' ? 'C' : rest[0]);
    if (place == rest.npos)
        return std::nullopt;
    rest.remove_prefix(1);
    TChordNote note{static_cast<std::uint8_t>(TChordNote::C + place)};
    note.sharp = Take(rest, "#");
    note.flat = !note.sharp && Take(rest, "b");
    return note;
}

void TakeQualityAndExtension(std::string_view& rest, CGuitarChordDef& chord)
{
    for (const TQuality& quality : kQualities) {
        if (Take(rest, quality.printed)) {
            chord.tonality = quality.tonality;
            chord.extension = quality.extension;
            break;
        }
    }
    for (const std::string_view extension : kExtensions) {
        if (Take(rest, extension)) {
            chord.extension = extension;
            break;
        }
    }
}

std::string_view TakeAlteration(std::string_view& rest)
{
    for (const std::string_view form : kBracketedAlterations) {
        if (Take(rest, form) || Take(rest, form.substr(0, form.size() - 1)) || Take(rest, form.substr(1)))
            return form;
    }
    for (const std::string_view form : kPlainAlterations) {
        if (Take(rest, form))
            return form;
    }
    if (Take(rest, "(#)"))
        return "#";
    return Take(rest, "(b)") ? "b" : "";
}

} // namespace

std::optional<CGuitarChordDef> ParseChordName(std::string_view word)
{
    std::string text(word);
    std::erase(text, ' ');
    if (text.empty() || std::ranges::find(kOrdinaryWords, text) != std::end(kOrdinaryWords))
        return std::nullopt;
    // One figure or speck may be left over, as the 4 of "sus4" is, but no letter and nothing that ends a phrase.
    const bool mayEndLoosely = std::string_view("0123456789*~@^$')/").find(text.back()) != text.npos;
    std::ranges::replace_if(
        text, [](char c) { return c == 'l' || c == 'I'; }, '1');
    std::ranges::replace(text, '%', 'b');

    std::string_view rest = text;
    const std::optional<TChordNote> root = TakeNote(rest);
    if (!root)
        return std::nullopt;
    CGuitarChordDef chord;
    chord.root = *root;
    TakeQualityAndExtension(rest, chord);
    chord.augmentation = TakeAlteration(rest);
    if (chord.augmentation == "sus" && (rest.starts_with("4/") || rest.starts_with("2/")))
        rest.remove_prefix(1);
    if (Take(rest, "/"))
        chord.bass = TakeNote(rest).value_or(TChordNote{});

    if (rest.size() > (mayEndLoosely ? 1U : 0U))
        return std::nullopt;
    return chord;
}

bool IsChordLine(const TOcrWordLine& line)
{
    const auto isChord = [](const COcrItem& word) { return ParseChordName(word.text).has_value(); };
    return std::ranges::count_if(line.words, isChord) > std::ssize(line.words) / 2;
}

} // namespace notavio
