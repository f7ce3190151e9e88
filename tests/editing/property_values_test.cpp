#include "editing/property_values.h"
#include "editing/score_wide_changes.h"

#include "model/symbols/spanners/tuplet_chunk.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

namespace notavio {
namespace {

TEST(PropertyValues, ArpeggioStylesAsSliderPositions)
{
    const std::pair<int, int> styles[] = {{0, 0}, {32, 1}, {64, 2}, {50, 2}, {96, 3}, {128, 4}, {200, 2}};
    for (const auto& [style, position] : styles)
        EXPECT_EQ(ArpeggioSliderOfStyle(style), position) << style;
    EXPECT_EQ(ArpeggioStyleOfSlider(ArpeggioSliderOfStyle(50)), 64);
    EXPECT_EQ(ArpeggioStyleOfSlider(4), 128);
}

TEST(PropertyValues, KeySignaturesAsListItems)
{
    EXPECT_EQ(KeyIndexOf(TKeySignature::FromFifths(-3)), 4);
    EXPECT_EQ(KeyIndexOf(TKeySignature::FromFifths(2)), 9);
    EXPECT_EQ(KeyOfIndex(4, true), TKeySignature::FromFifths(-3, true));
    const TKeySignature none = KeyOfIndex(kNoAccidentalsIndex, false);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.sign, Accidental::Sharp);
    EXPECT_FALSE(none.showChangeAtLineEnd);
}

TEST(PropertyValues, TimeSignatureTexts)
{
    struct TCase {
        const char* text;
        std::optional<std::pair<int, int>> time;
    };
    const TCase cases[] = {{" 6/8 ", std::pair(6, 8)}, {"C", std::pair(4, 0)},  {"c|", std::pair(2, 0)},
                           {"4", std::pair(4, 4)},     {"3", std::nullopt},     {"6/9", std::nullopt},
                           {"0/4", std::nullopt},      {"/4", std::nullopt},    {"-3/4", std::pair(3, 4)},
                           {"abc", std::nullopt},      {"999/4", std::nullopt}, {"5/16", std::pair(5, 16)}};
    for (const TCase& test : cases) {
        const std::optional<TTimeSignature> time = ParseTimeSignature(test.text, true);
        ASSERT_EQ(time.has_value(), test.time.has_value()) << test.text;
        if (time) {
            EXPECT_EQ(std::pair(time->numerator, time->denominator), *test.time) << test.text;
        }
    }
    EXPECT_EQ(FormatTimeSignature({6, 8}), "6/8");
    EXPECT_EQ(FormatTimeSignature({4, TTimeSignature::kAsSymbol}), "C");
    EXPECT_EQ(FormatTimeSignature({2, TTimeSignature::kAsSymbol}), "C|");
}

TEST(PropertyValues, TrillsTuplesAndTempos)
{
    EXPECT_EQ(TrillExampleCounts(5), (std::array{20, 10, 6, 4, 2}));
    EXPECT_EQ(TrillExampleCounts(1), (std::array{4, 2, 2, 2, 2}));
    EXPECT_EQ(MakeTupletLabel(5, 0, false).text, "5:1");
    EXPECT_EQ(MakeTupletLabel(5, 4, true), (TTupletLabel{{5, 4}, "5"}));
    EXPECT_EQ(RescaleTempo(120, NoteValue::Quarter, 0, NoteValue::Half, 0), 60);
    EXPECT_EQ(RescaleTempo(120, NoteValue::Quarter, 0, NoteValue::Quarter, 1), 80);
    EXPECT_EQ(RescaleTempo(120, NoteValue::Quarter, 0, NoteValue::Eighth, 0), 240);
}

TEST(ScoreWideChanges, AllTupletsShowTheirOwnRatio)
{
    CTestScore test({"treble c4/8 d4 e4 f4 g4 a4 b4 c5"});
    CUndoTransaction& transaction = test.GetTransaction();
    {
        const CUndoGroup group(transaction, "Tuplets");
        CMeasure& measure = test.Measure(0);
        const auto events = measure.GetVerticalEvents();
        CTupletChunkData::Create(transaction, measure, events[0]->GetPosition(), measure, events[2]->GetPosition(),
                                 CTupletChunkData::MakeLabel({3, 2}));
        CTupletChunkData::Create(transaction, measure, events[3]->GetPosition(), measure, events[7]->GetPosition(),
                                 CTupletChunkData::MakeLabel({5, 4}));
    }
    {
        const CUndoGroup group(transaction, "Properties");
        SetTupletNumbersAll(transaction, false);
    }
    test.FlushChanges();
    std::vector<std::string> texts;
    for (const CTupletChunkData* tuplet : test.All<CTupletChunkData>())
        texts.push_back(tuplet->GetLabel().text);
    EXPECT_EQ(texts, (std::vector<std::string>{"3:2", "5:4"}));
}

} // namespace
} // namespace notavio
