// Plays a song into memory instead of a sound card, through the same player and engine, as fast as the synthesiser can.

#pragma once

#include "base/bytes.h"
#include "playback/engine/midi_ports.h"

namespace notavio {

class CMidi;

// Left and right in turn, at the synthesiser's rate, until the last note has died away.
CResult<std::vector<std::int16_t>> RenderSong(CMidi& midi, ISynthesizer& synthesizer);

TBytes EncodeWaveFile(std::span<const std::int16_t> samples);

} // namespace notavio
