// Growing a box over the ink that adjoins it.
#include "recognition/page/run_length_image.h"

namespace notavio {

bool CRunLengthImage::IsColumnBlankBeside(const TRect& box, int column) const
{
    return CountColumnInk(column, box.top, box.bottom + 1) == 0;
}

bool CRunLengthImage::IsRowBlankBeside(const TRect& box, int row) const
{
    return CountRowInk(row, box.left, box.right + 1) == 0;
}

void CRunLengthImage::ExtendToBlankColumns(TRect& box) const
{
    while (box.right < Width() - 1 && !IsColumnBlankBeside(box, box.right + 1))
        ++box.right;
    while (box.left > 0 && !IsColumnBlankBeside(box, box.left - 1))
        --box.left;
}

void CRunLengthImage::ExtendDown(TRect& box, int minInkRun) const
{
    for (; box.bottom < Height() - 1; ++box.bottom) {
        const int row = box.bottom + 1;
        if (IsRowBlankBeside(box, row))
            return;
        TRun run = FindRowRun(box.left, row);
        if (!run.ink)
            run = FindRowRun(run.end, row);
        if (run.Length() < minInkRun && FindRowRun(run.end, row).end > box.right)
            return;
    }
}

bool CRunLengthImage::GrowToMinSize(TRect& box, int minSize) const
{
    while (box.Width() < minSize && box.right < Width() - 1 && !IsColumnBlankBeside(box, box.right + 1))
        ++box.right;
    while (box.Width() < minSize && box.left >= 1 && !IsColumnBlankBeside(box, box.left - 1))
        --box.left;
    while (box.Height() < minSize && box.top >= 1 && !IsRowBlankBeside(box, box.top - 1))
        --box.top;
    while (box.Height() < minSize && box.bottom < Height() - 1 && !IsRowBlankBeside(box, box.bottom + 1))
        ++box.bottom;
    return box.Width() < minSize && box.Height() < minSize;
}

} // namespace notavio
