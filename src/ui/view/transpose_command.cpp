#include "ui/view/transpose_command.h"

#include "base/settings/settings.h"
#include "editing/transposition.h"
#include "model/layout/line_staff.h"
#include "model/libraries/guch_library.h"
#include "model/operations/undo_transaction.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "ui/dialogs/chord_choice_dlg.h"
#include "ui/dialogs/transpose_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/framework/messages.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include <algorithm>

namespace notavio {
namespace {

TTransposeLimits GetLimits(CPagePosition& engine, const CPart& part, const std::vector<CMeasure*>& selected)
{
    const CSystemManager& grid = part.GetSystemManager();
    TTransposeLimits limits{.firstBar = grid.GetFirstBarNumber(), .lastBar = grid.GetLastBarNumber()};
    for (const auto& staff : grid.GetStaves())
        limits.staffNames.push_back(staff->GetName());
    if (!selected.empty()) {
        const auto [lowest, highest] = std::ranges::minmax(
            selected, {}, [](const CMeasure* measure) { return measure->GetSystem()->GetNumber(); });
        limits.selectedBars = std::pair(lowest->GetSystem()->GetNumber(), highest->GetSystem()->GetNumber());
    }
    if (const CLineStaff* row = engine.GetRow(); row && row->GetStaff() && row->GetStaff()->GetPart() == &part)
        limits.currentStaff = row->GetStaff()->GetIndex();
    return limits;
}

TTransposeRequest GetRequest(const CTransposeDlg& dialog, const TransposeSettings& settings)
{
    const CTransposeTypePage& type = dialog.GetTypePage();
    return {.type = settings.type,
            .newClef = type.GetClefValue(),
            .octaves = settings.octaves,
            .keyShift = type.GetKeyValue() - type.GetStart().key,
            .halfSteps = settings.halfSteps,
            .direction = settings.direction,
            .strategy = settings.strategy,
            .voice = dialog.GetRangePage().GetVoice(),
            .adjustStems = settings.adjustStems,
            .transposeChordSymbols = settings.transposeChordSymbols,
            .moveRests = settings.moveRests};
}

void DropSelection(CPart& part)
{
    ObjectList objects;
    part.CollectObjects(objects);
    for (CScoreObject* object : objects)
        if (object->IsSelected())
            object->Deselect();
}

} // namespace

void Transpose(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CNotavio4Doc& document = view.GetDocument();
    CPart* part = engine.GetPageOwner() ? engine.GetPageOwner() : document.GetScore().GetCurrentPart();
    if (!part)
        return;

    TransposeSettings settings;
    settings.SetDefaults();
    settings.Load(AppSettings());
    const std::vector<CMeasure*> selected = CollectSelectedMeasures(*part);
    CTransposeDlg dialog(GetLimits(engine, *part, selected), &view);
    dialog.GetTypePage().WriteSettings(settings);
    dialog.GetTypePage().InitFromScore(FindRangeStart(*part, selected, nullptr));

    if (dialog.exec() == QDialog::Accepted) {
        dialog.GetTypePage().ReadSettings(settings);
        settings.Save(AppSettings());
        const std::vector<CMeasure*> measures = GetRangeMeasures(*part, dialog.GetRangePage().GetRange(), selected);

        CGuchLibrary library;
        library.LoadUserLibrary();
        TChordChooser chooser;
        if (dialog.GetTypePage().AsksForChordSymbol())
            chooser = [&](const CGuitarChordDef& renamed) { return ChooseChord(library, renamed, &view); };
        CTransposition transposition(GetRequest(dialog, settings), &library, chooser);
        bool done = false;
        {
            const CUndoGroup group(document.GetTransaction(), "Transpose");
            done = transposition.Run(document.GetTransaction(), measures);
        }
        if (!done)
            ShowMessageBox("Transposition failed. Try to unify signatures first and then try again.",
                           QMessageBox::Warning);
    }
    DropSelection(*part);
    document.FinishEdit();
}

void AddTransposeCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.transpose", "&Transpose...", "Edit:50", "Ctrl+T"}).Run(&Transpose);
}

} // namespace notavio
