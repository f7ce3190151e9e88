#include "ui/view/score_feature.h"

#include "base/settings/setting_table.h"
#include "model/score/auto_save.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/framework/workspace.h"
#include "ui/view/engine/page_position.h"
#include "ui/view/export_commands.h"
#include "ui/view/format_command.h"
#include "ui/view/goto_command.h"
#include "ui/view/header_command.h"
#include "ui/view/notavio4_doc.h"
#include "ui/view/notavio4_view.h"
#include "ui/view/palettes/palette_commands.h"
#include "ui/view/palettes/palette_set.h"
#include "ui/view/print_commands.h"
#include "ui/view/properties_command.h"
#include "ui/view/staff_properties_command.h"
#include "ui/view/structure_commands.h"
#include "ui/view/text_styles_command.h"
#include "ui/view/transpose_command.h"
#include "ui/view/undo_redo_list.h"

namespace notavio {
namespace {

using Doc = CNotavio4Doc;
using View = CNotavio4View;

void AddEnfFileType(CFileTypes& types)
{
    const auto isScore = [](const CDocument& document) { return dynamic_cast<const Doc*>(&document) != nullptr; };
    const auto write = [](CDocument& document, const std::filesystem::path& path) {
        PaletteSet().SaveActiveState();
        return static_cast<Doc&>(document).GetModel().SaveENF(path);
    };
    types.AddReader({"Notavio scores", {".enf"}, Doc::Open});
    types.AddWriter({"Notavio scores", {".enf"}, isScore, write});
}

void AddMusicXmlFileType(CFileTypes& types)
{
    const auto isScore = [](const CDocument& document) { return dynamic_cast<const Doc*>(&document) != nullptr; };
    const auto write = [](CDocument& document, const std::filesystem::path& path) {
        return static_cast<Doc&>(document).ExportMusicXml(path);
    };
    types.AddReader({"MusicXML files", {".xml", ".musicxml"}, Doc::OpenMusicXml});
    types.AddWriter({"MusicXML files", {".xml"}, isScore, write, true});
}

QString NameStep(const char* verb, const std::vector<std::string>& titles)
{
    return titles.empty() ? verb : verb + (" " + ToQString(titles.front()).replace("&", "&&"));
}

void AddDocumentCommands(CCommandTable& commands)
{
    commands.On<CWorkspace>("file.new").Run([](CWorkspace& workspace) { workspace.AddDocument(Doc::CreateNew()); });
    commands.On<Doc>("file.print").Run(PrintWithDialog);
    commands.On<Doc>("file.print-to-pdf").Run(PrintToPdf);
    commands.On<Doc>("edit.undo")
        .Run([](Doc& document) { document.Undo(); })
        .EnabledIf([](Doc& document) { return document.GetModel().GetUndoManager().CanUndo(); })
        .Text([](Doc& document) { return NameStep("&Undo", document.GetModel().GetUndoManager().GetUndoTitles()); });
    commands.On<Doc>("edit.redo")
        .Run([](Doc& document) { document.Redo(); })
        .EnabledIf([](Doc& document) { return document.GetModel().GetUndoManager().CanRedo(); })
        .Text([](Doc& document) { return NameStep("&Redo", document.GetModel().GetUndoManager().GetRedoTitles()); });
    commands.Add<Doc>({"edit.document-preferences", "&Document Preferences...", "Edit:90"}).Run(&Doc::EditPreferences);
}

void AddPageCommands(CCommandTable& commands)
{
    commands.Add<View>({"view.previous-page", "&Previous Page", "View:20", "PgUp", "previous", "Main:30"})
        .Run([](View& view) { view.TurnPage(-1); })
        .EnabledIf([](View& view) { return view.GetEngine().CanGoToPreviousPage(); });
    commands.Add<View>({"view.next-page", "&Next Page", "View:20", "PgDown", "next", "Main:30"})
        .Run([](View& view) { view.TurnPage(1); })
        .EnabledIf([](View& view) { return view.GetEngine().CanGoToNextPage(); });

    const auto addMode = [&](const QString& name, const char* text, ViewMode mode) {
        commands.Add<View>({"view." + name, text, "View:10/View &Mode", "", "view-" + name, "Main:45"})
            .Run([mode](View& view) { view.SetViewMode(mode); })
            .RadioIf([mode](View& view) { return view.GetScore().GetViewMode() == mode; });
    };
    addMode("horizontal", "&Horizontal", ViewMode::Horizontal);
    addMode("vertical", "&Vertical", ViewMode::Vertical);
    addMode("facing", "&Facing", ViewMode::Facing);
    addMode("long", "&Long View", ViewMode::Long);
}

// The setting may be the document's or the application's.
void AddSwitch(CCommandTable& commands, const TCommandInfo& info, TSetting<bool> setting)
{
    commands.Add<Doc>(info)
        .Run([setting](Doc& document) {
            document.GetProperties().Set(setting, !document.GetProperties().Get(setting));
            document.FinishEdit();
        })
        .CheckedIf([setting](Doc& document) { return document.GetProperties().Get(setting); });
}

template <class Choice>
void AddChoice(CCommandTable& commands, const QString& id, const char* menu, TSetting<Choice> setting, Choice value)
{
    const int number = static_cast<int>(value);
    commands.Add<Doc>({id + QString("-%1").arg(number), ToQString(GetSettingInfo(setting.id).choices[number]), menu})
        .Run([=](Doc& document) {
            document.GetProperties().Set(setting, value);
            document.FinishEdit();
        })
        .RadioIf([=](Doc& document) { return document.GetProperties().Get(setting) == value; });
}

void AddShowCommands(CCommandTable& commands)
{
    using enum setting::PartNames;
    for (const auto names : {FullOnAllSystems, FullOnFirstSystem, FullThenAbbreviated, AbbreviatedOnAllSystems, Hidden,
                             AbbreviatedOnFirstSystem})
        AddChoice(commands, "view.part-names", "View:30/Show Pa&rt Names", setting::kPartNames, names);
    for (const auto lyrics : {setting::Lyrics::Shown, setting::Lyrics::Hidden})
        AddChoice(commands, "view.lyrics", "View:30/&Lyric", setting::kLyrics, lyrics);
    AddSwitch(commands, {"view.active-staff", "Show &active staff", "View:30"}, setting::kShowActiveStaff);
    AddSwitch(commands, {"view.error-measures", "Show &Error Measures", "View:30"}, setting::kShowErrorMeasures);
}

} // namespace

void AddScoreFeature(CWorkspace& workspace)
{
    AddEnfFileType(workspace.FileTypes());
    AddMusicXmlFileType(workspace.FileTypes());
    AddDocumentCommands(workspace.Commands());
    AddExportCommands(workspace.Commands());
    AddPageCommands(workspace.Commands());
    AddShowCommands(workspace.Commands());
    AddTransposeCommand(workspace.Commands());
    AddPropertiesCommand(workspace.Commands());
    AddGoToCommand(workspace.Commands());
    AddHeaderCommand(workspace.Commands());
    AddFormatCommand(workspace.Commands());
    AddStructureCommands(workspace.Commands());
    AddTextStylesCommand(workspace.Commands());
    AddStaffPropertiesCommand(workspace.Commands());
    AddPaletteFeature(workspace);
    AddUndoRedoLists(workspace.Commands());
}

void RecoverScores(CWorkspace& workspace)
{
    CAutoSave::RecoverAutoSavedFiles(WindowPrompts(), [&](const std::filesystem::path& path) {
        const TDocumentResult recovered = Doc::Recover(path);
        if (!recovered) {
            ReportFailure(recovered.Error());
            return;
        }
        CDocument& document = workspace.AddDocument(*recovered);
        const auto answer = ShowMessageBox("This is a retrieved file.\nYou should probably save it with a new name and "
                                           "compare it to the original source ENF file.\nGo ahead and Save?",
                                           QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            document.SaveAs();
    });
}

} // namespace notavio
