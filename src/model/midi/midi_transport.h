// A song's player as the model sees it. The song owns its player and tells it of everything that leaves, so that the
// player can hold pointers into the model. Playback supplies the implementation.

#pragma once

namespace notavio {

class CMidiTrack;
class CMidiTrackEvent;

class IMidiTransport {
public:
    // Runs before the song's parts go.
    virtual ~IMidiTransport() = default;

    // True while recording too.
    virtual bool IsPlaying() const = 0;
    virtual bool IsRecording() const = 0;
    virtual bool IsShuttling() const = 0;
    virtual bool IsRewound() const = 0;
    virtual void Pause() = 0;
    virtual void Rewind() = 0;

    virtual void OnTrackInserted(CMidiTrack& track) = 0;
    // Both come while the object is still in its place. The events of a track that goes are not reported singly.
    virtual void OnTrackRemoved(CMidiTrack& track) = 0;
    virtual void OnEventRemoved(CMidiTrackEvent& event) = 0;
};

} // namespace notavio
