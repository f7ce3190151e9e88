// Reads the input as a Standard MIDI File into a song.

#include "model/midi/midi.h"
#include "exchange/midi/midi_file_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace notavio;
    CMidi midi;
    (void)ReadMidiFile(TByteSpan(data, size), midi);
    return 0;
}
