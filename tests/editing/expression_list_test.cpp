#include "editing/expression_list.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

using enum ExpressionLanguage;

TEST(ExpressionList, ReadsTermsAndLanguages)
{
    CExpressionList list;
    list.Parse("dolce|Sweetly.\n"
               "  @ENGLISH  \n"
               "Slowly|At a slow speed.\r\n"
               "@klingon\n"
               "a|bc\n"
               "a|b\n"
               "\n"
               "No bar on this line\n"
               "@German\n"
               "Ruhig | Calmly.\n"
               "Allegro|German first\n");
    ASSERT_EQ(list.GetEntries().size(), 6u);
    EXPECT_EQ(list.FindLanguage("dolce"), Italian);
    EXPECT_EQ(list.FindLanguage("Slowly"), English);
    EXPECT_EQ(list.FindLanguage("a"), English); // the unknown language changed nothing
    EXPECT_EQ(list.GetMeaning("a"), "bc");
    EXPECT_EQ(list.GetEntries()[3].term, "");
    EXPECT_EQ(list.GetEntries()[3].meaning, "No bar on this line");
    EXPECT_EQ(list.GetMeaning("Ruhig "), " Calmly.");
    EXPECT_EQ(list.GetMeaning("Ruhig"), "");
    EXPECT_EQ(list.FindLanguage("nothing"), Italian);
    EXPECT_EQ(list.GetTerms(German), (std::vector<std::string>{"Ruhig ", "Allegro"}));
}

TEST(ExpressionList, TheFirstOfTwoEqualTermsCounts)
{
    CExpressionList list;
    list.Parse("@french\nAllegro|first\n@italian\nAllegro|second\n");
    EXPECT_EQ(list.FindLanguage("Allegro"), French);
    EXPECT_EQ(list.GetMeaning("Allegro"), "first");
    EXPECT_EQ(list.GetTerms(Italian).size(), 1u);
}

TEST(ExpressionList, TheDeliveredFileHasEveryLanguage)
{
    CExpressionList list;
    EXPECT_FALSE(list.Load("/nonexistent/expressions.dat"));
    ASSERT_TRUE(list.Load(GetExpressionFilePath()));
    for (const auto language : {Italian, German, French, English})
        EXPECT_GE(list.GetTerms(language).size(), 15u);
    EXPECT_EQ(list.GetMeaning("allegro"), "Quick and lively.");
    EXPECT_EQ(list.FindLanguage("Langsam"), German);
}

} // namespace
} // namespace notavio
