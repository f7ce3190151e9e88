// The description of every setting, for code that stores settings or builds dialogs from them.

#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace notavio {

enum class SettingOwner { Application, Document };

// The numbers are stored in score files.
enum class SettingKind { Flag, Number, Choice, Color, Text, Face, FilePath };

// A page of the preferences tree and a group on it. Hidden settings have neither.
struct TSettingPlace {
    SettingOwner owner;
    std::string_view page;
    std::string_view group;

    bool IsHidden() const { return page.empty(); }
};

struct TSettingInfo {
    int id = 0;
    std::string_view name;
    SettingKind kind = SettingKind::Flag;
    TSettingPlace place{};
    std::string_view label;
    int defaultNumber = 0;
    int minimum = 0;
    int maximum = 1;
    std::string_view defaultText{};
    std::vector<std::string_view> choices{};

    bool IsText() const { return kind >= SettingKind::Text; }
    bool Accepts(int number) const { return number >= minimum && number <= maximum; }
};

std::span<const TSettingInfo> GetSettingTable();

// The setting's position in the table, or -1 for an unknown id.
int FindSettingIndex(int id);

// Throws std::out_of_range for an unknown id.
const TSettingInfo& GetSettingInfo(int id);

} // namespace notavio
