// The internal failures of symbol recognition. They are thrown where an index or a rectangle is not what the code
// needs, and caught as CLocExc by the loop that can give up the least: one stem, one staff or one pass. The user never
// sees them, and nothing is rolled back.
#pragma once

#include "base/geometry.h"

#include <string>

namespace notavio {

class CLocExc {
public:
    CLocExc() = default;

    std::string Describe() const { return m_description; }

protected:
    explicit CLocExc(std::string description) : m_description(std::move(description)) {}

private:
    std::string m_description = "CLocExc - unknown";
};

// An index out of range; the number is the index as it was passed.
class CLocExc_BadNum : public CLocExc {
public:
    explicit CLocExc_BadNum(int number) : CLocExc_BadNum("CLocExc_BadNum", number) {}

    int Number() const { return m_number; }

protected:
    CLocExc_BadNum(const char* name, int number);

private:
    int m_number;
};

struct CLocExc_BadNumStem : CLocExc_BadNum {
    explicit CLocExc_BadNumStem(int number) : CLocExc_BadNum("CLocExc_BadNumStem", number) {}
};

struct CLocExc_BadNumStave : CLocExc_BadNum {
    explicit CLocExc_BadNumStave(int number) : CLocExc_BadNum("CLocExc_BadNumStave", number) {}
};

struct CLocExc_BadNumNote : CLocExc_BadNum {
    explicit CLocExc_BadNumNote(int number) : CLocExc_BadNum("CLocExc_BadNumNote", number) {}
};

struct CLocExc_BadStaveParamsTrBufNum : CLocExc_BadNum {
    explicit CLocExc_BadStaveParamsTrBufNum(int number) : CLocExc_BadNum("CLocExc_BadStaveParamsTrBufNum", number) {}
};

struct CLocExc_NoMemory : CLocExc {
    CLocExc_NoMemory() : CLocExc("CLocExc_NoMemory") {}
};

struct CLocExc_NoEmptyStem : CLocExc {
    CLocExc_NoEmptyStem() : CLocExc("CLocExc_NoEmptyStem") {}
};

struct CLocExc_BadStaveParams : CLocExc {
    CLocExc_BadStaveParams() : CLocExc("CLocExc_BadStaveParams") {}
};

struct CLocExc_BadStaveParamsCut : CLocExc {
    CLocExc_BadStaveParamsCut() : CLocExc("CLocExc_BadStaveParamsCut") {}
};

struct CLocExc_BadStaveParamsTrBuf : CLocExc {
    CLocExc_BadStaveParamsTrBuf() : CLocExc("CLocExc_BadStaveParamsTrBuf") {}
};

struct CLocExc_NoStemsInBeam : CLocExc {
    CLocExc_NoStemsInBeam() : CLocExc("CLocExc_NoStemsInBeam") {}
};

struct CLocExc_NoEmptyNote : CLocExc {
    CLocExc_NoEmptyNote() : CLocExc("CLocExc_NoEmptyNote") {}
};

struct CLocExc_NoEmptyNoteTry : CLocExc {
    CLocExc_NoEmptyNoteTry() : CLocExc("CLocExc_NoEmptyNoteTry") {}
};

struct CLocExc_NoTakenNote : CLocExc {
    CLocExc_NoTakenNote() : CLocExc("CLocExc_NoTakenNote") {}
};

struct CLocExc_NotRecognizedBeam : CLocExc {
    CLocExc_NotRecognizedBeam() : CLocExc("CLocExc_NotRecognizedBeam") {}
};

// A rectangle that was found empty.
struct CLocExc_BadRect : CLocExc {
    explicit CLocExc_BadRect(const TRect& empty);

    TRect rect;
};

// One odd stroke must not cost the page.
template <class TWork>
void SkipOnLocateFailure(TWork work)
{
    try {
        work();
    } catch (const CLocExc&) {
    }
}

} // namespace notavio
