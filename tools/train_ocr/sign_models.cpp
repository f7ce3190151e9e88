// The grace-note and the jump-sign classifier, from drawn signs and from crops of real pages.

#include "images/conversion.h"
#include "images/page_file.h"
#include "ocr/classifiers/linear_glyph_classifier.h"
#include "tools/train_ocr/grace_pages.h"
#include "tools/train_ocr/letter_samples.h"
#include "tools/train_ocr/music_shapes.h"

#include <cstdio>
#include <numbers>
#include <set>

namespace notavio {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kNoteGlyphStream = 400;
constexpr std::uint32_t kJumpSignStream = 500;
constexpr int kDrawingsPerJob = 250;
constexpr std::uint32_t kGracePageStream = 410;
constexpr std::uint32_t kGraceExamPageStream = 420;
constexpr std::size_t kGracePageJobs = 16;
constexpr std::size_t kGraceExamPageJobs = 4;
constexpr int kGracePagesPerJob = 3;

struct TSignTask {
    const char* name;
    std::string_view labels;
    std::uint32_t stream;
    TSvmOptions options;
    CImage (*draw)(char label, const CFont& music, const CFont& text, CRandom& random);
    // Crops that the sign's real caller cuts from pages, on which the signs were put in known places.
    void (*cutFromPages)(std::uint32_t stream, std::size_t job, int pageCount, TSamples& samples) = nullptr;
};

// A stroke of a grace note's length that is none: of an accidental, a rest, a digit or a full-sized note.
TRectF AddOtherStroke(CSketch& sketch, const CFont& music, double space, CRandom& random)
{
    struct TStroke {
        char32_t sign;
        TRectF place; // spaces
    };
    constexpr TStroke kStrokes[] = {
        {U'\uE260', {0.05, -1.75, 0.05, 0.7}}, {U'\uE260', {0.05, -1.75, 0.05, 0.7}}, // flat
        {U'\uE262', {0.27, -1.3, 0.27, 1.4}},  {U'\uE262', {0.73, -1.4, 0.73, 1.3}},  // sharp
        {U'\uE261', {0.05, -1.36, 0.05, 0.7}}, {U'\uE261', {0.62, -0.7, 0.62, 1.34}}, // natural
        {U'\uE4E5', {0.55, -1.2, 0.55, 0.8}},  {U'\uE084', {1.2, -1.0, 1.2, 1.0}},    // quarter rest, figure 4
    };
    if (random.Chance(0.25)) {
        TNoteShape note{space, random.Between(2.4, 3.3), random.Chance(0.5), random.Chance(0.2)};
        note.beams = note.hollow ? 0 : random.Below(3);
        return AddNote(sketch, music, note, random);
    }
    const auto [sign, place] = random.Pick(kStrokes);
    sketch.Add(music.GetOutline(sign, kSpacesPerEm * space, random.Between(-0.005, 0.012)));
    return {place.left * space, place.top * space, place.right * space, place.bottom * space};
}

CImage DrawNoteGlyph(char label, const CFont& music, const CFont&, CRandom& random)
{
    const double space = PickSpace(random);
    CSketch sketch;
    TRectF stroke;
    if (label == CNoteGlyphClassifier::kNoGraceNote) {
        stroke = AddOtherStroke(sketch, music, space, random);
    } else {
        TNoteShape note{space * random.Between(0.58, 0.76), random.Between(3.0, 4.0), random.Chance(0.9)};
        note.slashed = label == CNoteGlyphClassifier::kSlashedGraceNote;
        (note.slashed || random.Chance(0.5) ? note.flags : note.beams) = note.slashed ? 1 : random.Below(4);
        stroke = AddNote(sketch, music, note, random);
    }
    AddStaff(sketch, space, 2 * space, random);

    const double halfHead = random.Between(0.55, 0.72) * space;
    const double centre = stroke.Center().x + random.Spread(1);
    return sketch.Print(random).Crop({centre - halfHead, stroke.top + random.Spread(0.12) * space, centre + halfHead,
                                      stroke.bottom + random.Spread(0.12) * space});
}

CSketch SketchWord(const CFont& text, CRandom& random)
{
    constexpr std::u32string_view kCharacters = U"ABCDEFGMOPQRSSTabdefghlpqsy0123456789#&";
    const double emSize = random.Between(40, 90);
    CSketch sketch;
    double x = 0;
    for (int count = 1 + random.Below(2); count > 0; --count) {
        const TOutline outline = text.GetOutline(random.Pick(kCharacters), emSize);
        sketch.Add(outline, {x, 0});
        x += outline.GetBox().right;
    }
    return sketch;
}

// Engravers' codas differ more than one font shows: a ring of any shape with a cross through it.
CSketch SketchCoda(double space, CRandom& random)
{
    constexpr int kCorners = 32;
    const TPointF radius{random.Between(0.6, 1.1) * space, random.Between(0.9, 1.3) * space};
    const TPointF wall{random.Between(0.12, 0.42) * space, random.Between(0.1, 0.2) * space};
    const double overhang = random.Between(0.3, 0.7) * space;
    const double half = random.Between(0.05, 0.1) * space;

    std::vector<TPointF> ring(2 * (kCorners + 1));
    for (int corner = 0; corner <= kCorners; ++corner) {
        const double angle = 2 * std::numbers::pi * corner / kCorners;
        ring[corner] = {radius.x * std::cos(angle), radius.y * std::sin(angle)};
        ring[ring.size() - 1 - corner] = {(radius.x - wall.x) * std::cos(angle), (radius.y - wall.y) * std::sin(angle)};
    }
    CSketch sketch;
    sketch.AddPolygon(ring);
    sketch.AddRect(TRectF{}.Inflated(radius.x + overhang, half));
    sketch.AddRect(TRectF{}.Inflated(half, radius.y + overhang));
    return sketch;
}

CImage DrawJumpSign(char label, const CFont& music, const CFont& text, CRandom& random)
{
    constexpr char32_t kSegno = U'\uE047';
    constexpr char32_t kCoda = U'\uE048';
    const double space = PickSpace(random);
    CSketch sketch;
    if (label == CJumpSignClassifier::kNoSign) {
        sketch = random.Chance(0.5) ? SketchDebris(music, random) : SketchWord(text, random);
    } else if (label == CJumpSignClassifier::kCoda && random.Chance(0.5)) {
        sketch = SketchCoda(space, random);
    } else {
        const bool isSegno = label == CJumpSignClassifier::kSegno;
        sketch.Add(music.GetOutline(isSegno ? kSegno : kCoda, kSpacesPerEm * space, random.Between(-0.012, 0.03)));
        sketch.Distort(1, random.Spread(isSegno ? 0.2 : 0.02));
    }
    const CImage image = sketch.Print(random).image;
    const std::optional<TGlyphComponent> sign = CutGlyph(image);
    return sign ? image.Crop(sign->box.Inflated(random.Below(2), random.Below(2))) : image;
}

TSamples DrawSamples(const TSignTask& task, bool heldOut)
{
    const std::vector<TFace>& faces = GetTextFaces();
    return CollectSamples(faces.size(), [&](std::size_t job, TSamples& samples) {
        if (faces[job].heldOut != heldOut)
            return;
        CRandom random(task.stream, job);
        const CFont music(GetMusicFontPath());
        const CFont text(faces[job].file);
        for (int count = 0; count < kDrawingsPerJob; ++count) {
            const char label = random.Chance(0.4) ? '0' : random.Pick(task.labels);
            samples.push_back({CLinearGlyphClassifier::GetFeatures(task.draw(label, music, text, random)),
                               static_cast<int>(task.labels.find(label))});
        }
    });
}

CImage ToBilevel(DibImage crop)
{
    ToBilevelInPlace(crop);
    return std::get<CImage>(crop.pixels);
}

// Every fifth crop is kept for the exam.
void LoadCrops(const TSignTask& task, const fs::path& folder, TSamples& training, TSamples& exam)
{
    constexpr int kExamStride = 5;
    for (int label = 0; label < kSignClassCount; ++label) {
        const fs::path labelFolder = folder / task.labels.substr(label, 1);
        if (!fs::is_directory(labelFolder))
            continue;
        int count = 0;
        for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(labelFolder), {})) {
            const CResult<DibImage> crop = LoadImagePage(file, 1);
            if (!crop)
                throw std::runtime_error(crop.Error().message);
            (++count % kExamStride == 0 ? exam : training)
                .push_back({CLinearGlyphClassifier::GetFeatures(ToBilevel(*crop)), label});
        }
    }
}

void Examine(const TSignModel& model, const TSamples& samples, const std::string& what)
{
    const auto isRight = [&](const TSample& one) { return ScoreClasses(model, one.features).best == one.label; };
    if (!samples.empty())
        ReportShare(what + " classified right", std::ranges::count_if(samples, isRight), samples.size());
}

TSamples CutFromPages(const TSignTask& task, std::uint32_t stream, std::size_t jobCount)
{
    return CollectSamples(jobCount, [&](std::size_t job, TSamples& samples) {
        task.cutFromPages(stream, job, kGracePagesPerJob, samples);
    });
}

std::string TrainSignModel(const TSignTask& task, const fs::path& crops)
{
    TSamples samples = DrawSamples(task, false);
    TSamples examCrops;
    LoadCrops(task, crops, samples, examCrops);
    TSamples examPageCrops;
    if (task.cutFromPages) {
        const TSamples pageCrops = CutFromPages(task, kGracePageStream, kGracePageJobs);
        samples.insert(samples.end(), pageCrops.begin(), pageCrops.end());
        examPageCrops = CutFromPages(task, kGraceExamPageStream, kGraceExamPageJobs);
        for (int label = 0; label < kSignClassCount; ++label) {
            const auto count = std::ranges::count(pageCrops, label, &TSample::label);
            std::printf("%7zd crops of class %c cut from pages\n", count, task.labels[label]);
        }
    }

    const CSvmTrainer trainer(samples);
    TSignModel model{};
    RunJobs(kSignClassCount, [&](std::size_t label) {
        model[label] = trainer.Train(
            samples, [&](const TSample& one) { return one.label == int(label); }, task.options);
    });
    Examine(model, DrawSamples(task, true), std::string("new drawings for ") + task.name);
    Examine(model, examCrops, std::string("unseen crops for ") + task.name);
    for (int label = 0; label < kSignClassCount; ++label) {
        TSamples ofLabel;
        std::ranges::copy_if(examPageCrops, std::back_inserter(ofLabel),
                             [label](const TSample& one) { return one.label == label; });
        Examine(model, ofLabel, std::string("crops of unseen pages of class ") + task.labels[label]);
    }

    std::string text = "{\n";
    for (const TLinearFunction<>& function : model)
        text += FormatFunction(function.bias, function.weights);
    return text + "}\n";
}

} // namespace

std::string TrainNoteGlyphModel(const fs::path& crops)
{
    // An undecided crop counts as a grace note, so every class is made eager to claim its own.
    return TrainSignModel({"grace notes",
                           CNoteGlyphClassifier::kLabels,
                           kNoteGlyphStream,
                           {.cost = 0.005, .positiveWeight = 3},
                           DrawNoteGlyph,
                           CutGraceCrops},
                          crops);
}

std::string TrainJumpSignModel(const fs::path& crops)
{
    return TrainSignModel({"jump signs", CJumpSignClassifier::kLabels, kJumpSignStream, {.cost = 0.002}, DrawJumpSign},
                          crops);
}

} // namespace notavio
