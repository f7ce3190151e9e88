// The values of one owner's settings: the application's, which a storage keeps between runs, or a document's, which
// go into its file.

#pragma once

#include "base/settings/settings.h"

#include <memory>
#include <optional>
#include <vector>

namespace notavio {

enum class SettingOwner;

// Keeps the application's settings between runs, as texts by id.
class ISettingsStorage {
public:
    virtual ~ISettingsStorage() = default;
    virtual std::optional<std::string> Read(int id) const = 0;
    virtual void Write(int id, const std::string& value) = 0;
};

class IPropertiesObserver {
public:
    virtual ~IPropertiesObserver() = default;

    // Called on the thread that changed the value.
    virtual void OnPropertyChanged(int id) = 0;
};

// One value as a file holds it.
struct TPropertyValue {
    int id = 0;
    bool isText = false;
    int number = 0;
    std::string text{};

    bool operator==(const TPropertyValue&) const = default;
};

class CProperties final : public IPropertiesOwner {
public:
    // The properties of a document, at their defaults.
    CProperties();
    explicit CProperties(SettingOwner owner);
    ~CProperties() override;

    int GetNumber(int id) const override;
    std::string GetText(int id) const override;
    void SetNumber(int id, int value) override;
    void SetText(int id, const std::string& value) override;
    void ResetValue(int id) override;

    // Every value of this owner, in the order of the table.
    std::vector<TPropertyValue> GetValues() const;

    // Takes over a value from a file. An unknown or foreign id, the wrong type and a number out of range are ignored.
    void Restore(const TPropertyValue& value);

    void CopyFrom(const CProperties& other);

    // Goes back to the defaults, takes over every sound value of the storage and writes each later change to it.
    // Null leaves the defaults.
    void AttachStorage(std::unique_ptr<ISettingsStorage> storage);

    void AddObserver(IPropertiesObserver& observer);
    void RemoveObserver(IPropertiesObserver& observer);

private:
    struct TState;

    CProperties* FindOwner(int id) const;
    void Publish(int id, const std::string& storedValue);

    std::unique_ptr<TState> m_state;
};

// The object behind AppSettings().
CProperties& AppProperties();

} // namespace notavio
