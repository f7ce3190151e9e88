#include "recognition/text/page_text.h"

#include "ocr/text_recognizer.h"
#include "recognition/page/page_state.h"

namespace notavio {

std::vector<TRect> CollectTextBands(const TPageState& page)
{
    if (page.staves.empty())
        return {page.image.Bounds()};

    const TStaffLines& first = page.staves.front();
    std::vector<TRect> bands{{0, 0, page.Width(), std::max(first.First().Top(), first.Last().Top())}};
    for (int index = 1; index < page.StaffCount(); ++index) {
        const TStaffLines& upper = page.staves[index - 1];
        const TStaffLines& lower = page.staves[index];
        bands.push_back({std::min(upper.First().x, lower.First().x),
                         std::min(upper.First().Bottom(), upper.Last().Bottom()),
                         std::max(upper.Last().x, lower.Last().x), lower.First().Top()});
    }
    const TStaffLines& last = page.staves.back();
    bands.push_back({0, std::max(last.First().Bottom(), last.Last().Bottom()), page.Width(), page.Height()});
    return bands;
}

void RecognizePageText(TPageState& page, IProgress& progress)
{
    if (!page.options.readText)
        return;
    page.text->RecognizeBands(page.image, CollectTextBands(page), progress);
    for (const TOcrWordLine& line : page.text->GetWords()) {
        for (const COcrItem& word : line.words)
            page.findings.AddBox("text", word.rect, FindingColor::Red, word.GetText());
    }
}

} // namespace notavio
