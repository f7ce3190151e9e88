#include "model/libraries/default_chords.h"

#include <algorithm>
#include <optional>

namespace notavio {
namespace {

constexpr int kStringCount = 6;
constexpr int kShownFrets = CGuitarChordDef::kDefaultRowCount - 1;
constexpr int kHighestBaseFret = 12;
constexpr int kFingerCount = 4;
constexpr int kFretsPerOctave = 12;
constexpr std::array<int, kStringCount> kOpenPitchClasses = {4, 9, 2, 7, 11, 4};

// The fret of each string from the lowest; none for a muted string.
using TFrets = std::array<std::optional<int>, kStringCount>;

// Shapes have one character per string, a fret or "x". The lowest string that sounds has the root.
struct TChordType {
    const char* tonality;
    const char* extension;
    const char* augmentation;
    std::vector<const char*> openShapes;
    std::vector<const char*> movableShapes;
};

std::vector<TChordType> GetChordTypes()
{
    return {
        {"", "", "", {"x32010", "xx0232", "320003"}, {"577655", "x57775"}},
        {"maj", "", "", {"x32010", "xx0232", "320003"}, {"577655", "x57775"}},
        {"min", "", "", {"xx0231"}, {"577555", "x57765"}},
        {"", "7", "", {"x32310", "xx0212", "320001", "x21202"}, {"575655", "x57575"}},
        {"min", "7", "", {"xx0211"}, {"575555", "x57565"}},
        {"maj", "7", "", {"x32000", "xx0222", "021100", "xx3210", "320002"}, {"5x665x", "x57675"}},
        {"", "6", "", {"x32210", "xx0202", "022120", "320000"}, {"5x465x", "x57777"}},
        {"min", "6", "", {"xx0201", "022020", "x02212"}, {"5x455x", "x5x465"}},
        {"", "9", "", {}, {"575657", "x54555"}},
        {"min", "9", "", {}, {"575557", "x5355x"}},
        {"maj", "9", "", {}, {"x5465x", "xx5475"}},
        {"", "11", "", {}, {"x55555"}},
        {"", "13", "", {}, {"5x567x", "x54557"}},
        {"dim", "", "", {}, {"x5676x", "xx5686"}},
        {"dim", "7", "", {}, {"x5646x", "xx5656"}},
        {"aug", "", "", {}, {"x5433x", "xx5443"}},
        {"", "", "sus", {"x33011", "xx0233", "3x0013"}, {"577755", "x57785"}},
        {"", "7", "sus", {"xx0213"}, {"575755", "x57585"}},
        {"", "", "(add9)", {"x32030"}, {"xx5435"}},
        {"", "7", "(b5)", {}, {"5x564x", "x5657x"}},
        {"", "7", "(#5)", {}, {"5x566x"}},
        {"", "7", "-9", {}, {"x5454x"}},
        {"", "7", "+9", {}, {"x5456x"}},
        {"min", "7", "(b5)", {}, {"5x554x", "x5656x"}},
        {"min", "", "(maj7)", {}, {"576555", "x57665"}},
    };
}

TFrets ParseShape(std::string_view shape)
{
    TFrets frets;
    for (int i = 0; i < kStringCount; ++i) {
        if (shape[i] != 'x')
            frets[i] = shape[i] - '0';
    }
    return frets;
}

int GetRootPitchClass(const TFrets& frets)
{
    int string = 0;
    while (!frets[string])
        ++string;
    return (kOpenPitchClasses[string] + *frets[string]) % kFretsPerOctave;
}

// Slides a shape to the lowest place on the neck where it has the given root.
TFrets MoveShape(TFrets frets, int rootPitchClass)
{
    int lowest = kFretsPerOctave;
    for (const std::optional<int>& fret : frets)
        lowest = std::min(lowest, fret.value_or(lowest));
    const int distance = rootPitchClass - GetRootPitchClass(frets);
    const int newLowest = (lowest + distance + kFretsPerOctave) % kFretsPerOctave;
    for (std::optional<int>& fret : frets) {
        if (fret)
            *fret += newLowest - lowest;
    }
    return frets;
}

void AddBarreIfNeeded(CGuitarChordDef& chord, int row)
{
    std::vector<int> stringsOnRow;
    int stoppedStrings = 0;
    for (int i = 0; i < kStringCount; ++i) {
        stoppedStrings += chord.strings[i].row > 0;
        if (chord.strings[i].row == row)
            stringsOnRow.push_back(i);
    }
    if (stoppedStrings > kFingerCount && stringsOnRow.size() > 1) {
        chord.SetBarreStart(stringsOnRow.front(), row);
        chord.SetBarre(stringsOnRow.front(), stringsOnRow.back());
    }
}

void SetFingering(CGuitarChordDef& chord, const TFrets& frets)
{
    int lowest = 2 * kFretsPerOctave;
    int highest = 0;
    for (const std::optional<int>& fret : frets) {
        if (fret.value_or(0) > 0) {
            lowest = std::min(lowest, *fret);
            highest = std::max(highest, *fret);
        }
    }
    chord.baseFret = highest <= kShownFrets ? 1 : std::min(lowest, kHighestBaseFret);
    for (int i = 0; i < kStringCount; ++i) {
        const int row = frets[i].value_or(0) > 0 ? *frets[i] - chord.baseFret + 1 : 0;
        chord.SetStringMark(i, row, frets[i] ? StringMark::Played : StringMark::Muted);
    }
    AddBarreIfNeeded(chord, lowest - chord.baseFret + 1);
}

void AddFingerings(std::vector<CGuitarChordDef>& chords, const TChordType& type, TChordNote root)
{
    std::vector<TFrets> fingerings;
    for (const char* shape : type.movableShapes)
        fingerings.push_back(MoveShape(ParseShape(shape), root.GetPitchClass()));
    std::ranges::sort(fingerings, {}, [](const TFrets& frets) { return std::ranges::max(frets); });
    for (const char* shape : type.openShapes) {
        if (GetRootPitchClass(ParseShape(shape)) == root.GetPitchClass())
            fingerings.insert(fingerings.begin(), ParseShape(shape));
    }

    for (const TFrets& frets : fingerings) {
        CGuitarChordDef& chord = chords.emplace_back();
        chord.SetChord(root, {}, type.tonality, type.extension, type.augmentation);
        SetFingering(chord, frets);
        chord.isPrimary = &frets == &fingerings.front();
    }
}

std::vector<CGuitarChordDef> BuildDefaultChords()
{
    std::vector<CGuitarChordDef> chords;
    for (const TChordType& type : GetChordTypes()) {
        for (int pitchClass = 0; pitchClass < kFretsPerOctave; ++pitchClass) {
            const TChordNote root = TChordNote::FromPitchClass(pitchClass, false);
            AddFingerings(chords, type, root);
            if (root.sharp)
                AddFingerings(chords, type, TChordNote::FromPitchClass(pitchClass, true));
        }
    }
    std::ranges::stable_sort(chords, [](const auto& a, const auto& b) { return CompareChordsForSort(a, b) < 0; });
    return chords;
}

} // namespace

const std::vector<CGuitarChordDef>& GetDefaultChords()
{
    static const std::vector<CGuitarChordDef> chords = BuildDefaultChords();
    return chords;
}

} // namespace notavio
