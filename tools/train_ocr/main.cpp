// Trains the classifiers of src/ocr and writes their tables. An ordinary build does not run this; run it after any
// change to the segmenter, the normaliser or the features, and commit the tables.
//
//     notavio-train-ocr [--check] [--threads N] [letter] [digit] [note_glyph] [jump_sign]
//
// Without a name it trains every model. With --check it writes nothing and fails unless the committed tables are
// what it would write. It needs the fonts of packages.txt.
//
// The two sign models also learn from crops that their callers cut from real pages: page files of one crop each, in
// tools/train_ocr/crops/MODEL/LABEL/, where LABEL is the character that the classifier should answer. The grace-note
// model besides learns from what the grace-note test cuts out of drawn pages that it runs the note passes on, so a
// change to how stems are found calls for "notavio-train-ocr note_glyph" too.

#include "base/files.h"
#include "base/text.h"
#include "tools/train_ocr/training.h"

#include <cstdio>
#include <map>
#include <thread>

namespace notavio {

namespace {

const std::filesystem::path kSourceFolder = NOTAVIO_SOURCE_DIR;
const std::filesystem::path kCropFolder = kSourceFolder / "tools/train_ocr/crops";

const std::map<std::string, std::string (*)()> kModels = {
    {"letter", TrainLetterModel},
    {"digit", TrainDigitModel},
    {"note_glyph", [] { return TrainNoteGlyphModel(kCropFolder / "note_glyph"); }},
    {"jump_sign", [] { return TrainJumpSignModel(kCropFolder / "jump_sign"); }},
};

CStatus Train(const std::string& name, bool checkOnly)
{
    const std::string text = "// Written by notavio-train-ocr. Do not edit.\n" + kModels.at(name)();
    const TBytes table(text.begin(), text.end());
    const std::filesystem::path path = kSourceFolder / "src/ocr/tables" / (name + "_model.inc");
    if (!checkOnly)
        return WriteFileSafely(path, table);

    const CResult<TBytes> committed = ReadFile(path);
    if (!committed)
        return committed.Error();
    if (*committed != table)
        return TError{path.string() + " is not what the trainer makes."};
    return {};
}

CStatus Run(const std::vector<std::string>& arguments)
{
    bool checkOnly = false;
    int threadCount = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<std::string> names;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (*argument == "--check")
            checkOnly = true;
        else if (*argument == "--threads" && argument + 1 != arguments.end())
            threadCount = ParseInt(*++argument).value_or(1);
        else if (kModels.contains(*argument))
            names.push_back(*argument);
        else
            return TError{"Usage: notavio-train-ocr [--check] [--threads N] [letter] [digit] [note_glyph] [jump_sign]"};
    }
    SetThreadCount(std::max(1, threadCount));

    for (const auto& [name, train] : kModels) {
        if (!names.empty() && std::ranges::find(names, name) == names.end())
            continue;
        if (CStatus status = Train(name, checkOnly); !status)
            return status;
    }
    return {};
}

} // namespace

} // namespace notavio

int main(int argc, char** argv)
{
    try {
        const notavio::CStatus status = notavio::Run({argv + 1, argv + argc});
        if (status)
            return 0;
        std::fprintf(stderr, "%s\n", status.Error().message.c_str());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
    }
    return 1;
}
