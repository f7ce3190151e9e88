// Between text styles and Qt's fonts, and the choice of a style's font and colour.

#pragma once

#include "model/drawing/text_styles.h"

#include <QFont>

class QWidget;

namespace notavio {

// The size of a style is in 1/96 inch, which is a pixel on a screen of 96 dpi.
QFont FontOfStyle(const tagETextStyle& style);
void SetStyleFont(tagETextStyle& style, const QFont& font);

// The font first, then its colour. False, with the style unchanged, when the font dialog was cancelled.
bool ChooseStyleFont(QWidget* parent, tagETextStyle& style);

} // namespace notavio
