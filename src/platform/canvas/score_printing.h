// Puts a score's pages on paper, into a PDF file or into a picture, with the code that draws them on screen.
// Each call lays the score out in pages first, also when the window shows the long view.

#pragma once

#include "base/result.h"

#include <filesystem>
#include <limits>

class QImage;
class QPagedPaintDevice;

namespace notavio {

class CScore;

// Counted from 0, both included.
struct TPageRange {
    int first = 0;
    int last = std::numeric_limits<int>::max();
};

int CountPrintedPages(CScore& score);

// Prints as vectors on a QPrinter or QPdfWriter, asking for the paper that each page is laid out for.
CStatus PrintScore(CScore& score, QPagedPaintDevice& device, TPageRange pages = {});
CStatus WriteScorePdf(CScore& score, const std::filesystem::path& path);

// At its true size; a null picture when there is no such page or it would be too large.
QImage RenderPage(CScore& score, int pageIndex, int dpi);
CStatus WritePagePng(CScore& score, int pageIndex, int dpi, const std::filesystem::path& path);

} // namespace notavio
