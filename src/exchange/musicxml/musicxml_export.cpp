#include "exchange/musicxml/musicxml_export.h"

#include "base/progress.h"
#include "base/prompts.h"
#include "base/text.h"
#include "exchange/musicxml/musicxml_writer.h"
#include "model/score/score.h"

namespace notavio {

std::vector<std::filesystem::path> ListMusicXmlFiles(const CScore& score, const std::filesystem::path& path)
{
    if (score.GetPartCount() == 1)
        return {path};
    std::vector<std::filesystem::path> files;
    for (int index = 0; index < score.GetPartCount(); ++index)
        files.push_back(CMusicXmlWriter::GetPartFileName(path, index));
    return files;
}

bool ConfirmMusicXmlFiles(const CScore& score, const std::filesystem::path& path, IPrompts& prompts)
{
    if (score.GetPartCount() <= 1)
        return true;
    prompts.ShowMessage(
        Severity::Information,
        Format("This ENF contains %d score parts.\nEach one will be saved in a separate file.", score.GetPartCount()));

    std::string existing;
    for (const std::filesystem::path& file : ListMusicXmlFiles(score, path)) {
        if (std::error_code ignored; std::filesystem::exists(file, ignored))
            existing += file.filename().string() + "\n";
    }
    return existing.empty() ||
           prompts.Ask({"These files already exist:\n\n" + existing + "\nDo you want to replace them?",
                        "Replace",
                        "Cancel",
                        {}});
}

CStatus ExportMusicXml(CScore& score, const std::filesystem::path& path, IProgress& progress)
{
    if (score.GetPartCount() == 0)
        return TError{"There is no notation to export as MusicXML."};
    score.Reformat();

    CStatus result;
    CProgressRange range(progress, score.GetPartCount());
    const std::vector<std::filesystem::path> files = ListMusicXmlFiles(score, path);
    for (int index = 0; index < score.GetPartCount(); ++index) {
        CMusicXmlWriter writer(*score.GetPart(index));
        if (!writer.Write(progress))
            return TError::Cancelled();
        if (CStatus saved = writer.GetXml().SaveToFile(files[index]); !saved && result)
            result = saved;
        range.Step();
    }
    return result;
}

} // namespace notavio
