// Writes a song as a Standard MIDI File, as it is performed: with articulation and playing styles, repeats unfolded,
// and transposing instruments at their sounding pitch. The conductor tracks of all parts become the first track.

#pragma once

#include "base/bytes.h"
#include "base/result.h"

#include <filesystem>

namespace notavio {

class CMidi;

struct TMidiFileFormat {
    const char* title; // As the save dialog offers it.
    const char* extension;
    bool isSingleTrack;
    bool hasRiffWrapper;
};

constexpr TMidiFileFormat kMidiFormat0{"MIDI Format 0 (*.mid)", ".mid", true, false};
constexpr TMidiFileFormat kMidiFormat1{"MIDI Format 1 (*.mid)", ".mid", false, false};
constexpr TMidiFileFormat kRiffMidiFormat0{"RIFF MIDI Format 0 (*.rmi)", ".rmi", true, true};
constexpr TMidiFileFormat kRiffMidiFormat1{"RIFF MIDI Format 1 (*.rmi)", ".rmi", false, true};
constexpr TMidiFileFormat kMidiFileFormats[] = {kMidiFormat0, kMidiFormat1, kRiffMidiFormat0, kRiffMidiFormat1};

// A file has the sixteen channels of one port. The instruments are put on those for the while, and then put back.
CResult<TBytes> WriteMidiFile(CMidi& midi, const TMidiFileFormat& format = kMidiFormat1);
CStatus SaveMidiFile(const std::filesystem::path& path, CMidi& midi, const TMidiFileFormat& format = kMidiFormat1);

} // namespace notavio
