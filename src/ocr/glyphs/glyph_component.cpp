#include "ocr/glyphs/glyph_component.h"

#include <algorithm>

namespace notavio {

namespace {

// Labelling joins whole runs instead of pixels, because most of a page's ink hangs on its staves.
struct TInkRun {
    int y;
    int left;
    int right;
    int parent; // an earlier run of the same component, or the run itself

    TRect GetBox() const { return {left, y, right, y + 1}; }
};

int FindFirstRun(std::vector<TInkRun>& runs, int run)
{
    while (runs[run].parent != run)
        run = runs[run].parent = runs[runs[run].parent].parent;
    return run;
}

void JoinRuns(std::vector<TInkRun>& runs, int a, int b)
{
    a = FindFirstRun(runs, a);
    b = FindFirstRun(runs, b);
    runs[std::max(a, b)].parent = std::min(a, b);
}

std::vector<TInkRun> ConnectRuns(const CImage& image)
{
    std::vector<TInkRun> runs;
    const int width = image.Width();
    int above = 0;
    for (int y = 0; y < image.Height(); ++y) {
        const int rowStart = static_cast<int>(runs.size());
        for (int left = image.FindInRow(0, y, true); left < width;) {
            const int right = image.FindInRow(left, y, false);
            const int run = static_cast<int>(runs.size());
            runs.push_back({y, left, right, run});
            while (above < rowStart && runs[above].right < left)
                ++above;
            for (int other = above; other < rowStart && runs[other].left <= right; ++other)
                JoinRuns(runs, other, run);
            left = image.FindInRow(right, y, true);
        }
        above = rowStart;
    }
    return runs;
}

void AddInk(CImage& target, const TRect& targetBox, const TGlyphComponent& source)
{
    for (int y = 0; y < source.box.Height(); ++y) {
        for (int x = 0; x < source.box.Width(); ++x) {
            if (source.image.GetPixel(x, y))
                target.SetPixel(source.box.left - targetBox.left + x, source.box.top - targetBox.top + y, true);
        }
    }
}

} // namespace

void TGlyphComponent::Merge(const TGlyphComponent& other)
{
    if (&other == this)
        return;
    const TRect mergedBox = box.United(other.box);
    CImage merged(mergedBox.Width(), mergedBox.Height());
    AddInk(merged, mergedBox, *this);
    AddInk(merged, mergedBox, other);
    image = std::move(merged);
    box = mergedBox;
    pixelCount += other.pixelCount;
}

std::vector<TGlyphComponent> LabelComponents(const CImage& image)
{
    std::vector<TInkRun> runs = ConnectRuns(image);
    const int runCount = static_cast<int>(runs.size());

    std::vector<TRect> boxes(runs.size());
    for (int run = 0; run < runCount; ++run) {
        const int first = runs[run].parent = FindFirstRun(runs, run);
        boxes[first] = first == run ? runs[run].GetBox() : boxes[first].United(runs[run].GetBox());
    }

    std::vector<TGlyphComponent> components;
    std::vector<std::size_t> componentOfFirstRun(runs.size());
    for (int index = 0; index < runCount; ++index) {
        const TInkRun& run = runs[index];
        const TRect& box = boxes[run.parent];
        if (box.Width() > kMaxGlyphWidth || box.Height() > kMaxGlyphHeight)
            continue;
        if (run.parent == index) {
            componentOfFirstRun[index] = components.size();
            components.emplace_back().box = box;
            components.back().image = CImage(box.Width(), box.Height());
        }
        TGlyphComponent& component = components[componentOfFirstRun[run.parent]];
        for (int x = run.left; x < run.right; ++x)
            component.image.SetPixel(x - box.left, run.y - box.top, true);
        component.pixelCount += run.right - run.left;
    }
    return components;
}

bool IsTinyComponent(const TGlyphComponent& component)
{
    constexpr int kMinArea = 9;
    return component.box.Width() * component.box.Height() < kMinArea;
}

} // namespace notavio
