#include "model/libraries/instrument_templates.h"

#include "base/text.h"

#include <algorithm>

namespace notavio {
namespace {

constexpr int kHighestProgram = 127;
constexpr int kWidestTransposition = 127;

std::string FitToLength(std::string_view text, std::size_t maxLength)
{
    std::u32string characters = ToCodePoints(text).substr(0, maxLength);
    std::ranges::replace(characters, U'\n', U' ');
    return ToUtf8(characters);
}

template <class Predicate>
int FindIndex(const std::vector<TInstrumentTemplate>& templates, Predicate matches)
{
    const auto found = std::ranges::find_if(templates, matches);
    return found == templates.end() ? CInstrumentTemplates::kNotFound : static_cast<int>(found - templates.begin());
}

} // namespace

CInstrumentTemplates::CInstrumentTemplates()
{
    if (!LoadUserDefaults())
        LoadProgramDefaults();
}

const TInstrumentTemplate& CInstrumentTemplates::At(int index) const
{
    static const TInstrumentTemplate piano;
    return index >= 0 && index < GetCount() ? m_templates[index] : piano;
}

void CInstrumentTemplates::Set(int index, TInstrumentTemplate value)
{
    if (index < 0 || index >= GetCount())
        return;
    value.name = FitToLength(value.name, kMaxNameLength);
    value.abbreviation = FitToLength(value.abbreviation, kMaxAbbreviationLength);
    value.program = std::clamp(value.program, 0, kHighestProgram);
    value.transposition = std::clamp(value.transposition, -kWidestTransposition, kWidestTransposition);
    m_templates[index] = std::move(value);
}

void CInstrumentTemplates::SetName(int index, std::string_view name)
{
    TInstrumentTemplate value = At(index);
    value.name = name;
    Set(index, std::move(value));
}

void CInstrumentTemplates::SetAbbreviation(int index, std::string_view abbreviation)
{
    TInstrumentTemplate value = At(index);
    value.abbreviation = abbreviation;
    Set(index, std::move(value));
}

int CInstrumentTemplates::AddTemplate(TInstrumentTemplate value)
{
    if (GetCount() >= kMaxCount)
        return kNotFound;
    m_templates.emplace_back();
    Set(GetCount() - 1, std::move(value));
    return GetCount() - 1;
}

void CInstrumentTemplates::Truncate(int count)
{
    m_templates.resize(std::clamp(count, 0, GetCount()));
}

void CInstrumentTemplates::SetInstrumentNameSet(NameSet set)
{
    m_instrumentNames = set >= NameSet::GeneralMidi && set <= NameSet::Custom ? set : NameSet::GeneralMidi;
}

void CInstrumentTemplates::SetDrumNameSet(NameSet set)
{
    m_drumNames = set >= NameSet::NoDrums && set <= NameSet::CustomDrums ? set : NameSet::GeneralMidiDrums;
}

int CInstrumentTemplates::FindName(std::string_view name) const
{
    return FindIndex(m_templates, [&](const TInstrumentTemplate& entry) { return entry.name == name; });
}

int CInstrumentTemplates::FindProgramName(std::string_view name, int program) const
{
    return FindIndex(m_templates,
                     [&](const TInstrumentTemplate& entry) { return entry.name == name && entry.program == program; });
}

int CInstrumentTemplates::FindTemplate(const CInstrumentTemplates& other, int index) const
{
    return FindIndex(m_templates, [&](const TInstrumentTemplate& entry) { return entry == other.At(index); });
}

int CInstrumentTemplates::AddIfMissing(const CInstrumentTemplates& other, int index)
{
    const int found = FindTemplate(other, index);
    return found != kNotFound ? found : AddTemplate(other.At(index));
}

std::vector<int> CInstrumentTemplates::Merge(const CInstrumentTemplates& other)
{
    std::vector<int> newIndexes(other.GetCount());
    for (int i = 0; i < std::ssize(newIndexes); ++i)
        newIndexes[i] = AddIfMissing(other, i);
    return newIndexes;
}

} // namespace notavio
