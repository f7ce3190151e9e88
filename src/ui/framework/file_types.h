// Which extension is opened and written by what. A format adds one reader or writer, and with that appears in the
// file dialogs, on the command line and for dropped files. Extensions are given in lower case with their dot.

#pragma once

#include "base/result.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace notavio {

class CDocument;

using TDocumentResult = CResult<std::shared_ptr<CDocument>>;

struct TFileReader {
    QString description;
    QStringList extensions;

    // Makes the document. One that is left without a path takes the file's name as its title only.
    std::function<TDocumentResult(const std::filesystem::path&)> open;
};

struct TFileWriter {
    QString description;
    QStringList extensions;
    std::function<bool(const CDocument&)> accepts;
    std::function<CStatus(CDocument&, const std::filesystem::path&)> write;

    // The format loses something, so the document stays bound to its own file.
    bool isExport = false;
};

class CFileTypes {
public:
    void AddReader(TFileReader reader) { m_readers.push_back(std::move(reader)); }
    void AddWriter(TFileWriter writer) { m_writers.push_back(std::move(writer)); }

    const TFileReader* FindReader(const std::filesystem::path& path) const;
    const TFileWriter* FindWriter(const CDocument& document, const std::filesystem::path& path) const;
    bool CanSave(const CDocument& document) const;

    std::vector<std::filesystem::path> AskOpenPaths() const;

    // Offers every type that the document can be written as, or only the one with the given extension.
    std::filesystem::path AskSavePath(const CDocument& document, const std::filesystem::path& proposal,
                                      const QString& onlyExtension = {}) const;

private:
    std::vector<TFileReader> m_readers;
    std::vector<TFileWriter> m_writers;
};

struct TFileFilter {
    QString description;
    QStringList extensions;
};

// The save dialog, for a proposal without extension. The answer always has one of the filters' extensions, and is empty
// when the user cancelled.
std::filesystem::path AskFileToWrite(const QString& title, std::filesystem::path proposal,
                                     const std::vector<TFileFilter>& filters);

} // namespace notavio
