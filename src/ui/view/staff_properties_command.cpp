#include "ui/view/staff_properties_command.h"

#include "base/settings/properties.h"
#include "base/settings/settings.h"
#include "editing/staff_properties.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/score/measure.h"
#include "model/score/part.h"
#include "model/score/staff.h"
#include "model/score/system.h"
#include "ui/dialogs/staff_prop_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/framework/conversions.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

namespace notavio {

void EditStaffProperties(CNotavio4View& view, CStaff& staff, const CLineStaff* row)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = staff.GetPart();
    const CScoreLine* line = engine.GetLine();
    if (!part || !line)
        return;
    CStaffPropDlg dialog(ToQString(staff.GetName()), row != nullptr, &view);
    const CMeasure* first = row && row->GetFirstMeasure() ? row->GetFirstMeasure() : staff.GetMeasure(0);
    const StaffKindGroup group = staff.HasPercussionClef()  ? StaffKindGroup::Percussion
                                 : staff.HasTablatureClef() ? StaffKindGroup::Tablature
                                                            : StaffKindGroup::Notation;
    if (first && group != StaffKindGroup::Notation)
        dialog.SelectStaffKind(first->GetLineCount(), first->GetBottomLine(),
                               first->GetParam(MeasureParam::HiddenLineMask), group);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const TStaffDialogResult result = dialog.GetResult();
    TStaffPropertiesRequest request{.scope = result.scope,
                                    .staffIndex = staff.GetIndex(),
                                    .lineFirstBar = line->GetFirstBar()->GetIndex(),
                                    .lineLastBar = line->GetBar(line->GetBarCount() - 1)->GetIndex(),
                                    .keepLines = view.GetDocument().GetProperties().Get(setting::kKeepLines)};
    if (row)
        request.rowMeasures.assign(row->GetMeasures().begin(), row->GetMeasures().end());
    if (result.lineSpacing && first)
        request.lineDistance = first->GetLineDistance();
    if (result.visibility)
        request.show = result.show;
    if (result.staffType)
        request.staffKind = result.staffKind;
    if (result.setBarsPerLine)
        request.barsPerLine = result.barsPerLine;
    CNotavio4Doc& document = view.GetDocument();
    document.RunEditJob("Staff properties", [&](IProgress& progress) {
        progress.SetText("Processing.\nPlease wait...");
        return ApplyStaffProperties(document.GetTransaction(), *part, request, progress);
    });
    document.FinishEdit();
}

void AddStaffPropertiesCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.staff-properties", "&Staff Properties...", "Edit:50"})
        .Run([](CNotavio4View& view) {
            const CLineStaff* row = view.GetEngine().GetRow();
            if (row && row->GetStaff())
                EditStaffProperties(view, *row->GetStaff(), row);
        })
        .EnabledIf([](CNotavio4View& view) {
            const CLineStaff* row = view.GetEngine().GetRow();
            return row && row->GetStaff();
        });
}

} // namespace notavio
