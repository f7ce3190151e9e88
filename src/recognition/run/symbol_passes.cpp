#include "recognition/run/symbol_passes.h"

#include "base/progress.h"
#include "recognition/builder/apply_symbols.h"
#include "recognition/builder/erase_passes.h"
#include "recognition/locator/loc_exc.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/marks/jump_signs.h"
#include "recognition/marks/octave_lines.h"
#include "recognition/marks/sign_passes.h"
#include "recognition/notes/multi_rest_detector.h"
#include "recognition/notes/note_passes.h"
#include "recognition/notes/tab_digits.h"
#include "recognition/page/page_state.h"
#include "recognition/signatures/signature_pass.h"
#include "recognition/text/page_text.h"
#include "recognition/text/text_placing.h"

#include <iterator>

namespace notavio {
namespace {

using TPass = void (*)(TPageState& page, IProgress& progress);

template <auto Pass>
void OnPage(TPageState& page, IProgress&)
{
    Pass(page);
}

void LocateArcs(TPageState& page)
{
    page.locator->arcs.LocatePage(page);
}

template <auto Pass>
void OnEachStaff(TPageState& page, IProgress& progress)
{
    for (int staff = 0; staff < page.StaffCount() && !progress.IsCancelled(); ++staff)
        SkipOnLocateFailure([&] { Pass(page, staff); });
}

constexpr TPass kPasses[] = {
    RecognizePageText,
    OnPage<FindSignatures>,
    ScanSymbols,
    OnEachStaff<FindMultiMeasureRests>,
    OnEachStaff<FindJumpSignsOnStaff>,
    OnEachStaff<LoadStaffStems>,
    OnPage<ShareCrossStaffStems>,
    OnPage<FindBeams>,
    OnPage<FindNotes>,
    OnPage<CleanUpStems>,
    OnPage<FindGraceNotes>,
    OnPage<ReadTabDigits>,
    OnPage<FindOctaveLines>,
    OnPage<EraseLocatedSymbols>,
    RecheckSigns,
    // From here on the page is whole again.
    OnPage<SwapSavedPage>,
    OnPage<AddNoteFindings>,
    OnPage<LocateArcs>,
    OnPage<DropTextDynamics>,
};

} // namespace

bool LocateSymbols(TPageState& page, IProgress& progress)
{
    CProgressRange range(progress, std::ssize(kPasses));
    for (const TPass pass : kPasses) {
        SkipOnLocateFailure([&] { pass(page, progress); });
        if (!range.Step())
            return false;
    }
    return true;
}

void MakeSymbols(TPageState& page, CScoreBuilder& builder)
{
    ApplyAll(page, builder);
    RecognizeChordSymbols(page, builder);
}

} // namespace notavio
