#include "probe.h"

#include "base/files.h"
#include "base/progress.h"
#include "exchange/midi/midi_file_reader.h"
#include "exchange/midi/midi_file_writer.h"
#include "exchange/musicxml/musicxml_export.h"
#include "exchange/musicxml/musicxml_import.h"
#include "model/score/score.h"
#include "model/score/score_document.h"
#include "page_inputs.h"
#include "platform/canvas/score_printing.h"
#include "platform/sound/synthesizer.h"
#include "playback/wave_render.h"

#include <algorithm>

namespace notavio {

namespace {

using Path = std::filesystem::path;

constexpr int kPictureDpi = 150;
constexpr std::string_view kUnknownKind = "The kind of file is not known.";

struct TOpener {
    std::string_view extension;
    CStatus (*open)(CScoreDocument&, const TProbeRequest&);
};

struct TWriter {
    std::string_view extension;
    CStatus (*write)(CScoreDocument&, const Path&);
};

CStatus WritePicture(CScoreDocument& document, const Path& path)
{
    return WritePagePng(document.GetScore(), 0, kPictureDpi, path);
}

CStatus WriteMusicXml(CScoreDocument& document, const Path& path)
{
    CProgress unwatched;
    return ExportMusicXml(document.GetScore(), path, unwatched);
}

CStatus WriteSound(CScoreDocument& document, const Path& path)
{
    const CResult<std::unique_ptr<ISynthesizer>> synthesizer = CreateSynthesizer();
    if (!synthesizer)
        return synthesizer.Error();
    const CResult<std::vector<std::int16_t>> samples = RenderSong(document.GetMidi(), **synthesizer);
    return samples ? WriteFileSafely(path, EncodeWaveFile(*samples)) : samples.Error();
}

CStatus OpenMidi(CScoreDocument& document, const TProbeRequest& request)
{
    return LoadMidiFile(request.inputs[0], document.GetMidi());
}

CStatus OpenMusicXml(CScoreDocument& document, const TProbeRequest& request)
{
    CProgress unwatched;
    CStatus opened = ImportMusicXml(document, request.inputs[0], unwatched);
    if (opened)
        document.FlushChanges();
    return opened;
}

const TOpener kOpeners[] = {
    {".xml", OpenMusicXml},
    {".musicxml", OpenMusicXml},
    {".mid", OpenMidi},
    {".midi", OpenMidi},
    {".rmi", OpenMidi},
    {".tif", OpenPages},
    {".tiff", OpenPages},
    {".bmp", OpenPages},
    {".pdf", OpenPages},
    {".enf",
     [](CScoreDocument& document, const TProbeRequest& request) { return document.LoadENF(request.inputs[0]); }},
};

const TWriter kWriters[] = {
    {".enf", [](CScoreDocument& document, const Path& path) { return document.SaveENF(path); }},
    {".pdf", [](CScoreDocument& document, const Path& path) { return WriteScorePdf(document.GetScore(), path); }},
    {".mid", [](CScoreDocument& document, const Path& path) { return SaveMidiFile(path, document.GetMidi()); }},
    {".png", WritePicture},
    {".xml", WriteMusicXml},
    {".wav", WriteSound},
};

} // namespace

CStatus RunProbe(const TProbeRequest& request)
{
    if (request.outputs.empty()) {
        const CResult<TRecogResult> result = RecognizeInputs(request);
        return result ? CStatus{} : result.Error();
    }

    const TOpener* opener = std::ranges::find(kOpeners, ExtensionOf(request.inputs.front()), &TOpener::extension);
    if (opener == std::end(kOpeners))
        return ReadError(request.inputs.front(), kUnknownKind);
    CScoreDocument document;
    if (CStatus opened = opener->open(document, request); !opened)
        return opened;

    for (const Path& output : request.outputs) {
        const TWriter* writer = std::ranges::find(kWriters, ExtensionOf(output), &TWriter::extension);
        if (writer == std::end(kWriters))
            return WriteError(output, kUnknownKind);
        if (CStatus written = writer->write(document, output); !written)
            return written;
    }
    return {};
}

} // namespace notavio
