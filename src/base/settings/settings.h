// Typed access to the settings of the application and the properties of a document:
//
//     if (AppSettings().Get(setting::kPrintColors)) ...
//     properties.Set(setting::kStartingNumber, 17);
//
// Every setting is a row of setting_rows.inc and has a default, so reading never fails. Reading and writing are safe
// from any thread. Colours are 0xRRGGBB.

#pragma once

#include "base/settings/setting_choices.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

namespace notavio {

template <typename T>
struct TSetting {
    int id;
};

// Settings with consecutive ids. An index outside the series names its nearest end.
template <typename T>
struct TSettingSeries {
    int firstId;
    int count;

    constexpr TSetting<T> operator[](int index) const
    {
        return {firstId + (index < 0 ? 0 : index < count ? index : count - 1)};
    }
};

struct TFontSettings {
    TSetting<std::string> face;
    TSetting<bool> bold;
    TSetting<bool> italic;
    TSetting<bool> underline;
    TSetting<int> sizePercent;
};

namespace setting {

#define FLAG(name, id, ...) inline constexpr TSetting<bool> name{id};
#define NUMBER(name, id, ...) inline constexpr TSetting<int> name{id};
#define CHOICE(name, id, place, value, ...) inline constexpr TSetting<decltype(value)> name{id};
#define COLOR(name, id, ...) inline constexpr TSetting<std::uint32_t> name{id};
#define TEXT(name, id, ...) inline constexpr TSetting<std::string> name{id};
#define FACE TEXT
#define FILE_PATH TEXT
#define FONT(name, id, ...) inline constexpr TFontSettings name{{id}, {id + 1}, {id + 2}, {id + 3}, {id + 4}};
#define NUMBERS(name, id, minimum, maximum, ...)                                                                       \
    inline constexpr TSettingSeries<int> name{id, std::initializer_list<int>{__VA_ARGS__}.size()};
#define COLORS(name, id, ...)                                                                                          \
    inline constexpr TSettingSeries<std::uint32_t> name{id, std::initializer_list<int>{__VA_ARGS__}.size()};
#include "base/settings/setting_rows.inc"

// The colours of the four voices, by voice slot.
inline constexpr TSettingSeries<std::uint32_t> kVoiceColors{kVoice1Color.id, 4};

} // namespace setting

// Holds values by setting id. A document passes the ids of application settings on to the application; the
// application answers the ids of document properties with their defaults.
class IPropertiesOwner {
public:
    virtual ~IPropertiesOwner() = default;

    template <typename T>
    T Get(TSetting<T> setting) const
    {
        if constexpr (std::is_same_v<T, std::string>)
            return GetText(setting.id);
        else
            return static_cast<T>(GetNumber(setting.id));
    }

    // A number outside the setting's range is moved to the nearest end.
    template <typename T>
    void Set(TSetting<T> setting, const std::type_identity_t<T>& value)
    {
        if constexpr (std::is_same_v<T, std::string>)
            SetText(setting.id, value);
        else
            SetNumber(setting.id, static_cast<int>(value));
    }

    template <typename T>
    void Reset(TSetting<T> setting)
    {
        ResetValue(setting.id);
    }

    // By id, for code that walks the table. Flags, choices and colours count as numbers.
    virtual int GetNumber(int id) const = 0;
    virtual std::string GetText(int id) const = 0;
    virtual void SetNumber(int id, int value) = 0;
    virtual void SetText(int id, const std::string& value) = 0;
    virtual void ResetValue(int id) = 0;
};

// The application's settings. They hold their defaults until the program attaches a storage (properties.h).
IPropertiesOwner& AppSettings();

// The value that a setting has before anybody changes it.
int GetDefaultNumber(int id);

template <typename T>
T GetDefault(TSetting<T> setting)
{
    return static_cast<T>(GetDefaultNumber(setting.id));
}

} // namespace notavio
