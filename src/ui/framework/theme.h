// The flat look of the window's own furniture. Every colour is derived from the desktop's palette.

#pragma once

#include <QColor>

class QToolBar;
class QWidget;

namespace notavio {

// Where the desktop gives Qt no theme, replaces the grey of the fallback palette by a lighter one.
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
