#include "tools/train_ocr/music_shapes.h"

namespace notavio {

namespace {

constexpr char32_t kHollowHead = U'\uE0A3';
constexpr char32_t kBlackHead = U'\uE0A4';
constexpr char32_t kFirstFlag = U'\uE240'; // then down, then the same with one more flag
constexpr double kHeadWidth = 1.18;

constexpr std::u32string_view kFreeSigns = U"\uE050\uE062\uE05C"                    // clefs
                                           U"\uE4E5\uE4E5\uE4E6\uE4E6\uE4E7\uE4E8"  // rests
                                           U"\uE0A2\uE0A3\uE0A4"                    // heads
                                           U"\uE261\uE263\uE264"                    // natural, double sharp and flat
                                           U"\uE4A0\uE4A0\uE4AC\uE4AD"              // accents
                                           U"\uE4C0\uE4C1"                          // fermatas
                                           U"\uE567\uE56C\uE56D"                    // turn and mordents
                                           U"\uE610\uE650\uE655"                    // down bow and pedal marks
                                           U"\uE52B\uE52C\uE52D\uE52F\uE534\uE536"; // dynamics of two letters

void AddLedgerNote(CSketch& sketch, const CFont& music, double space, CRandom& random)
{
    TNoteShape note{space, random.Between(2.5, 4.5), random.Chance(0.5), random.Chance(0.2)};
    if (!note.hollow)
        (random.Chance(0.3) ? note.beams : note.flags) = random.Below(3);
    AddNote(sketch, music, note, random);
    const double centre = (note.stemUp ? -0.5 : 0.5) * kHeadWidth * space;
    const double firstRow = random.Below(2) * space / 2;
    for (int line = random.Below(3); line > 0; --line) {
        const double y = (note.stemUp ? -1 : 1) * (firstRow + (line - 1) * space);
        sketch.AddStroke({centre - space, y}, {centre + space, y}, 0.16 * space);
    }
}

} // namespace

double PickSpace(CRandom& random)
{
    return random.Between(14, 28);
}

void AddStaff(CSketch& sketch, double space, double halfWidth, CRandom& random)
{
    const double topRow = -random.Below(10) * space / 2;
    const double thickness = random.Between(0.08, 0.16) * space;
    for (int line = 0; line < 5; ++line)
        sketch.AddStroke({-halfWidth, topRow + line * space}, {halfWidth, topRow + line * space}, thickness);
}

TRectF AddNote(CSketch& sketch, const CFont& music, const TNoteShape& note, CRandom& random)
{
    const double space = note.space;
    const double emSize = kSpacesPerEm * space;
    const double toHead = note.stemUp ? 1 : -1;
    const double tip = -toHead * note.stemLength * space;
    const double halfStem = std::max(0.8, random.Between(0.05, 0.08) * space);
    const TRectF stem = TRectF{-halfStem, tip, halfStem, 0}.Normalized();

    sketch.Add(music.GetOutline(note.hollow ? kHollowHead : kBlackHead, emSize),
               {note.stemUp ? halfStem - kHeadWidth * space : -halfStem, 0});
    sketch.AddRect(stem);
    if (note.flags > 0)
        sketch.Add(music.GetOutline(kFirstFlag + 2 * (note.flags - 1) + !note.stemUp, emSize), {-halfStem, tip});
    if (note.slashed)
        sketch.AddStroke({-0.7 * space, tip + toHead * 2.2 * space}, {1.3 * space, tip + toHead * 0.7 * space},
                         0.2 * space);

    const int sides = 1 + random.Below(3);
    const TPointF reach{2.5 * space, random.Spread(0.7) * space};
    for (int beam = 0; beam < note.beams; ++beam) {
        const TPointF joint{0, tip + toHead * (0.25 + 0.75 * beam) * space};
        sketch.AddStroke(sides & 1 ? joint - reach : joint, sides & 2 ? joint + reach : joint, 0.5 * space);
    }
    return stem;
}

CSketch SketchDebris(const CFont& music, CRandom& random)
{
    const double space = PickSpace(random);
    const double side = random.Chance(0.5) ? 1 : -1;
    CSketch sketch;
    const double kind = random.Between(0, 1);
    if (kind < 0.5) {
        sketch.Add(music.GetOutline(random.Pick(kFreeSigns), kSpacesPerEm * space, random.Between(-0.005, 0.015)));
    } else if (kind < 0.78) {
        AddLedgerNote(sketch, music, space, random);
    } else if (kind < 0.93) {
        const TPointF end{random.Between(1.2, 7) * space, random.Spread(1.5) * space};
        sketch.AddArc({}, end, side * random.Between(0.3, 1.1) * space, random.Between(0.15, 0.3) * space);
    } else {
        const TPointF mouth{side * random.Between(1.5, 8) * space, random.Between(0.4, 0.8) * space};
        const double thickness = random.Between(0.1, 0.2) * space;
        sketch.AddStroke({}, mouth, thickness);
        sketch.AddStroke({}, {mouth.x, -mouth.y}, thickness);
    }
    sketch.Distort(random.Between(0.85, 1.15), 0);
    return sketch;
}

} // namespace notavio
