// Playing styles, such as swing, act on whole tracks where other note groups act on the notes of one sign. The song
// and each of its parts keep a list, and the lists share the styles.

#pragma once

#include "model/midi/note_group.h"

#include <memory>

namespace notavio {

class CMidiStyle : public CMidiNoteGroup {
public:
    using CMidiNoteGroup::CMidiNoteGroup;

    // Before and after the measure's note groups.
    virtual void PreApply(CMidiMeasure& measure) = 0;
    virtual void PostApply(CMidiMeasure&) {}
    void Apply(CMidiMeasure&) override {}
};

class CMidiStylesGroup {
public:
    // Random variation goes last, so that it moves the notes as the other styles have left them.
    void AddStyle(std::shared_ptr<CMidiStyle> style);
    void RemoveStyle(MidiGroupKind kind);
    CMidiStyle* FindStyle(MidiGroupKind kind) const;

    void PreApply(CMidiMeasure& measure) const;
    void PostApply(CMidiMeasure& measure) const;

private:
    std::vector<std::shared_ptr<CMidiStyle>> m_styles;
};

} // namespace notavio
