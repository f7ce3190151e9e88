// The digit classifier, which reads fret numbers on the lines of a tablature.

#include "base/text.h"
#include "ocr/classifiers/digit_classifier.h"
#include "tools/train_ocr/letter_samples.h"
#include "tools/train_ocr/music_shapes.h"

namespace notavio {

namespace {

constexpr std::uint32_t kDigitStream = 300;
constexpr TSvmOptions kOptions{.cost = 0.05, .positiveWeight = 3, .inputCount = kDigitFeatureCount};

// Cut out as its finder does it: tightly, with whatever piece of the line lies in the box.
TSample PrintDigit(const CFont& font, char32_t character, int label, double emSize, CRandom& random)
{
    const TOutline outline = font.GetOutline(character, emSize, random.Between(-0.004, 0.014));
    const double widening = random.Between(0.88, 1.1);
    TRectF box = outline.GetBox();
    CSketch sketch;
    sketch.Add(outline);
    if (random.Chance(0.45)) {
        const double y = box.Center().y + random.Spread(0.1) * box.Height();
        sketch.AddStroke({box.left - 4, y}, {box.right + 4, y}, random.Between(0.05, 0.11) * box.Height());
    }
    sketch.Distort(widening, 0);
    box = {box.left * widening - random.Between(-1, 1.5), box.top - 1, box.right * widening + random.Between(-1, 1.5),
           box.bottom + 1};
    const CImage crop = sketch.Print(random).Crop(box);
    return {MeasureGlyph(crop, crop.Bounds()), label};
}

TSamples MakeSamples(bool heldOut)
{
    constexpr int kRounds = 25;
    constexpr std::u32string_view kOtherSigns = U"xXhHmw()/<>";
    const std::vector<TFace>& faces = GetTextFaces();
    return CollectSamples(faces.size(), [&](std::size_t job, TSamples& samples) {
        const TFace& face = faces[job];
        if (face.heldOut != heldOut || face.oldStyleDigits)
            return;
        CRandom random(kDigitStream, job);
        const CFont font(face.file);
        const CFont music(GetMusicFontPath());
        // Tablatures are set in upright type, and mostly without serifs.
        for (int round = 0; round < (face.italic ? kRounds / 5 : face.sans ? 2 * kRounds : kRounds); ++round) {
            const double emSize = random.Between(26, 60);
            for (int digit = 0; digit < kDigitCount; ++digit)
                samples.push_back(PrintDigit(font, U'0' + digit, digit, emSize, random));
            samples.push_back(PrintDigit(font, random.Pick(kOtherSigns), kNoClass, emSize, random));
            if (const auto debris = CutGlyph(SketchDebris(music, random).Print(random).image))
                samples.push_back({MeasureGlyph(debris->image, debris->image.Bounds())});
        }
    });
}

TDigitModel::TAspectWindow MeasureAspects(const TSamples& samples, int digit)
{
    std::vector<int> aspects;
    for (const TSample& sample : samples) {
        if (sample.label == digit)
            aspects.push_back(sample.features[kAspectFeature]);
    }
    std::ranges::sort(aspects);
    const std::size_t outliers = aspects.size() / 1000;
    return {aspects[outliers], aspects[aspects.size() - 1 - outliers]};
}

void Examine(const TDigitModel& model)
{
    std::size_t right[2] = {};
    std::size_t total[2] = {};
    for (const TSample& sample : MakeSamples(true)) {
        const bool isDigit = sample.label != kNoClass;
        right[isDigit] += CDigitClassifier(model).Recognize(sample.features).digit == sample.label;
        ++total[isDigit];
    }
    ReportShare("digits of unseen families read right", right[true], total[true]);
    ReportShare("other signs not taken for a digit", right[false], total[false]);
}

} // namespace

std::string TrainDigitModel()
{
    const TSamples samples = MakeSamples(false);
    const CSvmTrainer trainer(samples);
    TDigitModel model{};
    RunJobs(kDigitCount, [&](std::size_t job) {
        const int digit = static_cast<int>(job);
        const auto function = trainer.Train(
            samples, [&](const TSample& one) { return one.label == digit; }, kOptions);
        model.digits[job].bias = function.bias;
        std::copy_n(function.weights.begin(), kDigitFeatureCount, model.digits[job].weights.begin());
        model.aspects[job] = MeasureAspects(samples, digit);
    });
    Examine(model);

    std::string text = "{{\n";
    for (const auto& function : model.digits)
        text += FormatFunction(function.bias, function.weights);
    text += "}},\n// Aspect windows\n{{";
    for (const auto& [lowest, highest] : model.aspects)
        text += Format("{%d,%d},", lowest, highest);
    return text + "}},\n";
}

} // namespace notavio
