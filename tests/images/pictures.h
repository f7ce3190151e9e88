// Tiny black-and-white pictures written as text, with '#' for ink.

#pragma once

#include "images/image.h"

#include <ostream>
#include <string_view>

namespace notavio {

inline CImage Picture(std::initializer_list<std::string_view> rows)
{
    CImage image(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, rows.begin()[y][x] == '#');
    return image;
}

inline void PrintTo(const CImage& image, std::ostream* stream)
{
    for (int y = 0; y < image.Height(); ++y) {
        *stream << '\n';
        for (int x = 0; x < image.Width(); ++x)
            *stream << (image.GetPixel(x, y) ? '#' : '.');
    }
}

} // namespace notavio
