#include "tools/train_ocr/grace_pages.h"

#include "ocr/classifiers/linear_glyph_classifier.h"
#include "recognition/barlines/find_barlines.h"
#include "recognition/locator/loc_exc.h"
#include "recognition/locator/symbol_locator.h"
#include "recognition/notes/note_passes.h"
#include "recognition/page/page_state.h"
#include "recognition/staves/find_staves.h"
#include "tools/train_ocr/music_shapes.h"

namespace notavio {

namespace {

constexpr int kStavesPerPage = 4;
constexpr double kStaffDistance = 11;     // spaces from one staff's top line to the next one's
constexpr double kPageWidth = 90;         // spaces
constexpr double kSpaceAt300Dpi = 21;     // pixels of a staff of the usual size
constexpr double kPageSkew = 0.004;       // radians: pages are turned straight before their notes are read
constexpr double kHeadWidth = 1.18;       // spaces
constexpr double kGraceScale = 0.66;      // of a full-sized note
constexpr double kMinOverlap = 0.5;       // of the grace note's stem that a crop must cover
constexpr double kMinLineThickness = 2.5; // pixels, so that thresholds do not wipe the staff lines out

constexpr char32_t kAccidentals[] = {U'\uE260', U'\uE261', U'\uE262'}; // flat, natural, sharp

struct TGraceNote {
    TRectF stem; // on the sketch
    char label;
};

struct TDrawnPage {
    CSketch sketch;
    double space = 0;
    std::vector<TGraceNote> graceNotes;
};

// Steps are half spaces down from the top line.
TRectF AddNoteAt(CSketch& sketch, const CFont& music, TNoteShape note, TPointF at, CRandom& random)
{
    CSketch drawn;
    const TRectF stem = AddNote(drawn, music, note, random);
    sketch.Add(drawn, at);
    return stem.Moved(at.x, at.y);
}

void AddMusic(TDrawnPage& page, const CFont& music, double top, CRandom& random)
{
    const double s = page.space;
    double x = random.Between(4, 7) * s;
    int sinceBarline = 0;
    while (x < (kPageWidth - 4) * s) {
        if (++sinceBarline > 4 && random.Chance(0.3)) {
            page.sketch.AddRect({x, top, x + 0.16 * s, top + 4 * s});
            x += random.Between(1.5, 2.5) * s;
            sinceBarline = 0;
        }
        const int step = random.Below(11) - 1;
        const bool stemUp = step >= 4;
        const double headX = stemUp ? x + kHeadWidth * s : x;
        if (random.Chance(0.45)) {
            TNoteShape grace{kGraceScale * s * random.Between(0.9, 1.1), random.Between(2.8, 3.6), true};
            grace.slashed = random.Chance(0.5);
            grace.flags = grace.slashed ? 1 : random.Below(3);
            const int graceStep = std::clamp(step + random.Below(5) - 2, -1, 9);
            const TPointF at{x - random.Between(0.25, 0.7) * s, top + graceStep * s / 2};
            const TRectF stem = AddNoteAt(page.sketch, music, grace, at, random);
            page.graceNotes.push_back({stem, grace.slashed ? CNoteGlyphClassifier::kSlashedGraceNote
                                                           : CNoteGlyphClassifier::kPlainGraceNote});
            x += random.Between(0.6, 1.2) * s;
        } else if (random.Chance(0.3)) {
            const double size = kSpacesPerEm * s;
            page.sketch.Add(music.GetOutline(random.Pick(kAccidentals), size), {x - 1.6 * s, top + step * s / 2});
        }
        TNoteShape note{s, random.Between(3.0, 3.7), stemUp, random.Chance(0.2)};
        if (!note.hollow)
            note.flags = random.Chance(0.35) ? 1 + random.Below(2) : 0;
        AddNoteAt(page.sketch, music, note, {headX, top + step * s / 2}, random);
        x += random.Between(3.0, 5.0) * s;
    }
}

// In pieces, since the rasteriser gives up on a long slanting shape.
void AddLine(CSketch& sketch, double y, double width, double thickness)
{
    constexpr double kPiece = 200; // pixels
    for (double x = 0; x < width; x += kPiece)
        sketch.AddRect({x, y - thickness / 2, std::min(width, x + kPiece + 1), y + thickness / 2});
}

TDrawnPage DrawPage(const CFont& music, CRandom& random)
{
    TDrawnPage page;
    page.space = random.Between(17, 26);
    const double s = page.space;
    const double thickness = std::max(kMinLineThickness, random.Between(0.1, 0.16) * s);
    for (int staff = 0; staff < kStavesPerPage; ++staff) {
        const double top = staff * kStaffDistance * s;
        for (int line = 0; line < 5; ++line)
            AddLine(page.sketch, top + line * s, kPageWidth * s, thickness);
        for (const double x : {0.0, kPageWidth * s - 0.16 * s})
            page.sketch.AddRect({x, top, x + 0.16 * s, top + 4 * s});
        AddMusic(page, music, top, random);
    }
    // Specks in the corners leave the paper's margins around the music.
    const TRectF margins{-8 * s, -8 * s, (kPageWidth + 8) * s, (kPageWidth * 1.1) * s};
    for (const TPointF corner : {margins.TopLeft(), TPointF{margins.right, margins.bottom}})
        page.sketch.AddRect(TRectF{corner.x, corner.y, corner.x + 2, corner.y + 2});
    return page;
}

// What the note passes find on the page, up to the grace-note test.
std::unique_ptr<TPageState> FindStems(const CImage& image, int dotsPerInch)
{
    auto page = std::make_unique<TPageState>(image, dotsPerInch);
    if (!FindStaves(*page))
        return page;
    FindBarlines(*page);
    for (int staff = 0; staff < page->StaffCount(); ++staff)
        SkipOnLocateFailure([&] { LoadStaffStems(*page, staff); });
    SkipOnLocateFailure([&] { ShareCrossStaffStems(*page); });
    SkipOnLocateFailure([&] { FindBeams(*page); });
    SkipOnLocateFailure([&] { FindNotes(*page); });
    SkipOnLocateFailure([&] { CleanUpStems(*page); });
    return page;
}

char LabelOf(const TRect& crop, const TPrint& print, const std::vector<TGraceNote>& graceNotes)
{
    for (const TGraceNote& grace : graceNotes) {
        const TPointF top = print.ToImage(grace.stem.Center() - TPointF{0, grace.stem.Height() / 2});
        const TPointF bottom = print.ToImage(grace.stem.Center() + TPointF{0, grace.stem.Height() / 2});
        const double x = (top.x + bottom.x) / 2;
        const double covered = std::min<double>(crop.bottom, bottom.y) - std::max<double>(crop.top, top.y);
        if (x >= crop.left && x <= crop.right && covered >= kMinOverlap * (bottom.y - top.y))
            return grace.label;
    }
    return CNoteGlyphClassifier::kNoGraceNote;
}

} // namespace

void CutGraceCrops(std::uint32_t stream, std::size_t job, int pageCount, TSamples& samples)
{
    CRandom random(stream, job);
    const CFont music(GetMusicFontPath());
    for (int count = 0; count < pageCount; ++count) {
        const TDrawnPage drawn = DrawPage(music, random);
        const TPrint print = drawn.sketch.Print(random, kPageSkew);
        const int dotsPerInch = static_cast<int>(300 * drawn.space / kSpaceAt300Dpi);
        const std::unique_ptr<TPageState> page = FindStems(print.image, dotsPerInch);
        for (const TGraceCandidate& candidate : ListGraceCandidates(*page)) {
            const char label = LabelOf(candidate.box, print, drawn.graceNotes);
            samples.push_back({CLinearGlyphClassifier::GetFeatures(page->image.Crop(candidate.box)),
                               static_cast<int>(CNoteGlyphClassifier::kLabels.find(label))});
        }
    }
}

} // namespace notavio
