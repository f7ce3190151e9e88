#include "ocr/reading/glyph_reader.h"

#include "ocr/glyphs/glyph_component.h"

namespace notavio {

namespace {

constexpr int kMinGlyphHeight = 2;
constexpr int kMaxSliverHeight = 6;
constexpr int kMaxMarkSize = 11;
constexpr int kMinSplitWidth = 15;
constexpr int kMinPieceWidth = 3;
constexpr double kMinMarkInk = 0.8;

TRect Moved(const TRect& box, TPoint by)
{
    return box.Moved(by.x, by.y);
}

COcrItem MakeItem(const TRect& box, char character, OcrStatus status)
{
    COcrItem item;
    item.rect = box;
    item.text = character;
    item.status = status;
    return item;
}

double ScoreOf(const COcrItem& item)
{
    constexpr double kPunctuationScore = 0.25;
    if (item.IsRejected())
        return 0.0;
    return item.HasAnyOf(".-=_/") ? kPunctuationScore : 1.0;
}

bool IsDot(const CImage& image, const TRect& box)
{
    if (std::max(box.Width(), box.Height()) > kMaxMarkSize || std::min(box.Width(), box.Height()) <= 2)
        return false;
    const TRect core = box.Inflated(-1, -1);
    const double ratio = static_cast<double>(box.Width()) / box.Height();
    return ratio >= 0.8 && ratio <= 1.2 && image.CountInk(core) >= kMinMarkInk * core.Width() * core.Height();
}

bool IsDash(const CImage& image, const TRect& box)
{
    // The hyphens between syllables are often just two rows thick, and then they must be solid.
    if (box.Height() < kMinGlyphHeight || box.Height() > kMaxMarkSize || 2 * box.Width() < 3 * box.Height())
        return false;
    const int coreHeight = box.Height() > 2 ? box.Height() - 2 : box.Height();
    return image.CountInk(box) > kMinMarkInk * coreHeight * (box.Width() - 2);
}

void AddUmlaut(COcrItem& letter)
{
    constexpr std::string_view kVowels = "aAuUoO";
    constexpr std::string_view kUmlauts = "\xE4\xC4\xFC\xDC\xF6\xD6";
    if (const std::size_t vowel = kVowels.find(letter.text.front()); vowel != std::string_view::npos)
        letter.text = kUmlauts[vowel];
}

} // namespace

CGlyphReader::CGlyphReader(const CImage& source, TPoint origin, const TLetterModel& letters)
    : m_source(source), m_origin(origin), m_tree(letters)
{
}

CGlyphReader::TView CGlyphReader::ViewOf(const TGlyphComponent& glyph) const
{
    return {glyph.image, m_origin + glyph.box.TopLeft(), glyph.image.Bounds()};
}

std::vector<COcrItem> CGlyphReader::ReadBox(const TGlyphComponent& glyph, bool allowSplit)
{
    constexpr std::size_t kMaxPieces = 6;
    constexpr double kMinScore = 0.5;
    if (glyph.dotsOffset == kIsDotPair)
        return {};

    COcrItem whole;
    TPieces pieces = ReadGlyph(ViewOf(glyph), glyph.pixelCount, allowSplit, whole);
    whole.rect = Moved(glyph.box, m_origin);
    if (pieces.items.size() != 1 && (pieces.items.size() > kMaxPieces || pieces.score < kMinScore)) {
        whole.status = OcrStatus::Rejected;
        return {whole};
    }

    if (glyph.dotsOffset > 0) {
        if (pieces.items.size() == 1)
            pieces.items.front().rect = whole.rect;
        const auto vowel = std::ranges::find_if(pieces.items, [](const COcrItem& c) { return c.HasAnyOf("aAuUoO"); });
        if (vowel != pieces.items.end())
            AddUmlaut(*vowel);
    }
    return std::move(pieces.items);
}

COcrItem CGlyphReader::ReadDigitBox(const TGlyphComponent& glyph)
{
    const TView view = ViewOf(glyph);
    const TRect box = Moved(view.window, view.corner);
    if (const std::optional<TReading> reading = ReadByShape(view))
        return reading->item;
    if (m_picture.GetInkFraction() == 1.0)
        return MakeItem(box, '*', OcrStatus::Rejected);

    const auto [digit, ranking] = CDigitClassifier().Recognize(CFeatureExtractor::GetFeatures(m_picture));
    const bool accepted = digit != kNoClass;
    COcrItem item = MakeItem(accepted ? Moved(m_picture.GetWindow(), view.corner) : box,
                             CDigitClassifier::DigitChar(digit), accepted ? OcrStatus::Accepted : OcrStatus::Rejected);
    item.alternative = CDigitClassifier::DigitChar(accepted ? ranking.runnerUp : ranking.best);
    return item;
}

std::optional<COcrItem> CGlyphReader::ReadSource(const TRect& box)
{
    TReading reading = ReadWhole({m_source, m_origin, Moved(box, {-m_origin.x, -m_origin.y})});
    return reading.item.IsAccepted() ? std::optional(std::move(reading.item)) : std::nullopt;
}

int CGlyphReader::CountSourceInk(const TRect& box) const
{
    return m_source.CountInk(Moved(box, {-m_origin.x, -m_origin.y}));
}

// Attaches the picture, and answers when the glyph needs no classifier.
std::optional<CGlyphReader::TReading> CGlyphReader::ReadByShape(const TView& view)
{
    const TReading sliver{MakeItem(Moved(view.window, view.corner), '*', OcrStatus::Rejected), false};
    if (view.window.Height() < kMinGlyphHeight || view.window.Width() > kMaxGlyphWidth)
        return sliver;

    m_picture.AttachNormalized(view.image, view.window);
    const TRect& trimmed = m_picture.GetWindow();
    if (IsDot(view.image, trimmed)) {
        COcrItem dot = MakeItem(Moved(trimmed, view.corner), '.', OcrStatus::Accepted);
        dot.alternative = ".";
        return TReading{dot, true};
    }
    if (IsDash(view.image, trimmed))
        return TReading{MakeItem(Moved(trimmed, view.corner), '-', OcrStatus::Accepted), true};
    if (trimmed.Height() <= kMaxSliverHeight)
        return sliver;
    return std::nullopt;
}

CGlyphReader::TReading CGlyphReader::ReadWhole(const TView& view)
{
    if (std::optional<TReading> reading = ReadByShape(view))
        return std::move(*reading);
    return {Classify(Moved(m_picture.GetWindow(), view.corner)), true};
}

COcrItem CGlyphReader::Classify(const TRect& box) const
{
    const TFeatures features = CFeatureExtractor::GetFeatures(m_picture);
    const auto [letterClass, confirmed] = m_tree.Classify(features);
    if (!confirmed || m_tree.IsOutsideTrainingRange(features, letterClass)) {
        COcrItem reject = MakeItem(box, '*', confirmed ? OcrStatus::OutOfRange : OcrStatus::Rejected);
        reject.alternative = kLetterClasses[letterClass];
        return reject;
    }
    COcrItem letter = MakeItem(box, kLetterClasses[letterClass], OcrStatus::Accepted);
    letter.italic = m_tree.IsItalic(features);
    return letter;
}

// Whole receives the reading of the glyph in one piece, whether or not it is then split.
CGlyphReader::TPieces CGlyphReader::ReadGlyph(const TView& view, int inkCount, bool allowSplit, COcrItem& whole)
{
    constexpr double kMinOwnInkShare = 0.95;
    TReading reading = ReadWhole(view);
    whole = std::move(reading.item);
    whole.inkCount = inkCount;
    if (!reading.isCharacter)
        return {};
    if (whole.IsAccepted())
        return {{whole}, ScoreOf(whole)};

    const TView trimmed{view.image, view.corner, m_picture.GetWindow()};
    if (const int sourceInk = CountSourceInk(whole.rect); sourceInk * kMinOwnInkShare > inkCount) {
        if (std::optional<COcrItem> second = ReadSource(whole.rect)) {
            whole = std::move(*second);
            whole.status = OcrStatus::SecondReading;
        }
        whole.inkCount = sourceInk;
    }

    const int width = trimmed.window.Width();
    if (allowSplit && whole.IsRejected() && width >= kMinSplitWidth && 2 * width >= trimmed.window.Height())
        return ReadSplit(trimmed, whole.inkCount);
    return {{whole}, ScoreOf(whole)};
}

CGlyphReader::TPieces CGlyphReader::ReadSplit(const TView& view, int inkCount)
{
    const int width = view.window.Width();
    int column = FindSplitColumn(m_picture);
    if (column < kMinPieceWidth || width - column < kMinPieceWidth)
        column = width / 2;

    TView left = view;
    TView right = view;
    left.window.right = right.window.left = view.window.left + column;

    TPieces pieces;
    double weightSum = 0.0;
    for (const TView& half : {left, right}) {
        COcrItem whole;
        const TPieces part = ReadGlyph(half, inkCount, true, whole);
        const double weight = half.window.Width() * static_cast<double>(part.items.size());
        pieces.items.insert(pieces.items.end(), part.items.begin(), part.items.end());
        pieces.score += part.score * weight;
        weightSum += weight;
    }
    if (weightSum > 0.0)
        pieces.score /= weightSum;
    return pieces;
}

int CGlyphReader::FindSplitColumn(const CPictureInterface& picture)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const auto paperDepth = [&](int column) {
        int fromTop = 0;
        while (picture.GetPixel(column, fromTop) == 0)
            ++fromTop;
        int fromBottom = 0;
        while (picture.GetPixel(column, height - 1 - fromBottom) == 0)
            ++fromBottom;
        return std::max(fromTop, fromBottom);
    };

    const int middle = width / 2;
    int best = middle;
    int bestDepth = paperDepth(middle);
    for (int distance = 1; distance <= width / 4; ++distance) {
        for (const int column : {middle + distance, middle - distance}) {
            if (const int depth = paperDepth(column); depth > bestDepth) {
                best = column;
                bestDepth = depth;
            }
        }
    }
    return best;
}

} // namespace notavio
