#include "exchange/musicxml/musicxml_import.h"

#include "base/files.h"
#include "exchange/musicxml/musicxml_reader.h"
#include "model/operations/undo_transaction.h"
#include "model/score/score.h"
#include "model/score/score_document.h"

namespace notavio {

CStatus ImportMusicXml(CScoreDocument& document, const std::filesystem::path& path, IProgress& progress)
{
    auto score = std::make_unique<CScore>(&document);
    CUndoTransaction transaction(*score);
    const CStatus read = CMusicXmlReader(*score, progress).Read(transaction, path);
    if (!read)
        return read.Error().cancelled ? read : ReadError(path, read.Error().message);
    document.SetScore(std::move(score));
    return {};
}

} // namespace notavio
