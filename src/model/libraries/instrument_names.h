#pragma once

// The names under which MIDI programs and drum keys are shown. There are six sets for each; the two custom sets
// belong to the user, last for the whole run and are kept in a ".CIF" file.

#include "base/result.h"

#include <filesystem>
#include <string>

namespace notavio {

enum class NameSet {
    GeneralMidi,
    Mt32,
    RolandGs,
    YamahaXg,
    Numeric,
    Custom,
    NoDrums,
    GeneralMidiDrums,
    RolandGsDrums,
    YamahaXgDrums,
    NumericDrums,
    CustomDrums,
};

constexpr int kNamesPerSet = 128;
constexpr int kFirstGeneralMidiDrum = 35;
constexpr int kLastGeneralMidiDrum = 81;

// The name of a program or drum key (0 to 127). Where the set has none, its number counted from 1.
std::string GetInstrumentName(int index, NameSet set);
std::string GetNameSetTitle(NameSet set);

void SetCustomInstrumentName(int program, const std::string& name);
void SetCustomDrumName(int key, const std::string& name);
void ResetCustomNames();

// Both remember the path for the next start.
CStatus SaveCustomNamesFile(NameSet instruments, NameSet drums, const std::filesystem::path& path);
CStatus LoadCustomNamesFile(const std::filesystem::path& path);
// Loads the file used last, or else the General MIDI names.
void LoadCustomInstrumentNames();

} // namespace notavio
