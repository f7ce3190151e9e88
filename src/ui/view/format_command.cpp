#include "ui/view/format_command.h"

#include "base/settings/settings.h"
#include "editing/format_score.h"
#include "model/layout/line_staff.h"
#include "model/layout/score_line.h"
#include "model/score/part.h"
#include "model/score/score.h"
#include "model/score/staff_position.h"
#include "model/score/system.h"
#include "model/score/system_manager.h"
#include "ui/dialogs/format_score_dlg.h"
#include "ui/framework/command_table.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"

#include <cmath>

namespace notavio {
namespace {

constexpr int kPageUnitsPerCentimetre = 3600;

// Page units in one unit of the user's choice.
int GetUnitLength()
{
    return AppSettings().Get(setting::kDisplayUnits) == setting::DisplayUnits::Centimetres ? kPageUnitsPerCentimetre
                                                                                           : kPageUnitsPerInch;
}

double ToUnits(int length, int unit)
{
    return std::floor(length * 1000.0 / unit + 0.5) / 1000;
}

int ToPageUnits(double value, int unit)
{
    return static_cast<int>(value * unit);
}

} // namespace

void RunFormatScore(CNotavio4View& view)
{
    CPagePosition& engine = view.GetEngine();
    CPart* part = engine.GetPageOwner();
    const CScoreLine* line = engine.GetLine();
    const CLineStaff* row = engine.GetRow();
    if (!engine.EnsureResolved() || !part || !line || !row)
        return;
    const int unit = GetUnitLength();
    const CSystem& firstBar = *part->GetSystemManager().GetFirstSystem();
    const TFormatValues shown{.barsPerLine = line->GetBarCount(),
                              .firstIndent = ToUnits(firstBar.GetParam(BarParam::LeftIndent), unit),
                              .betweenSystems = ToUnits(line->GetFirstBar()->GetParam(BarParam::SystemGap), unit),
                              .overStaff = ToUnits(row->GetSpaceAbove(), unit),
                              .belowStaff = ToUnits(row->GetSpaceBelow(), unit)};
    const QString unitText = unit == kPageUnitsPerCentimetre ? "cm" : "inches";
    CFormatScoreDlg dialog(shown, unitText, FindOptimalScale(view.GetScore()), &view);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const TFormatValues values = dialog.GetValues();
    TFormatRequest request;
    if (values.setupIndents)
        request.firstIndent = ToPageUnits(values.firstIndent, unit);
    if (values.setBarsPerLine)
        request.barsPerLine = values.barsPerLine;
    if (values.setupSpacing)
        request.spacing = {ToPageUnits(values.betweenSystems, unit), ToPageUnits(values.overStaff, unit),
                           ToPageUnits(values.belowStaff, unit)};
    if (values.scaleScore)
        request.scalePercent = std::max(values.scale, kMinScalePercent);
    CNotavio4Doc& document = view.GetDocument();
    document.RunEditJob("Format score", [&](IProgress& progress) {
        return FormatScore(document.GetTransaction(), *part, request, progress);
    });
    document.FinishEdit();
}

void AddFormatCommand(CCommandTable& commands)
{
    commands.Add<CNotavio4View>({"edit.format-score", "&Format Score...", "Edit:60"}).Run(&RunFormatScore);
}

} // namespace notavio
