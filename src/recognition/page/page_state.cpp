#include "recognition/page/page_state.h"

#include "ocr/text_recognizer.h"
#include "recognition/locator/symbol_locator.h"

namespace notavio {

TPageState::TPageState(CImage pageImage, int dotsPerInch, const TRecogOptions& runOptions)
    : options(runOptions),
      resolution(dotsPerInch),
      shortUnit(std::max(1, dotsPerInch >> 6)),
      longUnit(dotsPerInch / 6),
      image(std::move(pageImage)),
      runs(image),
      locator(std::make_unique<CSymbolLocator>()),
      text(std::make_unique<CTextRecognizer>())
{
}

TPageState::~TPageState() = default;

void TPageState::SetStaves(std::vector<TStaffLines> found)
{
    staves = std::move(found);
    barlines.assign(staves.size(), {});
    spaceBarlines.assign(staves.size(), {});
    systems = BuildSystemList(staves);
}

void TPageState::InsertOssia(int index, const TStaffLines& ossia)
{
    const TBarlineList shared = barlines.at(index);
    staves.insert(staves.begin() + index, ossia);
    barlines.insert(barlines.begin() + index, shared);
    spaceBarlines.insert(spaceBarlines.begin() + index, TBarlineList{});
}

} // namespace notavio
