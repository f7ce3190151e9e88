// What the player tells a document's views while it plays.

#pragma once

#include "model/midi/midi_hints.h"
#include "model/score/score_object.h"

#include <optional>
#include <vector>

namespace notavio {

// A note of the score starts or stops sounding. It goes by id, because the note may have been deleted meanwhile.
class CPlayHighlight : public CMidiHint {
public:
    CPlayHighlight(ObjectId id, bool isOn) : CMidiHint(MidiHintKind::PlayHighlight), symbolId(id), on(isOn) {}

    ObjectId symbolId;
    bool on;
};

class CPlayTimeHint : public CMidiHint {
public:
    CPlayTimeHint() : CMidiHint(MidiHintKind::PlayTime) {}

    std::vector<std::optional<int>> partPositions; // in score time; none for a part that has played to its end
    int playPosition = 0;
    bool playing = false;
    bool scrubbing = false;
};

} // namespace notavio
