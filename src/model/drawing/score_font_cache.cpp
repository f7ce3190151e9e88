#include "model/drawing/score_font_cache.h"

#include "base/settings/settings.h"

namespace notavio {
namespace {

constexpr const char* kSerif = "Times New Roman";
constexpr const char* kSansSerif = "Arial";

// Sizes below are the heights of a line of text, in 75ths of a staff space.
double EmForLineHeight(int height)
{
    constexpr double kLineHeightInEms = 1.12;
    return height / 75.0 / kLineHeightInEms;
}

} // namespace

void CScoreFontCache::SetDocument(const IPropertiesOwner* properties)
{
    m_document = properties;
    Refresh();
}

void CScoreFontCache::Refresh()
{
    const IPropertiesOwner& document = m_document ? *m_document : AppSettings();
    const auto fixed = [&](ScoreFont font, std::string face, int height, bool bold, bool italic, int percent = 100) {
        const int index = static_cast<int>(font);
        m_scales[index] = percent / 100.0;
        m_fonts[index] = {std::move(face), EmForLineHeight(height) * m_scales[index], bold, italic};
    };
    const auto chosen = [&](ScoreFont font, const TFontSettings& group, int height) {
        fixed(font, document.Get(group.face), height, document.Get(group.bold), document.Get(group.italic),
              document.Get(group.sizePercent));
        m_fonts[static_cast<int>(font)].underline = document.Get(group.underline);
    };

    fixed(ScoreFont::Metronome, kSerif, 240, true, true);
    fixed(ScoreFont::BarNumber, kSansSerif, 120, false, false);
    fixed(ScoreFont::EndingNumber, kSansSerif, 168, true, false);
    fixed(ScoreFont::PageNumber, kSansSerif, 160, false, false);
    fixed(ScoreFont::FretNumber, kSansSerif, 100, false, false);
    fixed(ScoreFont::Rehearsal, kSerif, 168, true, false);
    fixed(ScoreFont::Octave, document.Get(setting::kOctavaFontFace), 240, true, true,
          document.Get(setting::kOctavaFontSize));
    chosen(ScoreFont::Tempo, setting::kTempoFont, 240);
    chosen(ScoreFont::MultiRest, setting::kMultiRestFont, 308);
    chosen(ScoreFont::Tuplet, setting::kTupletFont, 160);
    chosen(ScoreFont::Dynamics, setting::kDynamicsFont, 200);
    chosen(ScoreFont::Jump, setting::kCodaFont, 208);
    chosen(ScoreFont::Expression, setting::kExpressionFont, 192);

    const TFont& dynamics = m_fonts[static_cast<int>(ScoreFont::Dynamics)];
    m_engravedDynamics = dynamics.face == kSerif && dynamics.bold && dynamics.italic && !dynamics.underline;
}

TFont CScoreFontCache::GetFont(ScoreFont font, double lineSpacing) const
{
    TFont sized = m_fonts[static_cast<int>(font)];
    sized.size *= lineSpacing;
    return sized;
}

} // namespace notavio
