// How the voices of one column of a measure share its room: a stem-up chord that would touch a stem-down chord a second
// away, or cross it, moves a head to the right unless the two can share their heads, and the accidentals of all the
// column's notes are stacked in columns to the left so that none of them touch. Offsets are in quarters of a head
// width.
#pragma once

namespace notavio {

class CVerticalEventChunk;

class CVerticalEventLayout {
public:
    explicit CVerticalEventLayout(CVerticalEventChunk& event) : m_event(event) {}

    void Run();

private:
    void PlaceVoices();
    void StackAccidentals();
    void KeepRestsOffBeams();

    CVerticalEventChunk& m_event;
};

} // namespace notavio
