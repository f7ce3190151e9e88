#include "ui/view/export_commands.h"

#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"
#include "ui/framework/workspace.h"

#include <QFileInfo>
#include <QProcess>

namespace notavio {
namespace {

constexpr const char* kExtension = ".xml";

bool CanExport(CDocument& document)
{
    return Workspace().FileTypes().FindWriter(document, std::string("score") + kExtension) != nullptr;
}

QString GetNotationProgram()
{
    return ToQString(AppSettings().Get(setting::kNotationProgram)).trimmed();
}

QString NameOpenCommand(CDocument&)
{
    const QString name = QFileInfo(GetNotationProgram()).baseName().replace("&", "&&");
    return "Save and Open MusicXML file in " + (name.isEmpty() ? "Another Program" : name) + "...";
}

// No shell is involved, so nothing in the file's name can be taken for a command.
void ExportAndOpen(CDocument& document)
{
    const std::filesystem::path path = document.Export(kExtension);
    if (!path.empty() && !QProcess::startDetached(GetNotationProgram(), {PathToQString(path)}))
        ShowMessageBox("Cannot start " + GetNotationProgram() + ".", QMessageBox::Critical);
}

} // namespace

void AddExportCommands(CCommandTable& commands)
{
    commands.Add<CDocument>({"file.export-musicxml", "&Export as MusicXML...", "File:30"})
        .Run([](CDocument& document) { document.Export(kExtension); })
        .AvailableIf(CanExport);
    commands.Add<CDocument>({"file.open-in-notation-program", "", "File:30"})
        .Run(ExportAndOpen)
        .AvailableIf(CanExport)
        .EnabledIf([](CDocument&) { return !GetNotationProgram().isEmpty(); })
        .Text(NameOpenCommand);
}

} // namespace notavio
