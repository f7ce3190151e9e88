#include "model/score/palette_state.h"

#include "model/score/enf_read_stream.h"
#include "model/score/enf_write_stream.h"

namespace notavio {

namespace {

constexpr int kMostRestBars = 127;
constexpr int kLargestCustomValue = 64;

using TCustomValueList = std::array<int, 5>;

// Reads as many items as the stream announces. False when that is not the size of the array.
template <class Item, std::size_t kCount, class ReadItem>
bool ReadArray(CENFReadStream& stream, std::array<Item, kCount>& items, ReadItem readItem)
{
    const std::uint32_t count = stream.ReadU32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Item item = readItem();
        if (count == kCount)
            items[i] = item;
    }
    return count == kCount;
}

template <std::size_t kCount>
bool ReadPlaces(CENFReadStream& stream, std::array<TPalettePlace, kCount>& places)
{
    return ReadArray(stream, places, [&stream] {
        TPalettePlace place;
        place.present = stream.ReadBool();
        if (place.present)
            place.topLeft = {stream.ReadDistance(), stream.ReadDistance()};
        return place;
    });
}

void WritePlaces(CENFWriteStream& stream, std::span<const TPalettePlace> places)
{
    stream.WriteU32(std::ssize(places));
    for (const TPalettePlace& place : places) {
        stream.WriteBool(place.present);
        if (place.present) {
            stream.WriteI32(place.topLeft.x);
            stream.WriteI32(place.topLeft.y);
        }
    }
}

} // namespace

void CPaletteState::Read(CENFReadStream& stream)
{
    *this = {};
    if (!stream.ReadBool())
        return;

    modes = stream.ReadU32();
    const bool hasTools = ReadArray(stream, selected, [&stream] { return stream.ReadBool(); });
    TCustomValueList values{};
    const bool hasValues = ReadArray(stream, values, [&stream] { return stream.ReadU16(); });
    const bool hasPalettes = ReadPlaces(stream, palettes);
    const bool hasFlyouts = ReadPlaces(stream, flyouts);
    valid = hasTools && hasValues && hasPalettes && hasFlyouts;

    const auto limited = [](int value) { return std::clamp(value, 1, kLargestCustomValue); };
    if (hasValues) {
        customValues = {std::clamp(values[0], 1, kMostRestBars), limited(values[1]), limited(values[2]),
                        limited(values[3]), limited(values[4])};
    }
}

void CPaletteState::Write(CENFWriteStream& stream) const
{
    stream.WriteBool(valid);
    if (!valid)
        return;

    stream.WriteU32(modes);
    stream.WriteU32(std::ssize(selected));
    for (const bool isSelected : selected)
        stream.WriteBool(isSelected);
    const TCustomValueList values = {customValues.restCount, customValues.numerator, customValues.denominator,
                                     customValues.tupletDivisions, customValues.tupletValue};
    stream.WriteU32(std::ssize(values));
    for (const int value : values)
        stream.WriteU16(value);
    WritePlaces(stream, palettes);
    WritePlaces(stream, flyouts);
}

} // namespace notavio
