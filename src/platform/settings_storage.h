// Keeps the application's settings in the user's configuration: section "Settings", each under its id in hexadecimal.

#pragma once

#include "base/settings/properties.h"

#include <QSettings>

namespace notavio {

class CSettingsStorage : public ISettingsStorage {
public:
    std::optional<std::string> Read(int id) const override;
    void Write(int id, const std::string& value) override;

private:
    static QSettings Open();

    // Only for reading. Each write opens its own, so that any thread may write and the file is written at once.
    const QSettings m_atStart = Open();
};

} // namespace notavio
