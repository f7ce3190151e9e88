// The fonts that the classifiers learn from and are examined on, and their outlines.
#pragma once

#include "base/geometry.h"

#include <filesystem>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace notavio {

struct TFace {
    std::string family;
    std::filesystem::path file;
    bool italic = false;
    bool sans = false;
    bool oldStyleDigits = false;
    bool heldOut = false; // kept from training, to measure on
    int weight = 1;       // how often it is drawn, by how common its kind is in printed music
};

const std::vector<TFace>& GetTextFaces();
std::filesystem::path GetMusicFontPath();

// In pixels, y downward.
struct TOutline {
    std::vector<TPointF> points;
    std::vector<char> tags; // as FreeType has them
    std::vector<short> contourEnds;

    TRectF GetBox() const;
    void Move(TPointF by);
};

// For one thread. Throws when the file cannot be opened.
class CFont {
public:
    explicit CFont(const std::filesystem::path& file);
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont();

    // With its origin at (0, 0), and each stroke thickened by so many ems. Empty when the font lacks the character.
    TOutline GetOutline(char32_t character, double emSize, double thickening = 0.0) const;

private:
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
};

} // namespace notavio
