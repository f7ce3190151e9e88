#include "recognition/marks/octave_lines.h"

#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/stave_params.h"
#include "recognition/page/page_state.h"

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

namespace notavio {
namespace {

using TComponents = std::vector<TRect>;

// The small pieces of ink in a region, found with 8-connected flood fills; those that touch the region's top or its
// last rows, and those taller than half a space, cannot be dashes.
TComponents FindComponents(const CRunLengthImage& runs, const TRect& region, int spacing)
{
    const int width = region.Width();
    const int height = region.Height();
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
    const auto at = [&](int x, int y) -> uint8_t& { return mask[static_cast<size_t>(y) * width + x]; };
    for (int y = 0; y < height; ++y) {
        for (const TInkRun run : runs.GetRowRecord(region.top + y)) {
            const int from = std::max(0, run.start - region.left);
            const int to = std::min(run.end - region.left, width - 1);
            if (from < to)
                std::fill(&at(from, y), &at(to, y), uint8_t{1});
        }
    }

    TComponents components;
    std::deque<TPoint> queue;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Most of the region is paper: skip to its next ink at once.
            const auto* row = &at(0, y);
            const auto* ink = static_cast<const uint8_t*>(std::memchr(row + x, 1, width - x));
            if (!ink)
                break;
            x = static_cast<int>(ink - row);
            TRect box{x, y, x + 1, y + 1};
            at(x, y) = 0;
            queue.push_back({x, y});
            while (!queue.empty()) {
                const TPoint point = queue.front();
                queue.pop_front();
                box = box.United({point.x, point.y, point.x + 1, point.y + 1});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = point.x + dx;
                        const int ny = point.y + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height && at(nx, ny)) {
                            at(nx, ny) = 0;
                            queue.push_back({nx, ny});
                        }
                    }
            }
            if (box.Height() < spacing / 2 + 1 && box.top != 0 && box.bottom < height - 1)
                components.push_back(box.Moved(region.left, region.top));
        }
    }
    return components;
}

// Dashes of one line are alike in size, stand in a row and follow each other closely.
bool Continues(const TRect& last, const TRect& next, int spacing)
{
    const int gap = next.left - last.right;
    return next.Height() + 2 < 2 * (last.Height() + 2) && next.Width() + 2 < 2 * (last.Width() + 2) &&
           last.Height() + 2 < 2 * next.Height() + 4 && last.Width() + 2 < 2 * next.Width() + 4 &&
           std::abs(last.top - next.top) < last.Height() && gap > 0 && gap < 2 * spacing && gap < 3 * next.Width();
}

// Each component joins the first group that it continues. When the components come in the order of their tops, as
// FindComponents gives them, a group whose last dash lies a whole dash height above the latest component can take no
// more, and is no longer asked; a noisy page has thousands of specks.
std::vector<TComponents> GroupComponents(const TComponents& components, int spacing)
{
    const bool topsInOrder = std::ranges::is_sorted(components, {}, &TRect::top);
    std::vector<TComponents> groups;
    std::vector<size_t> open; // Of the groups that may still grow, in the order they were opened.
    for (const TRect& component : components) {
        if (topsInOrder) {
            std::erase_if(open, [&](size_t index) {
                const TRect& last = groups[index].back();
                return component.top - last.top >= last.Height();
            });
        }
        const auto group = std::ranges::find_if(
            open, [&](size_t index) { return Continues(groups[index].back(), component, spacing); });
        if (group != open.end()) {
            groups[*group].push_back(component);
        } else {
            open.push_back(groups.size());
            groups.push_back({component});
        }
    }
    std::erase_if(groups, [](const TComponents& group) { return group.size() < 2; });
    return groups;
}

// Which way the hook at the line's end points.
int FindHook(const CRunLengthImage& runs, const TComponents& group, int spacing)
{
    const TRect& last = group.back();
    const TRect& before = group.size() >= 3 ? group[group.size() - 2] : last;
    const TRect above =
        runs.ClampRect({last.right - spacing / 2, before.top - 2 * spacing, last.right + spacing / 2, before.top});
    const TRect below = runs.ClampRect(
        {last.right - spacing / 2, before.bottom, last.right + spacing / 2, before.bottom + 2 * spacing});
    const int inkAbove = runs.ColumnProjection(above).max;
    const int inkBelow = runs.ColumnProjection(below).max;
    const bool hasAbove = inkAbove > above.Height() / 3;
    const bool hasBelow = inkBelow > below.Height() / 3;
    if (hasAbove && hasBelow)
        return inkAbove <= inkBelow ? 1 : -1;
    return hasBelow ? 1 : hasAbove ? -1 : 0;
}

// What the text recogniser found at the start of a line: the box of its first "8" or "g", if any, by the window it
// read. The space below one staff is also the space above the next, so their searches meet the same lines.
class COctaveSignReadings {
public:
    const std::optional<TRect>& Read(const CImage& image, const TRect& window)
    {
        const auto key = std::tuple(window.left, window.top, window.right, window.bottom);
        if (const auto known = m_readings.find(key); known != m_readings.end())
            return known->second;
        CTextRecognizer reader;
        reader.RecognizeRegion(image, window);
        std::optional<TRect> sign;
        for (const COcrItem& character : reader.GetCharacters()) {
            if (!character.text.empty() && (character.text.front() == '8' || character.text.front() == 'g')) {
                sign = character.rect;
                break;
            }
        }
        return m_readings.emplace(key, sign).first->second;
    }

private:
    std::map<std::tuple<int, int, int, int>, std::optional<TRect>> m_readings;
};

class COctaveLineSearch {
public:
    COctaveLineSearch(TPageState& page, int staff, COctaveSignReadings& readings)
        : m_page(page),
          m_staff(staff),
          m_readings(readings),
          m_params(page.locator->GetStaffStems(staff).params),
          m_lines(*m_params.staff),
          m_spacing(m_lines.lineSpacing),
          m_ink(std::max(m_lines.lineInk, 1))
    {
    }

    void Run();

private:
    void Search(const TRect& region);

    TPageState& m_page;
    const int m_staff;
    COctaveSignReadings& m_readings;
    const TStaveParams& m_params;
    const TStaffLines& m_lines;
    const int m_spacing;
    const int m_ink;
};

void COctaveLineSearch::Run()
{
    const int left = m_lines.left;
    const int right = m_lines.right;
    const int mid = (left + right) / 2;
    const int h = m_params.height;
    const bool first = m_staff == 0;
    const bool last = m_staff + 1 == m_page.StaffCount();
    const auto bottomOf = [&](int staff) {
        const TStaveParams& other = m_page.locator->GetStaffStems(staff).params;
        return other.IsValid() ? other.TopAt(left) + other.height : 0;
    };
    const int topAbove =
        first || m_lines.system.above ? std::max(0, m_params.TopAt(left) - 2 * h) : bottomOf(m_staff - 1);
    Search({left, topAbove, right, m_params.TopAt(mid)});
    const TStaveParams* next = last ? nullptr : &m_page.locator->GetStaffStems(m_staff + 1).params;
    const int bottomBelow = next && next->IsValid() && !next->staff->system.above
                                ? next->TopAt(left)
                                : std::min(m_page.Height(), m_params.TopAt(left) + 3 * h);
    Search({left, m_params.TopAt(mid) + h, right, bottomBelow});
}

void COctaveLineSearch::Search(const TRect& region)
{
    if (region.IsEmpty() || region.top < 0 || region.bottom > m_page.Height())
        return;
    for (const TComponents& group : GroupComponents(FindComponents(m_page.runs, region, m_spacing), m_spacing)) {
        const TRect& first = group.front();
        TRect window{first.left - 6 * m_ink, first.top - 3 * m_ink, first.left + 3 * m_ink, first.bottom + 3 * m_ink};
        if (!m_page.runs.ClipToPage(window))
            continue;
        if (const std::optional<TRect>& sign = m_readings.Read(m_page.image, window)) {
            const TRect rect{sign->left, sign->top, group.back().right - m_spacing, sign->bottom};
            m_page.locator->octaveLines.Items().push_back(
                {m_staff, rect, group, FindHook(m_page.runs, group, m_spacing)});
        }
    }
}

// A line with a hook that points away from the staff is a piece of something else; of two lines that overlap, the
// one nearer its own staff stays.
void FilterLines(TPageState& page)
{
    std::vector<TOctaveLineItem>& lines = page.locator->octaveLines.Items();
    const auto params = [&](const TOctaveLineItem& line) -> const TStaveParams& {
        return page.locator->GetStaffStems(line.staff).params;
    };
    std::erase_if(lines, [&](const TOctaveLineItem& line) {
        const TStaveParams& staff = params(line);
        const int top = staff.TopAt(line.rect.left);
        return (line.hook == -1 && line.rect.top < top + staff.height) || (line.hook == 1 && line.rect.bottom > top);
    });
    const auto distance = [&](const TOctaveLineItem& line) {
        const TStaveParams& staff = params(line);
        const int top = staff.TopAt(line.rect.left);
        return std::abs((2 * top + staff.height) / 2 - line.rect.Center().y);
    };
    std::vector<bool> dropped(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size() && !dropped[i]; ++j) {
            if (dropped[j] || lines[i].staff == lines[j].staff || !lines[i].rect.Intersects(lines[j].rect))
                continue;
            if (distance(lines[i]) < distance(lines[j]))
                dropped[j] = true;
            else
                dropped[i] = true;
        }
    for (size_t i = lines.size(); i-- > 0;)
        if (dropped[i])
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace

void FindOctaveLines(TPageState& page)
{
    COctaveSignReadings readings;
    for (int staff = 0; staff < page.StaffCount(); ++staff) {
        try {
            if (page.locator->GetStaffStems(staff).params.IsValid())
                COctaveLineSearch(page, staff, readings).Run();
        } catch (const CLocExc&) {
            // A staff without a table has no lines of its own.
        }
    }
    FilterLines(page);
    for (const TOctaveLineItem& line : page.locator->octaveLines.Items())
        page.findings.AddBox("octaves", line.rect, FindingColor::Brown, "8va");
}

} // namespace notavio
