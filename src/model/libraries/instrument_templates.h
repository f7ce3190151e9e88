#pragma once

// The instruments a score's staves can be given. A staff names one by its index and takes its default name,
// abbreviation, MIDI program and transposition from it.

#include "model/libraries/instrument_names.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace notavio {

class CENFReadStream;
class CENFWriteStream;

struct TInstrumentTemplate {
    std::string name = "Piano";
    std::string abbreviation = "Piano";
    int program = 0;         // A drum key for a drum template.
    int transposition = 0;   // Semitones from written to sounding pitch.
    std::uint32_t color = 0; // 0xRRGGBB
    bool isDrum = false;

    bool operator==(const TInstrumentTemplate&) const = default;
};

class CInstrumentTemplates {
public:
    static constexpr int kMaxCount = 256;
    static constexpr int kMaxNameLength = 25; // Characters.
    static constexpr int kMaxAbbreviationLength = 11;
    static constexpr int kNotFound = -1;

    // Starts with the user's default templates, or else the program's.
    CInstrumentTemplates();

    int GetCount() const { return static_cast<int>(m_templates.size()); }
    // An index outside the table gives a piano.
    const TInstrumentTemplate& At(int index) const;
    const std::string& GetName(int index) const { return At(index).name; }
    const std::string& GetAbbreviation(int index) const { return At(index).abbreviation; }

    void Set(int index, TInstrumentTemplate value);
    void SetName(int index, std::string_view name);
    void SetAbbreviation(int index, std::string_view abbreviation);
    // Returns the new index, or kNotFound when the table is full.
    int AddTemplate(TInstrumentTemplate value = {});
    void Truncate(int count);

    NameSet GetInstrumentNameSet() const { return m_instrumentNames; }
    NameSet GetDrumNameSet() const { return m_drumNames; }
    void SetInstrumentNameSet(NameSet set);
    void SetDrumNameSet(NameSet set);

    int FindName(std::string_view name) const;
    int FindProgramName(std::string_view name, int program) const;
    int FindTemplate(const CInstrumentTemplates& other, int index) const;
    int AddIfMissing(const CInstrumentTemplates& other, int index);
    // Returns where each template of the other table is found in this one afterwards.
    std::vector<int> Merge(const CInstrumentTemplates& other);

    void Read(CENFReadStream& stream);
    void Write(CENFWriteStream& stream) const;

    bool ReadText(const std::filesystem::path& path);
    CStatus WriteText(const std::filesystem::path& path) const;
    bool LoadUserDefaults();
    // An "instemp.dat" beside the program, or else the built-in templates.
    void LoadProgramDefaults();
    CStatus SaveUserDefaults() const;

    bool operator==(const CInstrumentTemplates&) const = default;

private:
    std::vector<TInstrumentTemplate> m_templates;
    NameSet m_instrumentNames = NameSet::GeneralMidi;
    NameSet m_drumNames = NameSet::GeneralMidiDrums;
};

} // namespace notavio
