// Imports the input as a MusicXML file.

#include "base/progress.h"
#include "exchange/musicxml/musicxml_import.h"
#include "input_file.h"
#include "model/score/score_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace notavio;
    CScoreDocument document;
    CProgress unwatched;
    if (ImportMusicXml(document, WriteFuzzInput(data, size, ".xml"), unwatched))
        document.FlushChanges();
    return 0;
}
