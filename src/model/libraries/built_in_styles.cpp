#include "model/libraries/built_in_styles.h"

#include <string_view>

namespace notavio {
namespace {

enum Drum : std::uint8_t {
    Kick = 36,
    SideStick = 37,
    Snare = 38,
    Clap = 39,
    ClosedHat = 42,
    PedalHat = 44,
    OpenHat = 46,
    Ride = 51,
    Tambourine = 54,
    Cowbell = 56,
    MutedConga = 62,
    OpenConga = 63,
    LowConga = 64,
    Maracas = 70,
    Claves = 75,
};

enum Category : std::uint8_t {
    Rock = 0,
    Pop = 1,
    RockAndRoll = 2,
    RhythmAndBlues = 3,
    Blues = 4,
    Disco = 6,
    Latin = 9,
    Caribbean = 10,
    Country = 11,
    Classic = 15,
    Swing = 16,
    House = 19,
    AfroCuban = 21,
    Waltz = 23,
};

constexpr std::uint8_t kAccentVelocity = 108;
constexpr std::uint8_t kNormalVelocity = 84;
constexpr std::uint8_t kSoftVelocity = 56;

// One character per step: "X" accented, "x" normal, "o" soft, "." silent. "|" only helps the eye.
struct TDrumLine {
    Drum drum;
    std::string_view steps;
};

struct TPattern {
    const char* name;
    Category category;
    int beatsPerMeasure;
    int stepsPerBeat;
    std::vector<TDrumLine> lines;
};

std::vector<TPattern> GetPatterns()
{
    // clang-format off
    return {
        {"Rock", Rock, 4, 2, {
            {ClosedHat, "xoxoxoxo|xoxoxox."}, {OpenHat, "........|.......x"},
            {Snare,     "..X...X.|..X...X."}, {Kick,    "X...Xx..|X..xX..."}}},
        {"Pop Ballad", Pop, 4, 4, {
            {ClosedHat, "x.o.x.o.x.o.x.oo"}, {SideStick, "....x.......x..."}, {Kick, "X.....x.x......."}}},
        {"Rock and Roll", RockAndRoll, 4, 2, {
            {Ride, "xoxoxoxo"}, {Snare, "..Xx..X."}, {Kick, "X...X..."}}},
        {"Funk", RhythmAndBlues, 4, 4, {
            {ClosedHat, "xoxoxoxoxoxoxo.o"}, {OpenHat, "..............x."},
            {Snare,     "....X..o.o..X..o"}, {Kick,    "X..x..x...x....."}}},
        {"Blues Shuffle", Blues, 4, 3, {
            {Ride, "x.ox.ox.ox.o"}, {Snare, "...X.....X.."}, {Kick, "X....oX....."}}},
        {"Disco", Disco, 4, 4, {
            {ClosedHat, "xo..xo..xo..xo.."}, {OpenHat, "..x...x...x...x."},
            {Snare,     "....X.......X..."}, {Kick,    "X...X...X...X..."}}},
        {"House", House, 4, 4, {
            {Tambourine, "oooooooooooooooo"}, {OpenHat, "..x...x...x...x."},
            {Clap,       "....X.......X..."}, {Kick,    "X...X...X...X..."}}},
        {"Bossa Nova", Latin, 4, 2, {
            {ClosedHat, "xoxoxoxo|xoxoxoxo"}, {SideStick, "x..x..x.|..x..x.."}, {Kick, "x..ox..o|x..ox..o"}}},
        {"Son", AfroCuban, 4, 2, {
            {Claves,     "X..X..X.|..X.X..."}, {Cowbell,   "x.o.x.o.|x.o.x.o."}, {Maracas,  "xoxoxoxo|xoxoxoxo"},
            {MutedConga, "..x.....|..x....."}, {OpenConga, "......xx|......xx"}, {LowConga, "........|...xx..."}}},
        {"Reggae", Caribbean, 4, 3, {
            {ClosedHat, "o.ox.oo.ox.o"}, {SideStick, "......X....."}, {Kick, "......X....."}}},
        {"Country Two-Beat", Country, 4, 2, {
            {Snare, "ooXoooXo"}, {PedalHat, "..x...x."}, {Kick, "X...X..."}}},
        {"Swing", Swing, 4, 3, {
            {Ride, "x..x.ox..x.o"}, {PedalHat, "...x.....x.."}, {Kick, "o.....o....."}}},
        {"March", Classic, 2, 4, {
            {Snare, "X.xxx.x.|X.xxxxx."}, {Kick, "X...x...|X...x..."}}},
        {"Waltz", Waltz, 3, 1, {
            {Ride, "xoo"}, {Snare, ".oo"}, {Kick, "X.."}}},
    };
    // clang-format on
}

void AddLine(CDrumData& style, const TPattern& pattern, const TDrumLine& line)
{
    int step = 0;
    for (const char sign : line.steps) {
        if (sign == '|')
            continue;
        const int beat = step / pattern.stepsPerBeat;
        const int fraction = step % pattern.stepsPerBeat * CDrumEvent::kUnitsPerBeat / pattern.stepsPerBeat;
        ++step;
        if (sign == '.')
            continue;
        style.AddEvent({.measure = static_cast<std::uint16_t>(beat / pattern.beatsPerMeasure),
                        .beat = static_cast<std::uint8_t>(beat % pattern.beatsPerMeasure),
                        .fraction = static_cast<std::uint16_t>(fraction),
                        .key = line.drum,
                        .duration = static_cast<std::uint16_t>(CDrumEvent::kUnitsPerBeat / pattern.stepsPerBeat),
                        .velocity = sign == 'X'   ? kAccentVelocity
                                    : sign == 'x' ? kNormalVelocity
                                                  : kSoftVelocity});
    }
}

std::vector<CDrumData> BuildStyles()
{
    std::vector<CDrumData> styles;
    for (const TPattern& pattern : GetPatterns()) {
        CDrumData& style = styles.emplace_back();
        style.SetName(pattern.name);
        style.SetCategory(pattern.category);
        style.ExtendBeats(pattern.beatsPerMeasure);
        for (const TDrumLine& line : pattern.lines)
            AddLine(style, pattern, line);
        style.SortEvents();
    }
    return styles;
}

} // namespace

const std::vector<CDrumData>& GetBuiltInDrumStyles()
{
    static const std::vector<CDrumData> styles = BuildStyles();
    return styles;
}

} // namespace notavio
