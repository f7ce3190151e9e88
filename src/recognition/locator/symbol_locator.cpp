#include "recognition/locator/symbol_locator.h"

namespace notavio {
namespace {

template <class TItem>
bool TakeHit(const TItem* item, TRect& rect)
{
    if (item)
        rect = item->rect;
    return item != nullptr;
}

} // namespace

bool CSymbolLocator::HitsGuitarFrame(TRect& rect) const
{
    // The marks for open and muted strings stand just above the frame.
    const auto isHit = [&](const TLocMgrData& frame) {
        TRect withMarks = frame.rect;
        withMarks.top -= frame.rect.Height() / 6;
        return RectsMeet(withMarks, rect);
    };
    return TakeHit(guitarFrames.FindIf(isHit), rect);
}

bool CSymbolLocator::HitsGuitarChord(const TRect& rect) const
{
    const auto isHit = [&](const TLocMgrData& frame) {
        const TRect& diagram = frame.rect;
        const int height = diagram.Height();
        return rect.top < diagram.bottom && rect.bottom > diagram.top - height / 2 && rect.top > diagram.top - height &&
               rect.left < diagram.right && rect.right > diagram.left;
    };
    return guitarFrames.FindIf(isHit) != nullptr;
}

bool CSymbolLocator::HitsTimeSignature(TRect& rect) const
{
    return TakeHit(timeSigns.FindMeeting(rect), rect);
}

bool CSymbolLocator::HitsClef(TRect& rect) const
{
    return TakeHit(clefs.FindMeeting(rect), rect);
}

bool CSymbolLocator::HitsLongPedal(const TRect& rect) const
{
    return longPedals.FindIntersecting(rect) != nullptr;
}

bool CSymbolLocator::HitsOctaveLine(const TRect& rect) const
{
    return octaveLines.FindIntersecting(rect) != nullptr;
}

} // namespace notavio
