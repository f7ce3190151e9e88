#include "tools/train_ocr/fonts.h"

#include "base/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdexcept>

namespace notavio {

namespace {

enum Trait { Serif = 0, Sans = 1, OldStyleDigits = 2, HeldOut = 4, Common = 8 };

struct TFamily {
    const char* name;
    int traits;
    const char* pattern; // below /usr/share/fonts
    // Roman, italic, bold and bold italic, as far as the family has them.
    std::vector<const char*> styles;
};

const std::vector<const char*> kUsualStyles = {"Regular", "Italic", "Bold", "BoldItalic"};

// Look-alike families stand on the same side, so the held-out ones are really new to the classifiers.
const TFamily kFamilies[] = {
    {"Nimbus Roman", Common, "opentype/urw-base35/NimbusRoman-%s.otf", kUsualStyles},
    {"Liberation Serif", Common, "truetype/liberation/LiberationSerif-%s.ttf", kUsualStyles},
    {"FreeSerif", Serif, "opentype/freefont/FreeSerif%s.otf", {"", "Italic", "Bold", "BoldItalic"}},
    {"C059", Common, "opentype/urw-base35/C059-%s.otf", {"Roman", "Italic", "Bold", "BdIta"}},
    {"P052", Serif, "opentype/urw-base35/P052-%s.otf", {"Roman", "Italic", "Bold", "BoldItalic"}},
    {"URW Bookman", Serif, "opentype/urw-base35/URWBookman-%s.otf", {"Light", "LightItalic", "Demi", "DemiItalic"}},
    {"CMU Serif", Serif, "truetype/cmu/cmun%s.ttf", {"rm", "ti", "bx", "bi"}},
    {"Old Standard", Serif, "truetype/fonts-oldstandard/OldStandard-%s.ttf", {"Regular", "Italic", "Bold"}},
    {"EB Garamond", OldStyleDigits, "opentype/ebgaramond/EBGaramond08-%s.otf", {"Regular"}},
    {"Linux Libertine", Serif, "opentype/linux-libertine/LinLibertine_%s.otf", {"R", "RI", "RB", "RZI"}},
    {"Charis", Serif, "truetype/charis/CharisSIL-%s.ttf", kUsualStyles},
    {"Gentium", Serif, "truetype/gentium-basic/GenBas%s.ttf", {"R", "I", "B", "BI"}},
    {"Baskervald", Serif, "truetype/adf/BaskervaldADFStd%s.otf", {"", "-Italic", "-Bold", "-BoldItalic"}},
    {"DejaVu Serif", Serif, "truetype/dejavu/DejaVuSerif%s.ttf", {"", "-Italic", "-Bold", "-BoldItalic"}},
    {"Nimbus Sans", Sans, "opentype/urw-base35/NimbusSans-%s.otf", kUsualStyles},
    {"Liberation Sans", Sans, "truetype/liberation/LiberationSans-%s.ttf", kUsualStyles},
    {"DejaVu Sans", Sans, "truetype/dejavu/DejaVuSans%s.ttf", {"", "-Oblique", "-Bold"}},
    {"CMU Sans", Sans, "truetype/cmu/cmun%s.ttf", {"ss", "si", "sx"}},
    {"Lato", Sans, "truetype/lato/Lato-%s.ttf", kUsualStyles},
    {"PT Sans", Sans, "truetype/paratype/PTS%sF.ttf", {"55", "56", "75", "76"}},
    {"Caladea", HeldOut, "truetype/crosextra/Caladea-%s.ttf", kUsualStyles},
    {"PT Serif", HeldOut, "truetype/paratype/PTF%sF.ttf", {"55", "56", "75", "76"}},
    {"Open Sans", Sans | HeldOut, "truetype/open-sans/OpenSans-%s.ttf", kUsualStyles},
    {"Roboto", Sans | HeldOut, "truetype/roboto/unhinted/RobotoTTF/Roboto-%s.ttf", kUsualStyles},
};

std::vector<TFace> ListFaces()
{
    std::vector<TFace> faces;
    for (const TFamily& family : kFamilies) {
        const std::string_view pattern = family.pattern;
        const std::size_t gap = pattern.find("%s");
        for (std::size_t style = 0; style < family.styles.size(); ++style) {
            const std::string file = std::string(pattern).replace(gap, 2, family.styles[style]);
            faces.push_back({.family = family.name,
                             .file = std::filesystem::path("/usr/share/fonts") / file,
                             .italic = style % 2 == 1,
                             .sans = (family.traits & Sans) != 0,
                             .oldStyleDigits = (family.traits & OldStyleDigits) != 0,
                             .heldOut = (family.traits & HeldOut) != 0,
                             .weight = (style == 0 ? 2 : 1) * (family.traits & Common ? 2 : 1)});
        }
    }
    return faces;
}

} // namespace

const std::vector<TFace>& GetTextFaces()
{
    static const std::vector<TFace> faces = ListFaces();
    return faces;
}

std::filesystem::path GetMusicFontPath()
{
    return NOTAVIO_SOURCE_DIR "/third_party/bravura/Bravura.otf";
}

TRectF TOutline::GetBox() const
{
    if (points.empty())
        return {};
    TRectF box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const TPointF& point : points) {
        box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
               std::max(box.bottom, point.y)};
    }
    return box;
}

void TOutline::Move(TPointF by)
{
    for (TPointF& point : points)
        point = point + by;
}

CFont::CFont(const std::filesystem::path& file)
{
    if (FT_Init_FreeType(&m_library) != 0 || FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0) {
        FT_Done_FreeType(m_library);
        throw std::runtime_error(Format("Cannot open the font %s; see tools/train_ocr/packages.txt.", file.c_str()));
    }
}

CFont::~CFont()
{
    FT_Done_FreeType(m_library);
}

TOutline CFont::GetOutline(char32_t character, double emSize, double thickening) const
{
    const FT_UInt index = FT_Get_Char_Index(m_face, character);
    if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE) != 0)
        return {};
    FT_Outline& source = m_face->glyph->outline;
    FT_Outline_Embolden(&source, static_cast<FT_Pos>(thickening * m_face->units_per_EM));

    const double scale = emSize / m_face->units_per_EM;
    TOutline outline;
    for (const FT_Vector& point : std::span(source.points, source.n_points))
        outline.points.push_back(TPointF{double(point.x), double(-point.y)} * scale);
    outline.tags.assign(source.tags, source.tags + source.n_points);
    outline.contourEnds.assign(source.contours, source.contours + source.n_contours);
    return outline;
}

} // namespace notavio
