// The musical directions that are printed as words, such as "mf", "poco rit.", "Allegro" or "D.C. al Fine".
#pragma once

#include "base/geometry.h"
#include "model/symbols/dyna_symbol_chunk.h"
#include "model/symbols/jump_chunk.h"
#include "model/symbols/tempo_symbol_chunk.h"

#include <variant>

namespace notavio {

struct TOcrWordLine;

// Words that begin a spanner. The values are the kinds that those spanners store.
enum class SpannerWord {
    Trill = 0,
    Crescendo = 1,
    Diminuendo = 2,
    Accelerando = 3,
    Decelerando = 4,
    OctaveUp = 5,
    OctaveDown = 6,
    Ritardando = 9,
};

using TExpressionMeaning = std::variant<DynamicsKind, TempoWord, JumpKind, SpannerWord>;

struct TTextExpression {
    std::string_view text;
    TExpressionMeaning meaning;
    std::string_view displayText; // for the spanner; empty where it keeps its own
};

// Overlooks the marks of unread glyphs and, failing that, punctuation. Null for any other text.
const TTextExpression* LookUpTextExpression(std::string_view text);

struct TFoundExpression {
    const TTextExpression* expression;
    TRect box; // around its words
};

// Finds the expressions among the unused words, those of several words first, and marks their words as used.
// Sung syllables look like directions ("Spi - rit"), so a line of lyrics must not be searched.
std::vector<TFoundExpression> TakeTextExpressions(TOcrWordLine& line);

} // namespace notavio
