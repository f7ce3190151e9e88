#include "exchange/musicxml/musicxml_import.h"

#include "base/files.h"
#include "base/progress.h"
#include "base/text.h"
#include "exchange/musicxml/musicxml_reader.h"
#include "exchange/musicxml/xml_document.h"
#include "model/operations/undo_transaction.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

namespace notavio {

bool IsMusicXmlFile(const std::filesystem::path& path)
{
    return ExtensionOf(path) == ".xml" || ExtensionOf(path) == ".musicxml";
}

CStatus ImportMusicXml(CScoreDocument& document, const std::filesystem::path& path, IProgress& progress)
{
    CProgressRange range(progress, 2);
    CQxXmlDocument xml;
    if (CStatus loaded = xml.Load(path); !loaded)
        return ReadError(path, loaded.Error().message);
    if (!range.Step())
        return TError::Cancelled();

    auto score = std::make_unique<CScore>(&document);
    CUndoTransaction transaction(*score);
    CMusicXmlReader reader(*score, progress);
    if (CStatus read = reader.ReadDocument(transaction, xml); !read)
        return read.Error().cancelled ? read : ReadError(path, read.Error().message);
    document.SetScore(std::move(score));
    range.Step();
    return {};
}

} // namespace notavio
