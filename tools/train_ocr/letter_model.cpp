// The letter tree, the class ranges and the italic decision.

#include "base/text.h"
#include "ocr/reading/glyph_reader.h"
#include "tools/train_ocr/letter_samples.h"
#include "tools/train_ocr/music_shapes.h"

#include <bitset>
#include <cstdio>
#include <map>
#include <memory>

namespace notavio {

namespace {

constexpr TSvmOptions kForkOptions{.cost = 0.03};
constexpr TSvmOptions kLeafOptions{.cost = 0.01, .positiveWeight = 3};
constexpr TSvmOptions kItalicOptions{.cost = 0.003};
constexpr std::uint32_t kExamStream = 200;

using TClassSet = std::bitset<kLetterClassCount>;

TClassSet ListClassesUnder(int node)
{
    if (IsLetterLeaf(node))
        return TClassSet().set(node);
    return ListClassesUnder(GetLetterFork(node).first) | ListClassesUnder(GetLetterFork(node).second);
}

TSampleRefs Select(const TSamples& samples, const TClassSet& classes)
{
    TSampleRefs selected;
    for (const TSample& sample : samples) {
        if (sample.label != kNoClass && classes[sample.label])
            selected.push_back(&sample);
    }
    return selected;
}

void TrainForks(const CSvmTrainer& trainer, const TSamples& samples, TLetterModel& model)
{
    RunJobs(kLetterNodeCount - kLetterClassCount, [&](std::size_t job) {
        const int node = kLetterClassCount + static_cast<int>(job);
        const auto [first, second] = GetLetterFork(node);
        model.nodes[node] = trainer.Train(Select(samples, ListClassesUnder(first)),
                                          Select(samples, ListClassesUnder(second)), kForkOptions);
    });
}

// A leaf only has to refuse what the forks really send to it.
void TrainLeaves(const CSvmTrainer& trainer, const TSamples& samples, TLetterModel& model)
{
    std::array<TSampleRefs, kLetterClassCount> strays;
    const CSVM tree(model);
    for (const TSample& sample : samples) {
        if (const int leaf = tree.Classify(sample.features).letterClass; leaf != sample.label)
            strays[leaf].push_back(&sample);
    }
    RunJobs(kLetterClassCount, [&](std::size_t leaf) {
        model.nodes[leaf] = strays[leaf].empty()
                                ? TLinearFunction<>{.bias = 1}
                                : trainer.Train(Select(samples, TClassSet().set(leaf)), strays[leaf], kLeafOptions);
    });
}

// The extremes of each feature, less the rare glyph that wear has ruined.
void MeasureRanges(const TSamples& samples, TLetterModel& model)
{
    constexpr double kRuinedShare = 0.0007;
    for (int letterClass = 0; letterClass < kLetterClassCount; ++letterClass) {
        const TSampleRefs members = Select(samples, TClassSet().set(letterClass));
        const auto ruined = static_cast<std::size_t>(kRuinedShare * double(members.size()));
        for (int feature = 0; feature < kFeatureCount; ++feature) {
            std::vector<std::int16_t> values;
            for (const TSample* member : members)
                values.push_back(member->features[feature]);
            std::ranges::sort(values);
            model.ranges[letterClass].lowest[feature] = values[ruined];
            model.ranges[letterClass].highest[feature] = values[values.size() - 1 - ruined];
        }
    }
}

void TrainItalic(const CSvmTrainer& trainer, const TSamples& samples, TLetterModel& model)
{
    constexpr std::size_t kStride = 4;
    TSampleRefs italic;
    TSampleRefs upright;
    for (std::size_t index = 0; index < samples.size(); index += kStride) {
        if (samples[index].label != kNoClass)
            (samples[index].italic ? italic : upright).push_back(&samples[index]);
    }
    model.italic = trainer.Train(italic, upright, kItalicOptions);
}

// Counts how often each named thing went as hoped.
class CTally {
public:
    void Count(const std::string& what, bool happened)
    {
        m_counts[what].first += happened;
        ++m_counts[what].second;
    }
    void Report() const
    {
        for (const auto& [what, counts] : m_counts)
            ReportShare(what, counts.first, counts.second);
    }

private:
    std::map<std::string, std::pair<std::size_t, std::size_t>> m_counts;
};

std::vector<COcrItem> Read(const TLetterModel& model, TGlyphComponent glyph, bool allowSplit)
{
    glyph.box = glyph.image.Bounds();
    return CGlyphReader(glyph.image, {}, model).ReadBox(glyph, allowSplit);
}

void ExamineFace(const TLetterModel& model, const TFace& face, CRandom& random, CTally& tally)
{
    constexpr int kRounds = 20;
    constexpr int kPairs = 200;
    const CFont font(face.file);
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& [glyph, character] : PrintAlphabet(face, font, false, random)) {
            const COcrItem read = Read(model, glyph, false).front();
            const bool right = read.IsAccepted() && read.text.front() == GetClassOf(character, face);
            tally.Count("glyphs of unseen families read right", right);
            tally.Count("glyphs of unseen families read right: " + face.family, right);
            tally.Count("glyphs of unseen families refused by a leaf", read.status == OcrStatus::Rejected);
            tally.Count("glyphs of unseen families refused by a range", read.status == OcrStatus::OutOfRange);
            if (right && read.IsReadable())
                tally.Count("letters whose slant is judged right", (read.italic != 0) == face.italic);
        }
    }
    for (int count = 0; count < kPairs; ++count) {
        if (const std::optional<TTouchingLetters> pair = PrintTouchingLetters(font, 2, random)) {
            std::string read;
            for (const COcrItem& piece : Read(model, pair->glyph, true))
                read += piece.text;
            tally.Count("pairs of touching letters taken for one letter",
                        Read(model, pair->glyph, false).front().IsAccepted());
            tally.Count("pairs of touching letters split", read.size() == 2);
            tally.Count("pairs of touching letters split and read right",
                        read == std::string{GetClassOf(pair->text[0], face), GetClassOf(pair->text[1], face)});
        }
    }
}

void Examine(const TLetterModel& model)
{
    constexpr int kDebrisCount = 3000;
    CRandom random(kExamStream, 0);
    CTally tally;
    for (const TFace& face : GetTextFaces()) {
        if (face.heldOut)
            ExamineFace(model, face, random, tally);
    }
    const CFont music(GetMusicFontPath());
    for (int count = 0; count < kDebrisCount; ++count) {
        if (const auto debris = CutGlyph(SketchDebris(music, random).Print(random).image))
            tally.Count("bits of music not taken for a letter", !Read(model, *debris, false).front().IsReadable());
    }
    tally.Report();
}

std::string FormatModel(const TLetterModel& model)
{
    std::string text = "{{\n";
    for (int node = 0; node < kLetterNodeCount; ++node) {
        text += IsLetterLeaf(node) ? "// The leaf \"" + Windows1252ToUtf8(kLetterClasses.substr(node, 1)) + "\"\n"
                                   : Format("// Fork %d\n", node - kLetterClassCount);
        text += FormatFunction(model.nodes[node].bias, model.nodes[node].weights);
    }
    text += "}},\n{{\n";
    for (int letterClass = 0; letterClass < kLetterClassCount; ++letterClass) {
        const TFeatureRange& range = model.ranges[letterClass];
        text += "// The range of \"" + Windows1252ToUtf8(kLetterClasses.substr(letterClass, 1)) + "\"\n";
        text += "{" + FormatFeatures(range.lowest) + FormatFeatures(range.highest) + "},\n";
    }
    return text + "}},\n// Italic\n" + FormatFunction(model.italic.bias, model.italic.weights);
}

} // namespace

std::string TrainLetterModel()
{
    const TSamples samples = MakeLetterSamples();
    std::printf("Training the letter tree on %zu glyphs.\n", samples.size());
    const CSvmTrainer trainer(samples);
    const auto model = std::make_unique<TLetterModel>();
    TrainForks(trainer, samples, *model);
    TrainLeaves(trainer, samples, *model);
    MeasureRanges(samples, *model);
    TrainItalic(trainer, samples, *model);
    Examine(*model);
    return FormatModel(*model);
}

} // namespace notavio
