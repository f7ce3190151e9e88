// The flat look of the window's own furniture. Every colour is derived from the desktop's palette.

#pragma once

#include <QColor>

class QToolBar;
class QWidget;

namespace notavio {

// Freshens up Qt's own style and its grey palette where the desktop has put nothing in their place.
void ApplyApplicationTheme();

bool IsDarkTheme();

// The window colour moved towards the text colour: 0.06 for a hovered button, 0.15 for a dividing line.
QColor GetShade(double amount);

// What pages lie on.
QColor GetDeskColor();

void StyleToolBar(QToolBar& bar);

// Sets a style sheet in which "shade(15)" stands for GetShade(0.15), and renews it when the theme changes.
void SetThemedStyle(QWidget& widget, const QString& styleSheet);

} // namespace notavio
