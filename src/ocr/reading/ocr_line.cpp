#include "ocr/reading/ocr_line.h"

#include "ocr/glyphs/glyph_picture.h"

#include <algorithm>
#include <cmath>

namespace notavio {

namespace {

constexpr std::string_view kMarks = "* .,-_'";
constexpr std::string_view kPunctuation = "-_,.";
constexpr std::string_view kSigns = "()?!/=:;#$&";
constexpr std::string_view kDescending = "qypjgJQ";
constexpr std::string_view kUnmistakableCapitals = "ABEFGHKMNRTY";

constexpr int kMaxCountedGap = 20;
constexpr int kMinCountedHeight = 8;
constexpr int kMinDescent = 5;

// Of a size that says something about the type.
bool IsRegular(const COcrItem& character)
{
    constexpr int kMinRegularHeight = 5;
    return !character.HasAnyOf("iIl") && !character.HasAnyOf(kMarks) && character.rect.Height() >= kMinRegularHeight;
}

} // namespace

void CTwoClusters::TCluster::Absorb(const TCluster& other)
{
    mean = (count * mean + other.count * other.mean) / (count + other.count);
    count += other.count;
}

void CTwoClusters::Add(int value)
{
    const TCluster single{value, 1};
    if (m_large.mean == 0) {
        m_large = single;
        return;
    }
    if (m_small.mean == 0 && value != m_large.mean) {
        m_small = {std::min(value, m_large.mean), 1};
        m_large.mean = std::max(value, m_large.mean);
    }

    const int spread = m_large.mean - m_small.mean;
    if (value > m_large.mean && value - m_large.mean >= spread) {
        m_small.Absorb(m_large);
        m_large = single;
    } else if (value < m_small.mean && m_small.mean - value >= spread) {
        m_large.Absorb(m_small);
        m_small = single;
    } else {
        (m_large.mean - value <= value - m_small.mean ? m_large : m_small).Absorb(single);
    }
}

TOcrLine::TOcrLine(int id, COcrItem& first)
    : m_id(id), m_box(first.rect), m_startRow(first.rect.bottom), m_lastIsPunctuation(first.HasAnyOf(kPunctuation))
{
    first.lineId = id;
    NoteCapital(first);
    if (first.HasAnyOf(kMarks))
        return;
    m_regularCount = 1;
    m_meanWidth = first.rect.Width();
    m_meanHeight = first.rect.Height();
    m_firstLetter = TPoint{first.rect.left, first.rect.top};
    NoteBaseline(first);
}

void TOcrLine::AddCharacter(COcrItem& character)
{
    FixCommaApostrophe(character);
    character.lineId = m_id;
    const TRect& box = character.rect;
    if (character.IsRejected()) {
        m_box.right = box.right;
        return;
    }

    m_lastIsPunctuation = character.HasAnyOf(kPunctuation);
    if (!character.HasAnyOf(kMarks) && !character.HasAnyOf(kSigns)) {
        if (box.Height() >= kMinCountedHeight)
            m_heights.Add(box.Height());
        NoteBaseline(character);
    }
    if (const int gap = box.left - m_box.right; gap > 0)
        m_gaps.Add(std::min(gap, kMaxCountedGap));
    m_box.right = std::max(m_box.right, box.right);
    NoteCapital(character);

    if (IsRegular(character)) {
        m_meanHeight = (m_meanHeight * m_regularCount + box.Height()) / (m_regularCount + 1);
        m_meanWidth = (m_meanWidth * m_regularCount + box.Width()) / (m_regularCount + 1);
        m_box.top = box.top;
        m_box.bottom = box.bottom;
        ++m_regularCount;
    }
    if (!m_firstLetter && !character.HasAnyOf(kPunctuation))
        m_firstLetter = TPoint{box.left, box.top};
}

// The baseline runs through the first and the latest letter that stands on it.
void TOcrLine::NoteBaseline(const COcrItem& character)
{
    if (character.HasAnyOf(kDescending))
        return;
    const TPoint foot{character.rect.Center().x, character.rect.bottom};
    if (!m_baselineStart) {
        m_baselineStart = foot;
        m_startRow = foot.y;
    } else if (foot.x != m_baselineStart->x) {
        m_baselineEnd = foot;
    }
}

void TOcrLine::NoteCapital(const COcrItem& character)
{
    if (character.HasAnyOf(kUnmistakableCapitals)) {
        ++m_capitalCount;
        m_capitalHeightSum += character.rect.Height();
    }
}

void TOcrLine::FixCommaApostrophe(COcrItem& character) const
{
    const TRect& box = character.rect;
    if (2 * box.Height() < 3 * box.Width() || box.Height() > 0.8 * m_meanHeight)
        return;
    const int centre = box.Center().y;
    const int fromMiddle = std::abs(centre - m_box.Center().y);
    const bool isHigh = fromMiddle > std::abs(centre - m_box.top);
    if (isHigh || fromMiddle > std::abs(centre - m_box.bottom)) {
        character.text = isHigh ? "'" : ",";
        character.status = OcrStatus::Accepted;
    }
}

bool TOcrLine::Fits(const COcrItem& character) const
{
    constexpr int kMaxGapToOddSize = 40;
    constexpr double kMinOverlap = 0.35;
    const TRect& box = character.rect;
    if (box.Height() <= 0)
        return false;

    const bool involvesPunctuation = m_lastIsPunctuation || character.HasAnyOf(kPunctuation);
    const bool outOfProportion = 2 * m_meanHeight < box.Height() || m_meanHeight > 2 * box.Height();
    if (outOfProportion && box.left - m_box.right > kMaxGapToOddSize && !involvesPunctuation)
        return false;

    const int margin =
        static_cast<int>(kMinOverlap * std::min(box.Height(), m_box.Height())) - (involvesPunctuation ? 2 : 0);
    return m_box.bottom >= box.top + margin && box.bottom >= m_box.top + margin;
}

bool TOcrLine::HangsAt(const COcrItem& character) const
{
    constexpr int kSmallMarkHeight = 20;
    const TRect& box = character.rect;
    if (box.right <= m_box.right || box.top >= m_box.top || box.bottom < m_box.top ||
        4 * box.Height() >= 3 * m_box.Height())
        return false;
    return box.Height() < kSmallMarkHeight || box.left - m_box.right < 2 * box.Width();
}

double TOcrLine::BaselineAt(int x) const
{
    if (!m_baselineEnd)
        return m_startRow;
    const TPoint start = *m_baselineStart;
    return start.y + static_cast<double>(m_baselineEnd->y - start.y) * (x - start.x) / (m_baselineEnd->x - start.x);
}

bool TOcrLine::HasDescender(const COcrItem& character) const
{
    const TRect& box = character.rect;
    if (m_baselineStart)
        return box.bottom >= BaselineAt(box.Center().x) + kMinDescent;
    return std::abs(box.bottom - m_box.bottom) >= 0.1 * box.Height();
}

bool TOcrLine::IsCapitalHeight(const COcrItem& character) const
{
    constexpr int kEnoughCapitals = 5;
    const int height = character.rect.Height();
    if (m_capitalCount >= kEnoughCapitals)
        return height >= 0.9 * m_capitalHeightSum / m_capitalCount;
    const int small = m_heights.GetSmall();
    const int tall = m_heights.GetLarge();
    if (small > 0 && tall - small > 0.2 * small)
        return std::abs(tall - height) < std::abs(small - height);
    return m_capitalCount > 0 && height >= 0.8 * m_capitalHeightSum / m_capitalCount;
}

bool TOcrLine::IsPlacedLikeComma(const COcrItem& character) const
{
    const TRect& box = character.rect;
    return box.Height() <= 0.8 * m_meanHeight && BaselineAt(box.Center().x) + 0.3 * box.Height() < box.bottom;
}

bool TOcrLine::IsShortForTallLetter(const COcrItem& character) const
{
    const double capHeight =
        m_capitalCount < 2 ? m_heights.GetLarge() : static_cast<double>(m_capitalHeightSum) / m_capitalCount;
    return character.rect.Height() <= std::ceil(capHeight * 2 / 3);
}

// No answer for a mark at half height in a line that has no baseline.
std::optional<bool> TOcrLine::RestsOnBaseline(const COcrItem& mark) const
{
    const TRect& box = mark.rect;
    if (m_baselineStart)
        return BaselineAt(box.Center().x) - box.Height() < box.bottom;
    if (std::abs(box.Center().y - m_box.Center().y) <= std::abs(box.Center().y - m_box.bottom))
        return std::nullopt;
    return std::abs(box.bottom - m_box.bottom) < box.Height();
}

void TOcrLine::FixUnderscore(COcrItem& character) const
{
    if (character.text == "-" && RestsOnBaseline(character).value_or(false))
        character.text = "_";
}

void TOcrLine::FixPeriod(COcrItem& character) const
{
    if (character.text == "." && !RestsOnBaseline(character).value_or(true))
        character.text = "*";
}

void TOcrLine::FixLowercaseP(COcrItem& character) const
{
    if (character.text == "p" && m_regularCount >= 2 && !HasDescender(character))
        character.text = "P";
}

TPoint TOcrLine::GetFirstLetterPos() const
{
    return m_firstLetter.value_or(TPoint{m_box.left, m_box.top});
}

int TOcrLine::EstimateCapHeight() const
{
    const int tall = m_heights.GetLarge();
    if (m_capitalCount > 0 && m_capitalHeightSum / m_capitalCount < 2 * tall)
        return m_capitalHeightSum / m_capitalCount;
    if (tall > 1.2 * m_heights.GetSmall())
        return tall;
    return RoundByDigits(m_meanHeight * 1.029 + 0.2);
}

} // namespace notavio
