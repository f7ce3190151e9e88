#include "model/libraries/guch_library.h"

#include "base/files.h"
#include "model/libraries/default_chords.h"
#include "model/libraries/library_files.h"

#include <algorithm>
#include <functional>

namespace notavio {
namespace {

constexpr std::string_view kMagic = "glib";
constexpr std::uint32_t kVersion = 3;
constexpr std::uint32_t kFirstVersionWithBarreRowsFromNut = 2;
constexpr std::size_t kStoredChordSize = CGuitarChordDef::kHeadSize + 2 * CGuitarChordDef::kMaxStrings;
constexpr std::size_t kOldChordPrefixSize = 14; // Before the current version.

CGuitarChordDef ReadChord(CByteReader& reader, std::uint32_t version)
{
    if (version < kVersion)
        reader.Skip(kOldChordPrefixSize);
    CGuitarChordDef chord;
    chord.ReadHead(reader);
    for (int i = 0; i < CGuitarChordDef::kMaxStrings; ++i) {
        TChordString& string = chord.strings[i] = TChordString::FromWord(reader.ReadU16());
        if (version < kFirstVersionWithBarreRowsFromNut && i < chord.stringCount && string.startsBarre)
            string.barreRow = std::max(0, string.barreRow - 1);
    }
    return chord;
}

bool SoundsAlike(const CGuitarChordDef& a, CGuitarChordDef b)
{
    if (!a.root.IsSet() || a.root.GetPitchClass() != b.root.GetPitchClass())
        return false;
    b.root = a.root;
    return CompareChordLabels(a, b) == 0;
}

template <class Predicate>
void NarrowIfPossible(std::vector<const CGuitarChordDef*>& chords, Predicate keeps)
{
    if (std::ranges::any_of(chords, keeps))
        std::erase_if(chords, std::not_fn(keeps));
}

} // namespace

int CGuchLibrary::GetChord(int index, CGuitarChordDef& chord) const
{
    if (!Contains(index))
        return kNotFound;
    chord = m_chords[index];
    return index;
}

int CGuchLibrary::SetChord(int index, const CGuitarChordDef& chord)
{
    if (!Contains(index))
        return kNotFound;
    m_chords[index] = chord;
    return index;
}

int CGuchLibrary::AddChord(const CGuitarChordDef& chord)
{
    m_chords.push_back(chord);
    return GetCount() - 1;
}

void CGuchLibrary::RemoveChord(int index)
{
    if (Contains(index))
        m_chords.erase(m_chords.begin() + index);
}

int CGuchLibrary::FindLabel(const CGuitarChordDef& chord, int firstIndex) const
{
    for (int i = std::max(0, firstIndex); i < GetCount(); ++i) {
        if (CompareChordLabels(m_chords[i], chord) == 0)
            return i;
    }
    return kNotFound;
}

int CGuchLibrary::FindChord(const CGuitarChordDef& chord) const
{
    int index = FindLabel(chord);
    while (index != kNotFound && CompareChordDiagrams(m_chords[index], chord) != 0)
        index = FindLabel(chord, index + 1);
    return index;
}

int CGuchLibrary::CountLabel(int& index) const
{
    if (!Contains(index)) {
        index = kNotFound;
        return 0;
    }
    const auto entry = m_chords.begin() + index;
    const auto hasLabel = [&](const CGuitarChordDef& chord) { return CompareChordLabels(chord, *entry) == 0; };
    index = static_cast<int>(std::count_if(m_chords.begin(), entry, hasLabel));
    return static_cast<int>(std::ranges::count_if(m_chords, hasLabel));
}

int CGuchLibrary::SetPrimary(int index)
{
    if (!Contains(index))
        return 0;
    int count = 0;
    for (int i = FindLabel(m_chords[index]); i != kNotFound; i = FindLabel(m_chords[index], i + 1), ++count)
        m_chords[i].isPrimary = i == index;
    return count;
}

void CGuchLibrary::Sort()
{
    std::ranges::stable_sort(m_chords, [](const auto& a, const auto& b) { return CompareChordsForSort(a, b) < 0; });
}

bool CGuchLibrary::NameFingering(CGuitarChordDef& chord, bool preferSharps, bool preferFlats) const
{
    std::vector<const CGuitarChordDef*> matches;
    for (const CGuitarChordDef& entry : m_chords) {
        if (chord.IsSameFingering(entry))
            matches.push_back(&entry);
    }
    // A movable shape is in the library once for every root, and some fingerings have several names.
    NarrowIfPossible(matches, [&](const auto* entry) { return SoundsAlike(chord, *entry); });
    NarrowIfPossible(matches, [&](const auto* entry) { return entry->GetLowestFret() == chord.GetLowestFret(); });

    bool onlyFlatsSoFar = true;
    for (const CGuitarChordDef* match : matches) {
        const TChordNote root = match->root;
        const bool isPreferred = (root.sharp && preferSharps) || (root.flat && preferFlats);
        if (onlyFlatsSoFar || isPreferred)
            chord = *match;
        onlyFlatsSoFar = onlyFlatsSoFar && root.flat;
        if (isPreferred || (!preferSharps && !preferFlats))
            return true;
    }
    return false;
}

CGuchLibrary::LoadResult CGuchLibrary::Load(const std::filesystem::path& path)
{
    const CResult<TBytes> bytes = ReadFile(path);
    if (!bytes)
        return LoadResult::Unreadable;
    CByteReader reader(*bytes, ByteOrder::LittleEndian);
    const bool hasMagic = reader.ReadText(kMagic.size()) == kMagic;
    const std::uint32_t version = reader.ReadU32();
    const std::uint32_t count = reader.ReadU32();
    if (!hasMagic || version > kVersion || !reader.ExpectItems(count, kStoredChordSize))
        return LoadResult::NotALibrary;

    std::vector<CGuitarChordDef> chords(count);
    for (CGuitarChordDef& chord : chords)
        chord = ReadChord(reader, version);
    if (reader.Failed())
        return LoadResult::NotALibrary;
    m_chords = std::move(chords);
    return LoadResult::Loaded;
}

CStatus CGuchLibrary::Save(const std::filesystem::path& path) const
{
    CByteWriter writer(ByteOrder::LittleEndian);
    writer.WriteText(kMagic);
    writer.WriteU32(kVersion);
    writer.WriteU32(static_cast<std::uint32_t>(m_chords.size()));
    for (const CGuitarChordDef& chord : m_chords) {
        writer.WriteBytes(chord.PackHead());
        for (const TChordString& string : chord.strings)
            writer.WriteU16(string.ToWord());
    }
    return WriteLibraryFile(path, writer.Bytes());
}

int CGuchLibrary::LoadDefault()
{
    m_chords = GetDefaultChords();
    return GetCount();
}

CGuchLibrary::LoadResult CGuchLibrary::LoadProgramLibrary()
{
    const LoadResult result = Load(GetProgramChordsPath());
    if (result != LoadResult::Loaded)
        LoadDefault();
    return result == LoadResult::NotALibrary ? result : LoadResult::Loaded;
}

CGuchLibrary::LoadResult CGuchLibrary::LoadUserLibrary()
{
    const LoadResult result = Load(GetUserChordLibraryPath());
    if (result == LoadResult::Loaded)
        return result;
    const LoadResult fallback = LoadProgramLibrary();
    return result == LoadResult::NotALibrary ? result : fallback;
}

std::filesystem::path GetUserChordLibraryPath()
{
    return GetUserFilePath("Notavio.GCL");
}

std::filesystem::path GetProgramChordsPath()
{
    return GetProgramFilePath("chords.dat");
}

} // namespace notavio
