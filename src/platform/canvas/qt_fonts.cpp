#include "platform/canvas/qt_fonts.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QTextLayout>
#include <QThreadStorage>

#include <unordered_map>

// The macro only works outside a namespace.
static void LinkMusicFontResource()
{
    Q_INIT_RESOURCE(music_font);
}

namespace notavio {
namespace {

constexpr std::size_t kMostCachedTexts = 4096;

struct TFontCache {
    QRawFont musicFont;
    std::unordered_map<char32_t, QGlyphRun> glyphs;
    std::unordered_map<std::string, TShapedText> texts;
};

// Qt's fonts belong to the thread that made them, and Qt frees this storage before its own font engines.
TFontCache& GetCache()
{
    static QThreadStorage<TFontCache> storage;
    return storage.localData();
}

QFont MakeUnhintedFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(kShapingSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return font;
}

// Only a font that the database knows is embedded in PDF files; one loaded straight from data goes in as outlines.
QRawFont LoadMusicFont()
{
    static const QString family = [] {
        LinkMusicFontResource();
        const int id = QFontDatabase::addApplicationFont(":/fonts/Bravura.otf");
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return QRawFont::fromFont(MakeUnhintedFont(family));
}

TShapedText Shape(std::string_view text, const TFont& font)
{
    QFont face = MakeUnhintedFont(QString::fromStdString(font.face));
    face.setBold(font.bold);
    face.setItalic(font.italic);

    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), face);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(static_cast<int>(layout.text().size()));
    line.setPosition({0, -line.ascent()});
    layout.endLayout();
    return {layout.glyphRuns(), line.naturalTextWidth()};
}

class CQtTextMetrics : public ITextMetrics {
public:
    double GetTextWidth(std::string_view text, const TFont& font) const override
    {
        return text.empty() ? 0 : ShapeText(text, font).width * font.size / kShapingSize;
    }
};

} // namespace

const TShapedText& ShapeText(std::string_view text, const TFont& font)
{
    auto& texts = GetCache().texts;
    std::string key = font.face + '\0' + static_cast<char>(font.bold + 2 * font.italic);
    key += text;
    if (const auto found = texts.find(key); found != texts.end())
        return found->second;
    if (texts.size() >= kMostCachedTexts)
        texts.clear();
    return texts.emplace(std::move(key), Shape(text, font)).first->second;
}

const QGlyphRun& ShapeMusicGlyph(char32_t code)
{
    TFontCache& cache = GetCache();
    const auto [entry, isNew] = cache.glyphs.try_emplace(code);
    if (isNew) {
        if (!cache.musicFont.isValid())
            cache.musicFont = LoadMusicFont();
        entry->second.setRawFont(cache.musicFont);
        entry->second.setGlyphIndexes(cache.musicFont.glyphIndexesForString(QString::fromUcs4(&code, 1)));
        entry->second.setPositions({QPointF()});
    }
    return entry->second;
}

void EnableTextMetrics()
{
    static const CQtTextMetrics metrics;
    InstallTextMetrics(&metrics);
}

} // namespace notavio
