// The icons of resources/icons: SVG drawings whose "currentColor" becomes the text colour of the theme, so that they
// are sharp at any scale and legible on light and dark.

#pragma once

#include <QIcon>

namespace notavio {

QIcon LoadIcon(const QString& name);

} // namespace notavio
