// What the MIDI model and its player tell the document's observers. A hint lives only for the duration of the call.

#pragma once

#include "model/score/hint.h"

namespace notavio {

class CMidiPart;
class CMidiTrack;

enum class MidiHintKind {
    Everything,
    PlayHighlight, // An event starts or stops sounding.
    PlayTime,      // The playing position has moved.
    TrackRemoving,
    TrackRemoved,
    TrackInserted,
    PartRemoving,
    PartRemoved,
    PartInserted,
    Selection,
    Synchronize,
    CursorMoved,
    Transport, // Playback has started, stopped, paused or been rewound.
    PlayTempo,
    ChannelVolume,
    ChannelPan,
    ChannelTranspose,
    ChannelProgram,
    NoteInstruments, // Other instruments than before play the notes of a track.
};

class CMidiHint : public CHint {
public:
    explicit CMidiHint(MidiHintKind hintKind) : kind(hintKind) {}

    MidiHintKind kind;
};

// Comes twice: while the object is still in its place, and once it has left, to be deleted right afterwards.
template <class Object, MidiHintKind kBefore, MidiHintKind kAfter>
class CMidiRemoveHint : public CMidiHint {
public:
    CMidiRemoveHint(Object& removed, bool hasLeft)
        : CMidiHint(hasLeft ? kAfter : kBefore), object(&removed), id(removed.GetId())
    {
    }

    Object* object;
    int id;
};

template <class Object, MidiHintKind kKind>
class CMidiInsertHint : public CMidiHint {
public:
    explicit CMidiInsertHint(Object& inserted) : CMidiHint(kKind), object(&inserted) {}

    Object* object;
};

using CMidiPartRemoveHint = CMidiRemoveHint<CMidiPart, MidiHintKind::PartRemoving, MidiHintKind::PartRemoved>;
using CMidiTrackRemoveHint = CMidiRemoveHint<CMidiTrack, MidiHintKind::TrackRemoving, MidiHintKind::TrackRemoved>;
using CMidiPartInsertHint = CMidiInsertHint<CMidiPart, MidiHintKind::PartInserted>;
using CMidiTrackInsertHint = CMidiInsertHint<CMidiTrack, MidiHintKind::TrackInserted>;

// A view has scrolled, and the others may show the same time of the same part.
class CSynchronizeHint : public CMidiHint {
public:
    CSynchronizeHint(int part, int ticks) : CMidiHint(MidiHintKind::Synchronize), partIndex(part), time(ticks) {}

    int partIndex;
    int time;
};

} // namespace notavio
