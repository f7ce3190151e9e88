// The state in which a symbol is drawn. The drawing context picks the colour from these bits.
#pragma once

namespace notavio {

constexpr unsigned kDrawSelected = 0x01;
constexpr unsigned kDrawHighlighted = 0x02;
constexpr unsigned kDrawHighlightedEvent = 0x04;
// Full colour; symbols without it fade towards the page.
constexpr unsigned kDrawActiveStaff = 0x08;
constexpr unsigned kDrawHidden = 0x10;
// In the colour of the page.
constexpr unsigned kDrawErase = 0x20;
// In the colour that the caller passes.
constexpr unsigned kDrawOwnColour = 0x40;
constexpr unsigned kDrawBlack = 0x80;
// Crescendo and tempo-change words show how far they reach with a dashed line.
constexpr unsigned kDrawContinuationLine = 0x3000;

} // namespace notavio
