#include "platform/settings_storage.h"

namespace notavio {
namespace {

QString MakeKey(int id)
{
    return "Settings/" + QString::number(id, 16).toUpper();
}

} // namespace

QSettings CSettingsStorage::Open()
{
    return QSettings("Notavio", "Notavio");
}

std::optional<std::string> CSettingsStorage::Read(int id) const
{
    const QVariant value = m_atStart.value(MakeKey(id));
    return value.isValid() ? std::optional(value.toString().toStdString()) : std::nullopt;
}

void CSettingsStorage::Write(int id, const std::string& value)
{
    Open().setValue(MakeKey(id), QString::fromStdString(value));
}

} // namespace notavio
