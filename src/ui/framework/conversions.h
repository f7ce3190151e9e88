// Between the types of the lower layers and Qt's.

#pragma once

#include "base/geometry.h"

#include <QFile>
#include <QRect>
#include <QString>

#include <filesystem>

namespace notavio {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString PathToQString(const std::filesystem::path& path)
{
    return QFile::decodeName(path.c_str());
}

inline std::filesystem::path ToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

inline QPoint ToQPoint(TPoint point)
{
    return {point.x, point.y};
}

inline TPoint ToPoint(QPoint point)
{
    return {point.x(), point.y()};
}

inline QRect ToQRect(const TRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

inline TRect ToRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

} // namespace notavio
