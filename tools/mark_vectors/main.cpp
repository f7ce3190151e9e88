// Measures the shape features of dynamics and pedal marks on a page, to give the mark checks reference vectors of
// further type faces. The page holds one staff with the marks below it, left to right, in the order given:
//
//     notavio-mark-vectors PAGE NAME...
//
// Each line of the output is a mark's name and its six features.
#include "images/gear.h"
#include "recognition/marks/dynamics_matcher.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace notavio;

namespace {

// Marks are runs of inked columns below the staff; letters of one mark stand closer than half a line spacing.
std::vector<TRect> FindMarks(const TPageState& page)
{
    const TStaffLines& staff = page.staves.front();
    const int s = staff.lineSpacing;
    const int top = std::max(staff.First().Bottom(), staff.Last().Bottom()) + s;
    const TRect band{staff.left, top, staff.right, std::min(page.Height(), top + 6 * s)};
    const TProfile columns = page.runs.ColumnProjection(band);
    std::vector<TRect> marks;
    int gap = s;
    for (int x = 0; x < columns.Size(); ++x) {
        if (columns[x] == 0) {
            ++gap;
            continue;
        }
        if (gap >= s / 2 || marks.empty())
            marks.push_back({band.left + x, band.top, band.left + x + 1, band.bottom});
        marks.back().right = band.left + x + 1;
        gap = 0;
    }
    for (TRect& mark : marks) {
        const TProfile rows = page.runs.RowProjection(mark);
        int first = 0;
        int last = rows.Size();
        while (first < last && rows[first] == 0)
            ++first;
        while (last > first && rows[last - 1] == 0)
            --last;
        mark = {mark.left, mark.top + first, mark.right, mark.top + last};
    }
    return marks;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: notavio-mark-vectors PAGE NAME...\n");
        return 1;
    }
    CGear holder;
    if (!holder.LoadPage(argv[1], 1)) {
        std::fprintf(stderr, "Cannot read %s\n", argv[1]);
        return 1;
    }
    TPageState page(holder.GetImage(), holder.GetResolution().Mean());
    if (!FindStaves(page)) {
        std::fprintf(stderr, "No staff on %s\n", argv[1]);
        return 1;
    }
    const std::vector<TRect> marks = FindMarks(page);
    if (static_cast<int>(marks.size()) != argc - 2) {
        const TStaffLines& staff = page.staves.front();
        std::fprintf(stderr, "%zu marks below the staff from %d to %d at rows %d to %d, %d names\n", marks.size(),
                     staff.left, staff.right, staff.First().Top(), staff.First().Bottom(), argc - 2);
        return 1;
    }
    CDynamicsMatcher matcher(page);
    for (size_t index = 0; index < marks.size(); ++index) {
        // A mark wider than the matcher lets a box grow is measured on the box found here, which is tight already.
        TRect box = marks[index];
        if (!matcher.FitBox(box, 0))
            box = marks[index];
        matcher.ComputeFeatures(box);
        const auto& f = matcher.Features().moments;
        std::printf("%-5s %d, %d, %d, %d, %d, %d   (%.2f x %.2f spaces)\n", argv[index + 2], f[0], f[1], f[2], f[3],
                    f[4], f[5], double(box.Width()) / page.staves[0].lineSpacing,
                    double(box.Height()) / page.staves[0].lineSpacing);
    }
    return 0;
}
