#include "model/libraries/standard_names.h"

namespace notavio {

// clang-format off
const std::array<const char*, kNamesPerSet> kGeneralMidiNames = std::to_array<const char*>({
    "Grand Piano", "Bright Piano", "Electric Grand", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar",
    "Muted Guitar", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Square Lead", "Sawtooth Lead", "Calliope Lead", "Chiff Lead",
    "Charang Lead", "Voice Lead", "Fifths Lead", "Bass and Lead",
    "New Age Pad", "Warm Pad", "Polysynth Pad", "Choir Pad", "Bowed Pad", "Metallic Pad", "Halo Pad", "Sweep Pad",
    "Rain", "Soundtrack", "Crystal", "Atmosphere", "Brightness", "Goblins", "Echoes", "Sci-fi",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
});

const std::array<const char*, kNamesPerSet> kMt32Names = std::to_array<const char*>({
    "Acou Piano 1", "Acou Piano 2", "Acou Piano 3", "Elec Piano 1",
    "Elec Piano 2", "Elec Piano 3", "Elec Piano 4", "Honkytonk",
    "Elec Organ 1", "Elec Organ 2", "Elec Organ 3", "Elec Organ 4",
    "Pipe Organ 1", "Pipe Organ 2", "Pipe Organ 3", "Accordion",
    "Harpsichord 1", "Harpsichord 2", "Harpsichord 3", "Clavi 1", "Clavi 2", "Clavi 3", "Celesta 1", "Celesta 2",
    "Syn Brass 1", "Syn Brass 2", "Syn Brass 3", "Syn Brass 4", "Syn Bass 1", "Syn Bass 2", "Syn Bass 3", "Syn Bass 4",
    "Fantasy", "Harmo Pan", "Chorale", "Glasses", "Soundtrack", "Atmosphere", "Warm Bell", "Funny Vox",
    "Echo Bell", "Ice Rain", "Oboe 2001", "Echo Pan", "Doctor Solo", "School Daze", "Bellsinger", "Square Wave",
    "Str Section 1", "Str Section 2", "Str Section 3", "Pizzicato", "Violin 1", "Violin 2", "Cello 1", "Cello 2",
    "Contrabass", "Harp 1", "Harp 2", "Guitar 1", "Guitar 2", "Elec Guitar 1", "Elec Guitar 2", "Sitar",
    "Acou Bass 1", "Acou Bass 2", "Elec Bass 1", "Elec Bass 2",
    "Slap Bass 1", "Slap Bass 2", "Fretless 1", "Fretless 2",
    "Flute 1", "Flute 2", "Piccolo 1", "Piccolo 2", "Recorder", "Pan Pipes", "Sax 1", "Sax 2",
    "Sax 3", "Sax 4", "Clarinet 1", "Clarinet 2", "Oboe", "English Horn", "Bassoon", "Harmonica",
    "Trumpet 1", "Trumpet 2", "Trombone 1", "Trombone 2", "French Horn 1", "French Horn 2", "Tuba", "Brass Section 1",
    "Brass Section 2", "Vibes 1", "Vibes 2", "Syn Mallet", "Wind Bell", "Glockenspiel", "Tube Bell", "Xylophone",
    "Marimba", "Koto", "Sho", "Shakuhachi", "Whistle 1", "Whistle 2", "Bottle Blow", "Breath Pipe",
    "Timpani", "Melodic Tom", "Deep Snare", "Elec Perc 1", "Elec Perc 2", "Taiko", "Taiko Rim", "Cymbal",
    "Castanets", "Triangle", "Orchestra Hit", "Telephone", "Bird Tweet", "One Note Jam", "Water Bells", "Jungle Tune",
});

const std::array<const char*, kLastGeneralMidiDrum - kFirstGeneralMidiDrum + 1> kGeneralMidiDrumNames =
    std::to_array<const char*>({
    "Acou Bass Drum", "Bass Drum 1", "Side Stick", "Acou Snare", "Hand Clap", "Electric Snare",
    "Low Floor Tom", "Closed Hi-Hat", "High Floor Tom", "Pedal Hi-Hat", "Low Tom", "Open Hi-Hat",
    "Low-Mid Tom", "Hi-Mid Tom", "Crash Cymbal 1", "High Tom", "Ride Cymbal 1", "Chinese Cymbal",
    "Ride Bell", "Tambourine", "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibraslap",
    "Ride Cymbal 2", "Hi Bongo", "Low Bongo", "Mute Hi Conga", "Open Hi Conga", "Low Conga",
    "High Timbale", "Low Timbale", "High Agogo", "Low Agogo", "Cabasa", "Maracas",
    "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro", "Claves", "Hi Wood Block",
    "Low Wood Block", "Mute Cuica", "Open Cuica", "Mute Triangle", "Open Triangle",
});
// clang-format on

} // namespace notavio
