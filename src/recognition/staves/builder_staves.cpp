#include "recognition/staves/builder_staves.h"

#include <climits>

namespace notavio {
namespace {

constexpr int kFullStaff = 5;

// A line on its own can still become part of a larger staff.
bool IsFree(const TBuilderLine& line)
{
    return !line.segments.empty() && (!line.staff || line.staff->LineCount() == 1);
}

bool EndsAgree(const TRect& a, const TRect& b, int tolerance)
{
    return std::abs(a.left - b.left) < tolerance && std::abs(a.right - b.right) < tolerance;
}

bool ArePiecesOfOneLine(const TRect& left, const TRect& right)
{
    return left.right >= right.left && left.top <= right.bottom + 2 && right.top <= left.bottom + 2;
}

bool AreStacked(const TBuilderStaff& a, const TBuilderStaff& b)
{
    const auto nests = [](const TRect& inner, const TRect& outer) {
        return inner.top > outer.top && inner.bottom < outer.bottom;
    };
    if (nests(a.rect, b.rect) || nests(b.rect, a.rect))
        return true;
    const int smallestGap = std::min(a.SmallestGap(), b.SmallestGap());
    const int gap = std::max(b.lines.front()->meanRow - a.lines.back()->meanRow,
                             a.lines.front()->meanRow - b.lines.back()->meanRow);
    return smallestGap != INT_MAX && gap < 2 * smallestGap;
}

} // namespace

void TBuilderStaff::AddLine(TBuilderLine& line)
{
    if (line.staff)
        std::erase(line.staff->lines, &line);
    line.staff = this;
    lines.insert(std::ranges::upper_bound(lines, line.meanRow, {}, &TBuilderLine::meanRow), &line);
    rect = rect.United(line.rect);
}

void TBuilderStaff::SetRect(const TRect& bounds)
{
    rect = bounds;
    for (TBuilderLine* line : lines)
        line->Clip(bounds);
    std::erase_if(lines, [](const TBuilderLine* line) { return line->segments.empty(); });
}

void TBuilderStaff::Clear()
{
    for (TBuilderLine* line : lines)
        line->staff = nullptr;
    lines.clear();
}

int TBuilderStaff::SmallestGap() const
{
    int smallest = INT_MAX;
    for (int line = 0; line + 1 < LineCount(); ++line)
        smallest = std::min(smallest, GapBelow(line));
    return smallest;
}

int TBuilderStaff::LineAboveLargestGap() const
{
    int found = 0;
    for (int line = 1; line + 1 < LineCount(); ++line) {
        if (GapBelow(line) > GapBelow(found))
            found = line;
    }
    return found;
}

int TBuilderStaff::MeanGap() const
{
    const int gapCount = LineCount() - 1;
    return (lines.back()->meanRow - lines.front()->meanRow + gapCount / 2) / gapCount;
}

CStaffBuilder::CStaffBuilder(std::vector<TBuilderLine> lines, const TRect& musicArea)
    : m_lines(std::move(lines)), m_area(musicArea)
{
}

bool CStaffBuilder::Build()
{
    GroupLinesIntoStaves();
    SplitStaves();
    if (!FilterStaves())
        return false;
    FilterStaves(); // The first round has made new one-line staves.
    CompleteStaves();
    MergeStackedStaves();
    return true;
}

void CStaffBuilder::RemoveEmptyStaves()
{
    std::erase_if(m_staves, [](const TBuilderStaff& staff) { return staff.lines.empty(); });
}

void CStaffBuilder::GroupLinesIntoStaves()
{
    for (TBuilderLine& line : m_lines) {
        if (line.staff || line.segments.empty())
            continue;
        if (std::ranges::none_of(m_staves, [&](TBuilderStaff& staff) { return TryToJoin(staff, line); }))
            m_staves.emplace_back().AddLine(line);
    }
}

bool CStaffBuilder::TryToJoin(TBuilderStaff& staff, TBuilderLine& line)
{
    const int distance =
        std::min(std::abs(staff.rect.top - line.rect.bottom), std::abs(staff.rect.bottom - line.rect.top));
    if (distance > 100 * line.rect.Height())
        return false;

    const int tolerance = std::min(line.rect.Width(), staff.rect.Width()) / 20 + 1;
    const auto startsWith = [&](const TBuilderLine& each) {
        return std::abs(each.rect.left - staff.rect.left) <= tolerance;
    };
    const auto endsWith = [&](const TBuilderLine& each) {
        return std::abs(each.rect.right - staff.rect.right) <= tolerance;
    };
    if (startsWith(line) == endsWith(line)) {
        if (!startsWith(line))
            return false;
        staff.AddLine(line);
        return true;
    }

    for (TBuilderLine& piece : m_lines) {
        TBuilderLine& left = startsWith(line) ? line : piece;
        TBuilderLine& right = startsWith(line) ? piece : line;
        const bool completes = startsWith(left) && !endsWith(left) && endsWith(right) && !startsWith(right);
        if (!piece.staff && !piece.segments.empty() && completes && ArePiecesOfOneLine(left.rect, right.rect)) {
            left.Join(right);
            staff.AddLine(left);
            return true;
        }
    }
    return false;
}

void CStaffBuilder::SplitStaves()
{
    constexpr int kMaxLines = 6;
    // The parts go to the end of the list, and so are examined in their turn.
    for (TBuilderStaff& staff : m_staves) {
        if (staff.LineCount() < 3 || (staff.LineCount() <= kMaxLines && staff.LargestGap() < 3 * staff.SmallestGap()))
            continue;
        const std::vector<TBuilderLine*> lines = staff.lines;
        const size_t firstBelow = staff.LineAboveLargestGap() + 1;
        staff.Clear();
        for (size_t index = 0; index < lines.size(); ++index) {
            if (index == 0 || index == firstBelow)
                m_staves.emplace_back();
            m_staves.back().AddLine(*lines[index]);
        }
    }
    RemoveEmptyStaves();
}

bool CStaffBuilder::FilterStaves()
{
    std::vector<TRect> models;
    TRect all;
    for (const TBuilderStaff& staff : m_staves) {
        if (staff.LineCount() >= kFullStaff)
            all = all.United(models.emplace_back(staff.rect));
    }
    if (models.empty())
        return false;
    models.push_back(all);

    const int tolerance = all.Width() / 20 + 1;
    for (TBuilderStaff& staff : m_staves) {
        if (std::ranges::none_of(models, [&](const TRect& model) { return EndsAgree(staff.rect, model, tolerance); }))
            staff.Clear();
    }
    DropWidelySpacedStaves();
    RemoveEmptyStaves();
    return true;
}

void CStaffBuilder::DropWidelySpacedStaves()
{
    int sum = 0;
    int count = 0;
    for (const TBuilderStaff& staff : m_staves) {
        if (staff.LineCount() >= 2) {
            sum += staff.MeanGap();
            ++count;
        }
    }
    for (TBuilderStaff& staff : m_staves) {
        if (staff.LineCount() < 2 || staff.MeanGap() <= 4 * (sum / count))
            continue;
        if (staff.LineCount() == 2) {
            m_staves.emplace_back().AddLine(*staff.lines.front());
            m_staves.emplace_back().AddLine(*staff.lines.front());
        }
        staff.Clear();
    }
}

void CStaffBuilder::CompleteStaves()
{
    for (TBuilderStaff& staff : m_staves) {
        const auto isIncomplete = [&] { return staff.LineCount() >= 2 && staff.LineCount() < kFullStaff; };
        while (isIncomplete() && staff.LargestGap() > staff.SmallestGap() + staff.SmallestGap() / 2 &&
               FillLargestGap(staff)) {
        }
        while (isIncomplete() && AddOuterLine(staff)) {
        }
    }
    RemoveEmptyStaves();
}

bool CStaffBuilder::FillLargestGap(TBuilderStaff& staff)
{
    const int upperRow = staff.lines[staff.LineAboveLargestGap()]->meanRow;
    const int gap = staff.LargestGap();
    TBuilderLine* line = FindLineAt(staff.rect, upperRow + gap / 2, gap / 4);
    if (!line)
        return false;

    TBuilderLine clipped = *line;
    clipped.staff = nullptr;
    clipped.Clip(staff.rect);
    TBuilderStaff trial = staff;
    trial.AddLine(clipped);
    if (clipped.segments.empty() || 2 * trial.SmallestGap() <= trial.LargestGap())
        return false;
    line->Clip(staff.rect);
    staff.AddLine(*line);
    return true;
}

bool CStaffBuilder::AddOuterLine(TBuilderStaff& staff)
{
    const int above = staff.lines.front()->meanRow - staff.MeanGap();
    const int below = staff.lines.back()->meanRow + staff.MeanGap();
    const int tolerance = staff.MeanGap() / 2 + 1;

    TBuilderLine* found = nullptr;
    for (TBuilderLine& line : m_lines) {
        if (IsFree(line) && line.rect.Width() >= staff.rect.Width() / 2 &&
            std::min(std::abs(line.meanRow - above), std::abs(line.meanRow - below)) < tolerance)
            found = &line;
    }
    for (const int row : {above, below})
        found = found ? found : FindLineAt(staff.rect, row, tolerance);
    if (found)
        staff.AddLine(*found);
    return found != nullptr;
}

// The free line nearest to the row that spans the staff, if need be joined from two pieces.
TBuilderLine* CStaffBuilder::FindLineAt(const TRect& staffRect, int row, int maxDistance)
{
    const int tolerance = staffRect.Width() / 10;
    const auto isClose = [&](int a, int b) { return std::abs(a - b) < tolerance; };
    std::vector<TBuilderLine*> near;
    for (TBuilderLine& line : m_lines) {
        if (IsFree(line) && std::abs(line.meanRow - row) < 2 * maxDistance)
            near.push_back(&line);
    }

    TBuilderLine* best = nullptr;
    for (TBuilderLine* line : near) {
        const TRect& rect = line->rect;
        if ((isClose(rect.left, staffRect.left) || isClose(rect.right, staffRect.right)) &&
            (isClose(rect.Width(), staffRect.Width()) || rect.left < staffRect.left) &&
            std::abs(line->meanRow - row) < maxDistance) {
            best = line;
            maxDistance = std::abs(line->meanRow - row);
        }
    }
    if (best)
        return best;

    TBuilderLine* rest = nullptr;
    for (TBuilderLine* left : near) {
        for (TBuilderLine* right : near) {
            const int gap = right->rect.left - left->rect.right;
            const int distance = std::abs((left->meanRow + right->meanRow) / 2 - row);
            if (isClose(left->rect.left, staffRect.left) && isClose(right->rect.right, staffRect.right) && gap > 0 &&
                gap < 3 * tolerance && distance < maxDistance) {
                best = left;
                rest = right;
                maxDistance = distance;
            }
        }
    }
    if (rest && rest->staff)
        rest->staff->Clear();
    if (rest)
        best->Join(*rest);
    return best;
}

void CStaffBuilder::MergeStackedStaves()
{
    const int tolerance = m_area.Width() / 50 + 1;
    for (auto staff = m_staves.begin(); staff != m_staves.end(); ++staff) {
        const auto other = std::find_if(std::next(staff), m_staves.end(), [&](const TBuilderStaff& each) {
            return !staff->lines.empty() && !each.lines.empty() &&
                   staff->LineCount() + each.LineCount() <= TStaffSample::kMaxLines &&
                   std::abs(staff->rect.right - each.rect.right) <= tolerance && AreStacked(*staff, each);
        });
        if (other == m_staves.end())
            continue;
        TRect merged = staff->rect.United(other->rect);
        merged.left = std::max(staff->rect.left, other->rect.left);
        while (!other->lines.empty())
            staff->AddLine(*other->lines.front());
        staff->SetRect(merged);
    }
    RemoveEmptyStaves();
}

} // namespace notavio
