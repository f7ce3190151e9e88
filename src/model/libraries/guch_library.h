#pragma once

// The guitar-chord library: chord names with their fingerings, in the order the user browses them. The user's
// library is "Notavio.GCL" in the work folder; until there is one, the program's own is used.

#include "base/result.h"
#include "model/libraries/guitar_chord_def.h"

#include <filesystem>
#include <vector>

namespace notavio {

class CGuchLibrary {
public:
    static constexpr int kNotFound = -1;

    enum class LoadResult { Loaded, Unreadable, NotALibrary };
    // What to tell the user when a file turns out to be NotALibrary.
    static constexpr const char* kNotALibraryMessage =
        "This is not guitar chord library or its version is unsupported.\nDefault library will be loaded instead.";

    int GetCount() const { return static_cast<int>(m_chords.size()); }
    const std::vector<CGuitarChordDef>& GetChords() const { return m_chords; }
    // Both return the index, or kNotFound when it is outside the library.
    int GetChord(int index, CGuitarChordDef& chord) const;
    int SetChord(int index, const CGuitarChordDef& chord);
    int AddChord(const CGuitarChordDef& chord);
    void RemoveChord(int index);

    int FindLabel(const CGuitarChordDef& chord, int firstIndex = 0) const;
    int FindChord(const CGuitarChordDef& chord) const;
    // The number of fingerings that the entry's name has. The index becomes the entry's rank among them.
    int CountLabel(int& index) const;
    int SetPrimary(int index);
    void Sort();

    // Gives a diagram the name it has in the library, in the spelling that suits the key.
    bool NameFingering(CGuitarChordDef& chord, bool preferSharps, bool preferFlats) const;

    // Anything but a complete library file leaves the library as it was.
    LoadResult Load(const std::filesystem::path& path);
    CStatus Save(const std::filesystem::path& path) const;
    int LoadDefault();
    // Both end with the default library when no file loads, and return NotALibrary when they met a damaged one.
    LoadResult LoadProgramLibrary();
    LoadResult LoadUserLibrary();

private:
    bool Contains(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<CGuitarChordDef> m_chords;
};

std::filesystem::path GetUserChordLibraryPath();
std::filesystem::path GetProgramChordsPath();

} // namespace notavio
