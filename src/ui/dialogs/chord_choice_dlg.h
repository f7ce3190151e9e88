// Asks for a chord of the library when a chord symbol has been given a name that the library lacks.

#pragma once

#include <optional>

class QWidget;

namespace notavio {

class CGuchLibrary;
class CGuitarChordDef;

// Offers the library's chords on the same root. Nothing when there are none, or when the user declines.
std::optional<CGuitarChordDef> ChooseChord(const CGuchLibrary& library, const CGuitarChordDef& renamed,
                                           QWidget* parent);

} // namespace notavio
