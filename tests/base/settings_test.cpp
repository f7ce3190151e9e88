#include "base/settings/properties.h"
#include "base/settings/setting_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace notavio {
namespace {

using StoredValues = std::map<int, std::string>;

class CMemoryStorage : public ISettingsStorage {
public:
    explicit CMemoryStorage(StoredValues& values) : m_values(values) {}

    std::optional<std::string> Read(int id) const override
    {
        return m_values.contains(id) ? std::optional(m_values[id]) : std::nullopt;
    }

    void Write(int id, const std::string& value) override { m_values[id] = value; }

private:
    StoredValues& m_values;
};

TEST(Settings, TableHasUniqueIdsSoundDefaultsAndLabels)
{
    std::set<int> ids;
    for (const TSettingInfo& info : GetSettingTable()) {
        EXPECT_TRUE(ids.insert(info.id).second) << info.name;
        EXPECT_TRUE(info.Accepts(info.defaultNumber)) << info.name;
        EXPECT_TRUE(info.place.IsHidden() || !info.label.empty()) << info.name;
    }
}

TEST(Settings, ChangesAreStoredAndDamagedValuesFallBack)
{
    StoredValues stored{{setting::kAutoSaveEdits.id, "0"},
                        {setting::kPageBackgroundColor.id, "12 pink"},
                        {setting::kDisplayUnits.id, "1"}};
    CProperties settings(SettingOwner::Application);
    settings.AttachStorage(std::make_unique<CMemoryStorage>(stored));
    EXPECT_EQ(settings.Get(setting::kAutoSaveEdits), GetDefault(setting::kAutoSaveEdits));
    EXPECT_EQ(settings.Get(setting::kPageBackgroundColor), 0xFFFFFFu);
    EXPECT_EQ(settings.Get(setting::kDisplayUnits), setting::DisplayUnits::Centimetres);

    settings.Set(setting::kTempoWordTempi[7], 9999);
    settings.Set(setting::kLastFolder, "/music");
    CProperties nextRun(SettingOwner::Application);
    nextRun.AttachStorage(std::make_unique<CMemoryStorage>(stored));
    EXPECT_EQ(nextRun.Get(setting::kTempoWordTempi[7]), 400);
    EXPECT_EQ(nextRun.Get(setting::kLastFolder), "/music");
}

TEST(Settings, DocumentValuesAreCopiedButFilesCannotReachTheApplication)
{
    CProperties original;
    original.Set(setting::kStartingNumber, 17);
    original.Set(setting::kTempoFont.face, "Sans");

    CProperties copy;
    copy.CopyFrom(original);
    copy.Restore({setting::kNotationProgram.id, true, 0, "/bin/false"});
    copy.Restore({setting::kTupletStyle.id, false, 9});
    copy.Restore({setting::kStartingNumber.id, true, 0, "3"});
    copy.Restore({-5, false, 1});
    EXPECT_EQ(copy.GetValues(), original.GetValues());
    EXPECT_EQ(copy.Get(setting::kNotationProgram), "");
    EXPECT_EQ(AppSettings().Get(setting::kStartingNumber), 1);
}

} // namespace
} // namespace notavio
