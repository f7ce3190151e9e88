#include "ui/framework/file_types.h"

#include "base/files.h"
#include "base/settings/settings.h"
#include "ui/framework/conversions.h"
#include "ui/framework/messages.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace notavio {
namespace {

namespace fs = std::filesystem;

bool Matches(const QStringList& extensions, const fs::path& path)
{
    return extensions.contains(ToQString(ExtensionOf(path)));
}

QString MakeFilter(const QString& description, const QStringList& extensions)
{
    return description + " (*" + extensions.join(" *") + ")";
}

QString GetLastFolder()
{
    const QString folder = ToQString(AppSettings().Get(setting::kLastFolder));
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberFolder(const QString& file)
{
    AppSettings().Set(setting::kLastFolder, QFileInfo(file).absolutePath().toStdString());
}

bool MayReplace(const fs::path& path)
{
    const QString question = PathToQString(path.filename()) + " already exists.\nDo you want to replace it?";
    return !QFileInfo::exists(PathToQString(path)) ||
           ShowMessageBox(question, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

const TFileReader* CFileTypes::FindReader(const fs::path& path) const
{
    for (const TFileReader& reader : m_readers)
        if (Matches(reader.extensions, path))
            return &reader;
    return nullptr;
}

const TFileWriter* CFileTypes::FindWriter(const CDocument& document, const fs::path& path) const
{
    for (const TFileWriter& writer : m_writers)
        if (Matches(writer.extensions, path) && writer.accepts(document))
            return &writer;
    return nullptr;
}

bool CFileTypes::CanSave(const CDocument& document) const
{
    return std::ranges::any_of(m_writers, [&](const TFileWriter& writer) { return writer.accepts(document); });
}

std::vector<fs::path> CFileTypes::AskOpenPaths() const
{
    QStringList filters;
    QStringList allExtensions;
    for (const TFileReader& reader : m_readers) {
        filters.append(MakeFilter(reader.description, reader.extensions));
        allExtensions.append(reader.extensions);
    }
    if (filters.size() > 1)
        filters.prepend(MakeFilter("All supported files", allExtensions));
    filters.append("All files (*)");

    std::vector<fs::path> paths;
    for (const QString& file :
         QFileDialog::getOpenFileNames(GetDialogParent(), "Open", GetLastFolder(), filters.join(";;"))) {
        RememberFolder(file);
        paths.push_back(ToPath(file));
    }
    return paths;
}

fs::path CFileTypes::AskSavePath(const CDocument& document, const fs::path& proposal,
                                 const QString& onlyExtension) const
{
    std::vector<TFileFilter> filters;
    for (const TFileWriter& writer : m_writers)
        if (writer.accepts(document) && (onlyExtension.isEmpty() || writer.extensions.contains(onlyExtension)))
            filters.push_back({writer.description, writer.extensions});
    return AskFileToWrite(onlyExtension.isEmpty() ? "Save As" : "Export", proposal, filters);
}

fs::path AskFileToWrite(const QString& title, fs::path proposal, const std::vector<TFileFilter>& filters)
{
    if (filters.empty())
        return {};
    QStringList names;
    QStringList allExtensions;
    for (const TFileFilter& filter : filters) {
        names.append(MakeFilter(filter.description, filter.extensions));
        allExtensions.append(filter.extensions);
    }
    proposal += ToPath(allExtensions.first());

    QString chosenFilter = names.first();
    const QString file =
        QFileDialog::getSaveFileName(GetDialogParent(), title, QDir(GetLastFolder()).filePath(PathToQString(proposal)),
                                     names.join(";;"), &chosenFilter);
    if (file.isEmpty())
        return {};
    RememberFolder(file);
    fs::path path = ToPath(file);
    if (Matches(allExtensions, path))
        return path;

    // The dialog has only checked the name as it was typed.
    path += ToPath(filters[std::max<qsizetype>(0, names.indexOf(chosenFilter))].extensions.first());
    return MayReplace(path) ? path : fs::path();
}

} // namespace notavio
