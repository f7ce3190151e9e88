// Everything known about the page in work. Each stage of recognition takes it by reference, reads what the earlier
// stages left and adds its own results. It belongs to one worker, so nothing in it is locked.
//
// Lengths are page pixels. A staff is named by its page staff index, its place in `staves`.
#pragma once

#include "images/image.h"
#include "recognition/page/barline_list.h"
#include "recognition/page/findings.h"
#include "recognition/page/recog_options.h"
#include "recognition/page/recog_system.h"
#include "recognition/page/run_length_image.h"
#include "recognition/page/staff_lines.h"

#include <memory>
#include <string>
#include <vector>

namespace notavio {

class CSymbolLocator;
class CTextRecognizer;

struct TPageState {
    // Builds the run-length image. The resolution is in dots per inch.
    TPageState(CImage pageImage, int dotsPerInch, const TRecogOptions& runOptions = {});
    ~TPageState();

    const TRecogOptions options;
    const int resolution;
    const int shortUnit; // 1/64 inch, at least 1: the tolerance of most measurements.
    const int longUnit;  // 1/6 inch.

    CImage image; // Located symbols are erased from it; `runs` follows when it is rebuilt.
    CRunLengthImage runs;
    CImage savedImage; // The page as it was before erasing, or the erased one while the two have changed places.

    std::vector<TStaffLines> staves;         // In reading order.
    std::vector<TBarlineList> barlines;      // One list for each staff.
    std::vector<TBarlineList> spaceBarlines; // One list for each staff: the pieces in the gap above it.
    int skew = 0;                            // Columns per row of drop; 0 for a level page.
    TRecogSystemList systems;
    std::vector<std::vector<TSystemBarline>> systemBarlines; // For each system, without the one that opens it.

    const std::unique_ptr<CSymbolLocator> locator; // Where finders file the symbols that they locate.
    const std::unique_ptr<CTextRecognizer> text;   // The words outside the staves.
    CFindings findings;
    std::vector<std::string> warnings; // For the user, such as a limit that cost some of the music.

    int Width() const { return runs.Width(); }
    int Height() const { return runs.Height(); }
    int StaffCount() const { return static_cast<int>(staves.size()); }

    // Takes the staves of the page, gives each its empty barline lists and builds the system list.
    void SetStaves(std::vector<TStaffLines> found);
    // Puts an ossia in front of the staff that it belongs to. It gets a copy of that staff's barlines, so that the
    // barline lists stay in step with the page staff indexes.
    void InsertOssia(int index, const TStaffLines& ossia);
};

} // namespace notavio
