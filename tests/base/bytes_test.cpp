#include "base/bytes.h"

#include <gmock/gmock.h>

namespace notavio {
namespace {

TEST(Bytes, NumbersAreStoredInTheChosenOrder)
{
    const std::pair<ByteOrder, TBytes> cases[] = {
        {ByteOrder::BigEndian, {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE}},
        {ByteOrder::LittleEndian, {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF}},
    };
    for (const auto& [order, stored] : cases) {
        CByteWriter writer(order);
        writer.WriteU32(0);
        writer.WriteI16(-2);
        writer.PatchUnsigned(0, 0x01020304, 4);
        EXPECT_EQ(writer.Bytes(), stored);

        CByteReader reader(stored, order);
        EXPECT_EQ(reader.ReadU32(), 0x01020304u);
        EXPECT_EQ(reader.ReadI16(), -2);
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(Bytes, ReadingPastTheEndFailsForGood)
{
    const TBytes stored{1, 2, 3};
    CByteReader reader(stored, ByteOrder::BigEndian);
    EXPECT_EQ(reader.ReadU32(), 0u);
    reader.Seek(0);
    EXPECT_EQ(reader.ReadU8(), 0);
    EXPECT_TRUE(reader.Failed());
}

TEST(Bytes, ACountThatCannotFitIsRefused)
{
    const TBytes stored(8);
    CByteReader reader(stored, ByteOrder::BigEndian);
    EXPECT_TRUE(reader.ExpectItems(2, 4));
    EXPECT_FALSE(reader.ExpectItems(std::uint64_t{1} << 62, 4));
}

} // namespace
} // namespace notavio
