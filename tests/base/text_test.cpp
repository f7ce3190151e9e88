#include "base/text.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

TEST(Text, StoredBytesAreUtf8OrElseWindows1252)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Vorüber 𝄞", "Vorüber 𝄞"},
        {"Vor\xFC"
         "ber \x80\x9F",
         "Vorüber €Ÿ"},
        {"\xC0\xAF", "À¯"},      // an overlong '/'
        {"\xED\xB0\x80", "í°€"}, // a surrogate
        {"cut \xE2\x82", "cut â‚"},
    };
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(DecodeStoredText(stored), text);
}

TEST(Text, ConversionsComeBackToWhereTheyStarted)
{
    EXPECT_EQ(ToUtf8(ToCodePoints("aé♭𝄞")), "aé♭𝄞");
    EXPECT_EQ(Windows1252ToUtf8(Utf8ToWindows1252("é€♭")), "é€?");
}

TEST(Text, ANumberMustFillTheText)
{
    EXPECT_EQ(ParseInt(" +12\n"), 12);
    EXPECT_EQ(ParseDouble("-0.5"), -0.5);
    for (const char* text : {"", "3+2", "99999999999", "1.5", "+-1"})
        EXPECT_EQ(ParseInt(text), std::nullopt) << text;
    EXPECT_EQ(ParseDouble("nan"), std::nullopt);
}

} // namespace
} // namespace notavio
