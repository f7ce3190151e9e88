#include "model/midi/midi_names.h"

#include "base/text.h"
#include "model/midi/midi_types.h"

#include <span>

namespace notavio {

namespace {

struct TNumberedName {
    int number;
    const char* name;
};

constexpr TNumberedName kStatusNames[] = {
    {0x80, "Note Off"},         {0x90, "Note On"},         {0xA0, "Poly. key press."},  {0xB0, "Control Change"},
    {0xC0, "Program Change"},   {0xD0, "Channel Presure"}, {0xE0, "Pitch Bend Change"}, {0xF0, "System Exclusive"},
    {0xF7, "System Exclusive"}, {0xFF, "Meta Event"},
};

constexpr TNumberedName kControllerNames[] = {
    {0, "@ Bank"},
    {1, "@ Modulation"},
    {2, "@ Breath"},
    {4, "@ Foot"},
    {5, "@ Portamento time"},
    {6, "@ Data"},
    {7, "@ Volume"},
    {8, "@ Balance"},
    {10, "@ Pan"},
    {11, "@ Expression"},
    {12, "@ Effect 1"},
    {13, "@ Effect 2"},
    {16, "@ General 1"},
    {17, "@ General 2"},
    {18, "@ General 3"},
    {19, "@ General 4"},
    {32, "@ Bank LSB"},
    {33, "@ Modulation LSB"},
    {34, "@ Breath LSB"},
    {36, "@ Foot LSB"},
    {37, "@ Portamento time LSB"},
    {38, "@ Data LSB"},
    {39, "@ Volume LSB"},
    {40, "@ Balance LSB"},
    {42, "@ Pan LSB"},
    {43, "@ Expression LSB"},
    {44, "@ Effect 1 LSB"},
    {45, "@ Effect 2 LSB"},
    {48, "@ General 1 LSB"},
    {49, "@ General 2 LSB"},
    {50, "@ General 3 LSB"},
    {51, "@ General 4 LSB"},
    {64, "@ Damper pedal"},
    {65, "@ Portamento On/Off"},
    {66, "@ Sostenuto"},
    {67, "@ Soft pedal"},
    {68, "@ Legato footswitch"},
    {69, "@ Hold 2"},
    {70, "@ Ctrl1 (Variation)"},
    {71, "@ Ctrl2 (Timbre)"},
    {72, "@ Ctrl3 (Release time)"},
    {73, "@ Ctrl4 (Attack time)"},
    {74, "@ Ctrl5 (Brightness)"},
    {75, "@ Sound Ctrl 6"},
    {76, "@ Sound Ctrl 7"},
    {77, "@ Sound Ctrl 8"},
    {78, "@ Sound Ctrl 9"},
    {79, "@ Sound Ctrl 10"},
    {80, "@ General 5"},
    {81, "@ General 6"},
    {82, "@ General 7"},
    {83, "@ General 8"},
    {84, "@ Portamento Ctrl"},
    {91, "@ Effects 1 Depth"},
    {92, "@ Effects 2 Depth"},
    {93, "@ Effects 3 Depth"},
    {94, "@ Effects 4 Depth"},
    {95, "@ Effects 5 Depth"},
    {96, "@ Data increment"},
    {97, "@ Data decrement"},
    {98, "@ Non-registered LSB"},
    {99, "@ Non-registered MSB"},
    {100, "@ Registered LSB"},
    {101, "@ Pegistered MSB"},
    {120, "~ All Sound Off"},
    {121, "~ Reset All Contr."},
    {122, "~ Local Control"},
    {123, "~ All Notes Off"},
    {124, "~ Omni Mode Off"},
    {125, "~ Omni Mode On"},
    {126, "~ Mono Mode On"},
    {127, "~ Poly Mode On"},
};

constexpr TNumberedName kMetaTypeNames[] = {
    {0, "# Number"},          {1, "# Text"},
    {2, "# Copyright"},       {3, "# Name"},
    {4, "# Instrument"},      {5, "# Lyric"},
    {6, "# Marker"},          {7, "# Cue Point"},
    {8, "# Program"},         {9, "# Device"},
    {32, "# Channel Prefix"}, {33, "# Port Prefix"},
    {47, "# End of Track"},   {81, "# Tempo"},
    {84, "# SMPTE Offset"},   {88, "# Time Signature"},
    {89, "# Key Signature"},  {127, "# Sequencer Specyfic"},
};

constexpr TNumberedName kSystemMessageNames[] = {
    {0xF0, "System Exclusive"}, {0xF1, "Time Code"},         {0xF2, "Song Position"},
    {0xF3, "Song Selection"},   {0xF6, "Tune Request"},      {0xF7, "End of System Exclusive"},
    {0xF8, "Real Time Clock"},  {0xFA, "Real Time Start"},   {0xFB, "Real Time Continue"},
    {0xFC, "Real Time Stop"},   {0xFE, "Real Time Sensing"}, {0xFF, "Real Time Reset"},
};

const char* LookUp(std::span<const TNumberedName> names, int number, const char* fallback)
{
    const auto found = std::ranges::find(names, number, &TNumberedName::number);
    return found == names.end() ? fallback : found->name;
}

} // namespace

TMidiPitchName SplitMidiPitch(int key)
{
    constexpr int kSemitonesToF = 5;
    const int semitone = key % 12;
    // With a black key imagined between E and F, every step is two keys wide.
    const int halfSteps = semitone + (semitone >= kSemitonesToF);
    return {key / 12, halfSteps / 2, halfSteps % 2 == 1};
}

std::string MidiKeyToName(int key)
{
    const TMidiPitchName pitch = SplitMidiPitch(ClampMidiValue(key));
    return Format("%c%s-%d", "CDEFGAB"[pitch.step], pitch.sharp ? "#" : "", pitch.octave);
}

std::string GetMidiStatusName(int status)
{
    return LookUp(kStatusNames, status, "");
}

std::string GetControllerName(int controller)
{
    return LookUp(kControllerNames, ClampMidiValue(controller), "@ Undefined");
}

std::string GetMetaTypeName(int type)
{
    return LookUp(kMetaTypeNames, type, "# Undefined");
}

std::string GetSystemMessageName(int status)
{
    return LookUp(kSystemMessageNames, status, "Simple");
}

} // namespace notavio
