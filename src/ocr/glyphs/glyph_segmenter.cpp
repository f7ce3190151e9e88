#include "ocr/glyphs/glyph_segmenter.h"

#include <algorithm>
#include <numeric>

namespace notavio {

namespace {

constexpr int kMaxMarkDistance = 100;
constexpr int kMarkOverhang = 5;

// 1 when the boxes touch, 0 or less when they share rows.
int RowGap(const TRect& upper, const TRect& lower)
{
    return lower.top - (upper.bottom - 1);
}

bool StandsInColumnsOf(const TRect& mark, const TRect& letter, int leftOverhang)
{
    return mark.left >= letter.left - leftOverhang && mark.right <= letter.right + kMarkOverhang;
}

// Small enough and near enough to belong to the letter, and nearer to it than to the rival.
bool IsMarkOf(const TRect& mark, const TRect& letter, int gap, int rivalGap)
{
    return gap < letter.Height() / 2 && gap < rivalGap && gap < 3 * mark.Height() &&
           2 * mark.Height() < letter.Height();
}

bool HasRoundProportions(const TRect& box)
{
    constexpr int kLargeDotSize = 10;
    const double ratio = static_cast<double>(box.Width()) / box.Height();
    if (std::max(box.Width(), box.Height()) >= kLargeDotSize)
        return ratio >= 0.8 && ratio <= 1.2;
    return ratio >= 0.65 && ratio <= 1.4;
}

bool HasSolidCore(const CImage& image)
{
    constexpr double kMinCoreInk = 0.9;
    const int size = std::min(image.Width(), image.Height());
    const int border = size > 4 ? 2 : size > 2 ? 1 : 0;
    const TRect core = image.Bounds().Inflated(-border, -border);
    return image.CountInk(core) >= kMinCoreInk * core.Width() * core.Height();
}

// A component that went into another one or into a line keeps its place until the pass is over.
bool IsTaken(const TGlyphComponent& component)
{
    return component.pixelCount == 0;
}

int CentreRow(const TRect& box)
{
    return box.top + box.Height() / 2;
}

struct TLineGuess {
    int height;
    int baseRow;
    int middleRow;
};

// The topmost components show where the next line lies.
TLineGuess GuessTopLine(const std::vector<TGlyphComponent>& components, int meanHeight)
{
    constexpr int kTopRows = 8;
    constexpr int kMaxWitnesses = 100;
    constexpr int kEnoughWitnesses = 8;

    int count = 0;
    double top = 0.0;
    double bottom = 0.0;
    for (const TGlyphComponent& component : components) {
        if (component.box.top >= components.front().box.top + kTopRows || count == kMaxWitnesses)
            break;
        top += component.box.top;
        bottom += component.box.bottom - 1;
        ++count;
    }
    top /= count;
    bottom /= count;

    int height = static_cast<int>(bottom - top + 0.5);
    double baseRow = bottom;
    if (count < kEnoughWitnesses) {
        height = (height + meanHeight) / 2;
        baseRow = top + height;
    }
    return {height, static_cast<int>(baseRow + 0.5), static_cast<int>((bottom + top + 1) * 0.5)};
}

} // namespace

void CGlyphSegmenter::SetRegions(std::vector<TRect> regions)
{
    m_regions = std::move(regions);
}

std::vector<TGlyphLine> CGlyphSegmenter::Segment(const CImage& image)
{
    m_imageHeight = image.Height();
    m_components = LabelComponents(image);
    std::erase_if(m_components, IsTinyComponent);
    KeepInsideRegions();
    MergeMarks();

    std::vector<TGlyphLine> lines;
    if (m_components.empty())
        return lines;
    std::int64_t heightSum = 0;
    for (const TGlyphComponent& component : m_components)
        heightSum += component.box.Height();
    const int meanHeight = static_cast<int>(heightSum / std::ssize(m_components));

    while (!m_components.empty())
        lines.push_back(ExtractLine(meanHeight));
    return lines;
}

void CGlyphSegmenter::KeepInsideRegions()
{
    if (m_regions.empty())
        return;
    auto region = m_regions.begin();
    for (TGlyphComponent& component : m_components) {
        while (region != m_regions.end() && component.box.top > region->bottom)
            ++region;
        if (region == m_regions.end() || component.box.top < region->top || component.box.bottom - 1 > region->bottom)
            component.pixelCount = 0;
    }
    std::erase_if(m_components, IsTaken);
}

void CGlyphSegmenter::MeasureBelowGaps()
{
    for (auto upper = m_components.begin(); upper != m_components.end(); ++upper) {
        for (auto lower = upper + 1; lower != m_components.end(); ++lower) {
            const int gap = RowGap(upper->box, lower->box);
            if (gap > kMaxMarkDistance)
                break;
            if (StandsInColumnsOf(upper->box, lower->box, 0))
                upper->belowGap = std::min(upper->belowGap, gap);
        }
    }
}

void CGlyphSegmenter::MergeMarks()
{
    MeasureBelowGaps();
    for (std::size_t first = 0; first < m_components.size(); ++first) {
        TGlyphComponent& upper = m_components[first];
        for (std::size_t second = first + 1; second < m_components.size() && !IsTaken(upper); ++second) {
            TGlyphComponent& lower = m_components[second];
            if (RowGap(upper.box, lower.box) > kMaxMarkDistance)
                break;
            const Kinship kinship = IsTaken(lower) ? Kinship::None : Relate(upper, lower);
            if (kinship == Kinship::None)
                continue;
            upper.Merge(lower);
            lower.pixelCount = 0;
            if (kinship == Kinship::DotPair) {
                upper.dotsOffset = kIsDotPair;
                MarkLetterUnderDots(upper, second + 1);
            }
            break;
        }
    }
    std::erase_if(m_components, IsTaken);
}

CGlyphSegmenter::Kinship CGlyphSegmenter::Relate(TGlyphComponent& upper, TGlyphComponent& lower) const
{
    const TRect& a = upper.box;
    const TRect& b = lower.box;
    const int gap = RowGap(a, b);
    if (b.left > a.left && gap < 0 && a.top < b.top - b.Height())
        lower.leftGap = std::min(lower.leftGap, b.left - (a.right - 1));
    if (gap > upper.belowGap)
        return Kinship::None;
    if (IsDotPair(upper, lower))
        return Kinship::DotPair;

    bool sameGlyph = false;
    if (gap < 0)
        sameGlyph = b.left >= a.left && b.right <= a.right && a.Height() > -gap && IsSolidBlob(lower);
    else if (gap == 0)
        sameGlyph = false;
    else if (StandsInColumnsOf(a, b, 0) && IsMarkOf(a, b, gap, upper.leftGap))
        sameGlyph = IsSolidBlob(upper); // the dot of an i
    else if (StandsInColumnsOf(b, a, kMarkOverhang) && IsMarkOf(b, a, gap, lower.belowGap))
        sameGlyph = IsSolidBlob(lower); // the dot of an exclamation mark
    else if (StandsInColumnsOf(a, b, kMarkOverhang) && gap < 2 * b.Height())
        sameGlyph = IsSolidBlob(lower) && IsSolidBlob(upper); // a colon
    return sameGlyph ? Kinship::SameGlyph : Kinship::None;
}

void CGlyphSegmenter::MarkLetterUnderDots(const TGlyphComponent& dots, std::size_t firstCandidate)
{
    for (std::size_t index = firstCandidate; index < m_components.size(); ++index) {
        TGlyphComponent& letter = m_components[index];
        const int gap = RowGap(dots.box, letter.box);
        if (gap >= 3 * dots.box.Height())
            return;
        if (!IsTaken(letter) && gap > 0 && StandsInColumnsOf(dots.box, letter.box, kMarkOverhang) &&
            IsMarkOf(dots.box, letter.box, gap, dots.leftGap)) {
            letter.dotsOffset = letter.box.top - dots.box.top;
            return;
        }
    }
}

bool CGlyphSegmenter::IsSolidBlob(TGlyphComponent& component) const
{
    // A blob on the image's lower edge may be the top of something that was cut off.
    constexpr int kBottomClearance = 2;
    if (!component.solid) {
        component.solid = HasRoundProportions(component.box) &&
                          component.box.bottom <= m_imageHeight - kBottomClearance && HasSolidCore(component.image);
    }
    return *component.solid;
}

bool CGlyphSegmenter::IsDotPair(TGlyphComponent& a, TGlyphComponent& b) const
{
    const int height = std::min(a.box.Height(), b.box.Height());
    const int columnGap = std::max(b.box.left - (a.box.right - 1), a.box.left - (b.box.right - 1));
    return 2 * (b.box.top - a.box.top) < height && columnGap > 0 && columnGap < 2 * height && IsSolidBlob(a) &&
           IsSolidBlob(b);
}

TGlyphLine CGlyphSegmenter::ExtractLine(int meanHeight)
{
    constexpr int kMaxMarkWidth = 5;
    const TLineGuess guess = GuessTopLine(m_components, meanHeight);
    // The topmost component always qualifies, or a stray mark could end the search with most of the page unread.
    const int baseRow = std::max(guess.baseRow, CentreRow(m_components.front().box));
    int middleRow = guess.middleRow;

    const auto findLeftmost = [&](int minLeft, int maxCentreRow) {
        TGlyphComponent* found = nullptr;
        for (TGlyphComponent& component : m_components) {
            if (component.box.top > maxCentreRow)
                break;
            if (!IsTaken(component) && component.box.left >= minLeft && CentreRow(component.box) <= maxCentreRow &&
                (!found || component.box.left < found->box.left))
                found = &component;
        }
        return found;
    };

    TGlyphLine line;
    for (TGlyphComponent* next = findLeftmost(0, baseRow); next;) {
        const TRect box = next->box;
        if (!line.empty() && (box.Width() > kMaxMarkWidth || box.Height() > guess.height / 2))
            middleRow = (CentreRow(box) + 3 * middleRow) / 4;
        line.push_back(std::move(*next));
        next->pixelCount = 0;
        next = findLeftmost(box.left, middleRow + 3 * guess.height / 4 - 1);
    }
    std::erase_if(m_components, IsTaken);
    return line;
}

} // namespace notavio
