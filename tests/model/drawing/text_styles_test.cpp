#include "model/drawing/text_styles.h"

#include "base/files.h"
#include "model/drawing/styled_text_painter.h"
#include "tests/support/files.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

const tagETextStyle kFancy{.name = "Süß",
                           .face = "Arial",
                           .height = -20,
                           .weight = 700,
                           .italic = true,
                           .strikeOut = true,
                           .colour = 0x123456,
                           .escapement = 9,
                           .quality = 3,
                           .reserved = 7};

TEST(TextStyles, MergingKeepsIndexesAndIgnoresWeight)
{
    CETextStyleMgr target;
    CETextStyleMgr source;
    tagETextStyle boldDefault = source.GetStyle(kDefaultTextStyle);
    boldDefault.weight = tagETextStyle::kBoldWeight;
    source.AppendStyle(boldDefault);
    source.AppendStyle(kFancy);

    std::map<int, int> remap;
    target.MergeStyles(source, remap);
    EXPECT_EQ(remap, (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 5}}));
    EXPECT_EQ(target.FindStyleByName("Süß"), 5);
    EXPECT_EQ(&target.GetStyle(99), &target.GetStyle(kDefaultTextStyle));
}

TEST(TextStyles, RecognitionNeverUsesAStandardStyle)
{
    CETextStyleMgr styles;
    EXPECT_EQ(styles.FindRecognitionStyle(12, true), -1);
    EXPECT_EQ(styles.AddRecognitionStyle(12, true), 5);
    EXPECT_EQ(styles.FindRecognitionStyle(12, true), 5);
    EXPECT_EQ(styles.FindRecognitionStyle(12, false), -1);
    EXPECT_EQ(styles.GetStyle(5).name, "Recognition 12");
}

TEST(TextStyles, TheStoredTableReadsBackAndDamageLeavesTheOldOne)
{
    CETextStyleMgr styles;
    styles.AppendStyle(kFancy);
    CByteWriter writer(ByteOrder::BigEndian);
    styles.WriteStyles(writer);

    CETextStyleMgr read;
    CByteReader cut(std::span(writer.Bytes()).first(writer.Size() - 1), ByteOrder::BigEndian);
    read.ReadStyles(cut);
    EXPECT_TRUE(cut.Failed());
    EXPECT_EQ(read, CETextStyleMgr());
    CByteReader whole(writer.Bytes(), ByteOrder::BigEndian);
    read.ReadStyles(whole);
    EXPECT_EQ(read, styles);

    const TBytes noStyles(4);
    CByteReader empty(noStyles, ByteOrder::BigEndian);
    read.ReadStyles(empty);
    EXPECT_EQ(read, CETextStyleMgr());
}

TEST(TextStyleLibrary, KeepsWholeRecordsAndLeavesAForeignFileAlone)
{
    const CTempFolder folder;
    const auto path = folder / "new" / "Notavio.tsl";
    CETextStyleLib(path).AppendStyle(kFancy);
    TBytes bytes = *ReadFile(path);
    ASSERT_EQ(bytes.size(), 140u);
    EXPECT_THAT(std::span(bytes).subspan(132, 4), testing::ElementsAre(0x12, 0x34, 0x56, 0));

    bytes.resize(190);
    ASSERT_TRUE(WriteFileSafely(path, bytes));
    CETextStyleLib library(path);
    EXPECT_FALSE(library.Load());
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_EQ(library.GetStyle(0), kFancy);
    EXPECT_TRUE(library.Save());
    EXPECT_TRUE(library.Load());

    ASSERT_TRUE(WriteFileSafely(path, AsBytes("not a library")));
    EXPECT_EQ(CETextStyleLib(path).GetCount(), 0);
    EXPECT_EQ(AsText(*ReadFile(path)), "not a library");
}

TEST(StyledTextPainter, FindsPlacesBetweenWholeCharacters)
{
    const CETextStyleMgr styles;
    const CStyledTextPainter painter("one\nsüß\nthree", styles, kLyricTextStyle, 100, true);
    const double left = -painter.GetLineWidth(1) / 2;
    const double y = 1.5 * painter.GetLineHeight();
    EXPECT_EQ(painter.HitTest({left + painter.GetPrefixWidth({1, 3}) - 9, y}), (TTextPlace{1, 3}));
    EXPECT_EQ(painter.HitTest({1e6, y}), (TTextPlace{1, 5}));
    EXPECT_EQ(painter.HitTest({-1e6, 1e6}), (TTextPlace{2, 0}));
}

} // namespace
} // namespace notavio
