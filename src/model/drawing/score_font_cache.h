// The text fonts of a score. Their sizes follow the staff; faces and styles are partly the document's choice.
#pragma once

#include "base/canvas.h"

#include <array>

namespace notavio {

class IPropertiesOwner;

enum class ScoreFont {
    Metronome,
    BarNumber,
    EndingNumber,
    PageNumber,
    FretNumber,
    Rehearsal,
    Tempo,
    MultiRest,
    Tuplet,
    Dynamics,
    Jump,
    Expression,
    Octave,
    Count
};

// The height of a capital or a figure, in ems.
constexpr double kCapitalHeight = 0.68;

class CScoreFontCache {
public:
    CScoreFontCache() { Refresh(); }

    void SetDocument(const IPropertiesOwner* properties);
    // Reads the document's choices again.
    void Refresh();

    TFont GetFont(ScoreFont font, double lineSpacing) const;
    // The document's size for the font, 1 being the usual.
    double GetScale(ScoreFont font) const { return m_scales[static_cast<int>(font)]; }
    // Dynamics are set in the music font's own letters unless the document asks for another look.
    bool HasEngravedDynamics() const { return m_engravedDynamics; }

private:
    static constexpr int kCount = static_cast<int>(ScoreFont::Count);

    const IPropertiesOwner* m_document = nullptr;
    std::array<TFont, kCount> m_fonts; // for a line spacing of 1
    std::array<double, kCount> m_scales{};
    bool m_engravedDynamics = true;
};

} // namespace notavio
