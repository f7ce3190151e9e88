#include "base/settings/properties.h"

#include "base/settings/setting_table.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>

namespace notavio {
namespace {

std::optional<int> ParseNumber(const std::string& text)
{
    int number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    if (result.ec != std::errc{} || result.ptr != end)
        return std::nullopt;
    return number;
}

} // namespace

// The values stand in the order of the table. Numbers are read while drawing, so they take no lock.
struct CProperties::TState {
    SettingOwner owner = SettingOwner::Document;
    std::vector<std::atomic<int>> numbers = std::vector<std::atomic<int>>(GetSettingTable().size());
    std::vector<std::string> texts = std::vector<std::string>(GetSettingTable().size());
    std::unique_ptr<ISettingsStorage> storage;
    std::vector<IPropertiesObserver*> observers;
    std::mutex mutex;
};

CProperties::CProperties() : CProperties(SettingOwner::Document) {}

CProperties::CProperties(SettingOwner owner) : m_state(std::make_unique<TState>())
{
    m_state->owner = owner;
    AttachStorage(nullptr);
}

CProperties::~CProperties() = default;

CProperties* CProperties::FindOwner(int id) const
{
    const SettingOwner owner = GetSettingInfo(id).place.owner;
    if (owner == m_state->owner)
        return const_cast<CProperties*>(this);
    return owner == SettingOwner::Application ? &AppProperties() : nullptr;
}

int CProperties::GetNumber(int id) const
{
    const CProperties* owner = FindOwner(id);
    return owner ? owner->m_state->numbers[FindSettingIndex(id)].load() : GetDefaultNumber(id);
}

std::string CProperties::GetText(int id) const
{
    const CProperties* owner = FindOwner(id);
    if (!owner)
        return std::string(GetSettingInfo(id).defaultText);
    const std::lock_guard lock(owner->m_state->mutex);
    return owner->m_state->texts[FindSettingIndex(id)];
}

void CProperties::SetNumber(int id, int value)
{
    const TSettingInfo& info = GetSettingInfo(id);
    value = std::clamp(value, info.minimum, info.maximum);
    CProperties* owner = FindOwner(id);
    if (owner && owner->m_state->numbers[FindSettingIndex(id)].exchange(value) != value)
        owner->Publish(id, std::to_string(value));
}

void CProperties::SetText(int id, const std::string& value)
{
    CProperties* owner = FindOwner(id);
    if (!owner || GetText(id) == value)
        return;
    {
        const std::lock_guard lock(owner->m_state->mutex);
        owner->m_state->texts[FindSettingIndex(id)] = value;
    }
    owner->Publish(id, value);
}

void CProperties::ResetValue(int id)
{
    const TSettingInfo& info = GetSettingInfo(id);
    if (info.IsText())
        SetText(id, std::string(info.defaultText));
    else
        SetNumber(id, info.defaultNumber);
}

void CProperties::Publish(int id, const std::string& storedValue)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->storage)
        m_state->storage->Write(id, storedValue);
    const auto observers = m_state->observers;
    lock.unlock();
    for (IPropertiesObserver* observer : observers)
        observer->OnPropertyChanged(id);
}

std::vector<TPropertyValue> CProperties::GetValues() const
{
    std::vector<TPropertyValue> values;
    for (const TSettingInfo& info : GetSettingTable())
        if (info.place.owner == m_state->owner)
            values.push_back({info.id, info.IsText(), GetNumber(info.id), GetText(info.id)});
    return values;
}

void CProperties::Restore(const TPropertyValue& value)
{
    if (FindSettingIndex(value.id) < 0)
        return;
    const TSettingInfo& info = GetSettingInfo(value.id);
    if (info.place.owner != m_state->owner || info.IsText() != value.isText)
        return;
    if (value.isText)
        SetText(value.id, value.text);
    else if (info.Accepts(value.number))
        SetNumber(value.id, value.number);
}

void CProperties::CopyFrom(const CProperties& other)
{
    for (const TPropertyValue& value : other.GetValues())
        Restore(value);
}

void CProperties::AttachStorage(std::unique_ptr<ISettingsStorage> storage)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->storage = std::move(storage);
    for (const TSettingInfo& info : GetSettingTable()) {
        const int index = FindSettingIndex(info.id);
        const auto stored = m_state->storage ? m_state->storage->Read(info.id) : std::nullopt;
        if (info.IsText()) {
            m_state->texts[index] = stored.value_or(std::string(info.defaultText));
            continue;
        }
        const auto number = stored ? ParseNumber(*stored) : std::nullopt;
        m_state->numbers[index] = number && info.Accepts(*number) ? *number : info.defaultNumber;
    }
}

void CProperties::AddObserver(IPropertiesObserver& observer)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->observers.push_back(&observer);
}

void CProperties::RemoveObserver(IPropertiesObserver& observer)
{
    const std::lock_guard lock(m_state->mutex);
    std::erase(m_state->observers, &observer);
}

CProperties& AppProperties()
{
    static CProperties properties(SettingOwner::Application);
    return properties;
}

IPropertiesOwner& AppSettings()
{
    return AppProperties();
}

} // namespace notavio
