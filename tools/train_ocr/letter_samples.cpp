#include "tools/train_ocr/letter_samples.h"

#include "ocr/glyphs/glyph_segmenter.h"
#include "ocr/reading/glyph_reader.h"
#include "tools/train_ocr/music_shapes.h"

namespace notavio {

namespace {

enum Stream : std::uint32_t { TextStream = 100, MusicStream };

constexpr std::u32string_view kAlphabet =
    U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ß,’.!#:;()-&?/=";
// About as often as they occur in songs.
constexpr std::u32string_view kRunningText = U"aaaabccddeeeeeeffgghhhiiiiklllmmnnnnooopprrrrsssttttuuvwwyz";
constexpr std::u32string_view kCapitals = U"ABDEFGHKLMNRSTVW";
// Their halves look like no letter, unlike those of an m, an o or a d.
constexpr std::u32string_view kLettersToHalve = U"aegksxzAGNRSXZ";

struct TMusicLetter {
    char32_t character;
    char reading;
    bool italic;
    int weight;
};

constexpr TMusicLetter kMusicLetters[] = {
    {U'\uE520', 'p', true, 4},  {U'\uE521', 'm', true, 3},  {U'\uE522', 'f', true, 4},  {U'\uE523', 'r', true, 1},
    {U'\uE524', 's', true, 2},  {U'\uE525', 'z', true, 2},  {U'\uE260', '%', false, 8}, {U'\uED60', '%', false, 8},
    {U'\uE262', '#', false, 4}, {U'\uED62', '#', false, 4},
};
constexpr char32_t kTimeSignatureZero = U'\uE080';
constexpr char32_t kTupletZero = U'\uE880';

int ClassIndexOf(char reading)
{
    return static_cast<int>(kLetterClasses.find(reading));
}

std::optional<TGlyphComponent> PrintGlyph(const CFont& font, char32_t character, double emSize, bool distort,
                                          CRandom& random)
{
    CSketch sketch;
    sketch.Add(font.GetOutline(character, emSize, distort ? random.Between(-0.006, 0.016) : 0.0));
    if (distort) {
        const double widening = random.Between(0.86, 1.12);
        sketch.Distort(widening, random.Spread(0.04));
    }
    return CutGlyph(sketch.Print(random).image);
}

void AddSample(TSamples& samples, const TGlyphComponent& glyph, int label, bool italic = false)
{
    samples.push_back({MeasureGlyph(glyph.image, glyph.image.Bounds()), label, italic});
}

// The two windows that the reader would cut the glyph into.
std::array<TRect, 2> Halve(const TGlyphComponent& glyph)
{
    CNormalizedPictureInterface picture;
    picture.AttachNormalized(glyph.image, glyph.image.Bounds());
    std::array halves{picture.GetWindow(), picture.GetWindow()};
    halves[0].right = halves[1].left = CGlyphReader::FindSplitColumn(picture);
    return halves;
}

void AddTouchingLetters(TSamples& samples, const TFace& face, const CFont& font, CRandom& random)
{
    constexpr double kCleanCut = 1.6;
    const std::optional<TTouchingLetters> letters = PrintTouchingLetters(font, random.Chance(0.1) ? 3 : 2, random);
    if (!letters)
        return;
    AddSample(samples, letters->glyph, kNoClass);

    // Letters that were cut apart keep a bit of their neighbour, and have to be known with it.
    const std::array<TRect, 2> halves = Halve(letters->glyph);
    if (letters->text.size() > 2 || std::abs(halves[0].right - letters->joint) > kCleanCut || random.Chance(0.5))
        return;
    for (const int half : {0, 1}) {
        samples.push_back({MeasureGlyph(letters->glyph.image, halves[half]),
                           ClassIndexOf(GetClassOf(letters->text[half], face)), face.italic});
    }
}

void AddTextSamples(TSamples& samples, const TFace& face, CRandom& random)
{
    constexpr int kRounds = 14;
    constexpr int kCommonLettersPerRound = 20;
    constexpr int kPairsPerRound = 30;
    constexpr int kHalvesPerRound = 2;

    const CFont font(face.file);
    for (int round = 0; round < kRounds * face.weight; ++round) {
        for (const auto& [glyph, character] : PrintAlphabet(face, font, true, random))
            AddSample(samples, glyph, ClassIndexOf(GetClassOf(character, face)), face.italic);
        for (int count = 0; count < kCommonLettersPerRound; ++count) {
            const char32_t letter = random.Pick(kRunningText);
            if (const auto glyph = PrintGlyph(font, letter, PickEmSize(random), true, random))
                AddSample(samples, *glyph, ClassIndexOf(GetClassOf(letter, face)), face.italic);
        }
        for (int count = 0; count < kPairsPerRound; ++count)
            AddTouchingLetters(samples, face, font, random);
        for (int count = 0; count < kHalvesPerRound; ++count) {
            const char32_t letter = random.Pick(kLettersToHalve);
            if (const auto glyph = PrintGlyph(font, letter, PickEmSize(random), false, random))
                samples.push_back({MeasureGlyph(glyph->image, random.Pick(Halve(*glyph)))});
        }
        if (const auto ligature = PrintGlyph(font, U'ﬀ' + random.Below(3), PickEmSize(random), true, random))
            AddSample(samples, *ligature, kNoClass);
    }
}

void AddMusicSamples(TSamples& samples, CRandom& random)
{
    constexpr int kRounds = 10;
    constexpr int kDebrisPerRound = 200;

    const CFont music(GetMusicFontPath());
    const auto add = [&](char32_t character, char reading, bool italic) {
        if (const auto glyph = PrintGlyph(music, character, kSpacesPerEm * PickSpace(random), true, random))
            AddSample(samples, *glyph, ClassIndexOf(reading), italic);
    };
    for (int round = 0; round < kRounds; ++round) {
        for (const TMusicLetter& letter : kMusicLetters) {
            for (int count = 0; count < letter.weight; ++count)
                add(letter.character, letter.reading, letter.italic);
        }
        for (int digit = 0; digit <= 9; ++digit) {
            const char reading = digit == 0 ? 'o' : static_cast<char>('0' + digit);
            add(kTimeSignatureZero + digit, reading, false);
            add(kTupletZero + digit, reading, true);
        }
        for (int count = 0; count < kDebrisPerRound; ++count) {
            if (const auto debris = CutGlyph(SketchDebris(music, random).Print(random).image))
                AddSample(samples, *debris, kNoClass);
        }
    }
}

} // namespace

double PickEmSize(CRandom& random)
{
    constexpr double kPixelsPerPoint = 300.0 / 72;
    return kPixelsPerPoint * 7 * std::pow(24.0 / 7, std::pow(random.Between(0, 1), 1.5));
}

std::optional<TGlyphComponent> CutGlyph(const CImage& image)
{
    std::optional<TGlyphComponent> whole;
    for (const TGlyphLine& line : CGlyphSegmenter().Segment(image)) {
        for (const TGlyphComponent& piece : line) {
            if (whole)
                whole->Merge(piece);
            else
                whole = piece;
        }
    }
    if (whole)
        whole->dotsOffset = kNoDots;
    return whole;
}

TFeatures MeasureGlyph(const CImage& image, const TRect& window)
{
    CNormalizedPictureInterface picture;
    picture.AttachNormalized(image, window);
    return CFeatureExtractor::GetFeatures(picture);
}

char GetClassOf(char32_t character, const TFace& face)
{
    if (character == U',' || character == U'’')
        return '\'';
    if (character == U'0')
        return 'o';
    if (character == U'I' && face.sans)
        return 'l';
    const char letter = static_cast<char>(character);
    return kLetterClasses.find(letter) != std::string_view::npos ? letter : static_cast<char>(letter + 'a' - 'A');
}

std::vector<TPrintedGlyph> PrintAlphabet(const TFace& face, const CFont& font, bool distort, CRandom& random)
{
    std::vector<TPrintedGlyph> glyphs;
    for (const char32_t character : kAlphabet) {
        if (face.oldStyleDigits && character >= U'0' && character <= U'9')
            continue;
        if (std::optional<TGlyphComponent> glyph = PrintGlyph(font, character, PickEmSize(random), distort, random))
            glyphs.push_back({std::move(*glyph), character});
    }
    return glyphs;
}

std::optional<TTouchingLetters> PrintTouchingLetters(const CFont& font, int count, CRandom& random)
{
    constexpr int kAttempts = 4;
    std::u32string text(1, random.Pick(random.Chance(0.2) ? kCapitals : kRunningText));
    while (std::ssize(text) < count)
        text += random.Pick(kRunningText);
    if (text == U"rn" || text == U"vv" || text == U"cl") // Nobody could tell these from one letter.
        return std::nullopt;

    const double emSize = random.Between(29, 60);
    const double thickening = random.Between(0, 0.016);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const double overlap = 0.035 * emSize * attempt;
        CSketch sketch;
        std::vector<double> ends{overlap};
        for (const char32_t letter : text) {
            const TOutline outline = font.GetOutline(letter, emSize, thickening);
            sketch.Add(outline, {ends.back() - overlap - outline.GetBox().left, 0});
            ends.push_back(ends.back() - overlap + outline.GetBox().Width());
        }
        const TPrint print = sketch.Print(random);
        std::vector<TGlyphLine> lines = CGlyphSegmenter().Segment(print.image);
        if (lines.size() == 1 && lines[0].size() == 1) {
            const double joint = ends[1] - overlap / 2 + print.origin.x - lines[0][0].box.left;
            return TTouchingLetters{std::move(lines[0][0]), text, joint};
        }
    }
    return std::nullopt;
}

TSamples MakeLetterSamples()
{
    constexpr std::size_t kMusicJobs = 10;
    const std::vector<TFace>& faces = GetTextFaces();
    return CollectSamples(faces.size() + kMusicJobs, [&](std::size_t job, TSamples& samples) {
        CRandom random(job < faces.size() ? TextStream : MusicStream, job);
        if (job >= faces.size())
            AddMusicSamples(samples, random);
        else if (!faces[job].heldOut)
            AddTextSamples(samples, faces[job], random);
    });
}

} // namespace notavio
