#include "base/files.h"
#include "base/prompts.h"
#include "model/score/auto_save.h"
#include "tests/support/files.h"
#include "tests/support/test_score.h"

#include <gtest/gtest.h>

#include <csignal>

namespace notavio {
namespace {

namespace fs = std::filesystem;

class CAnswer : public CSilentPrompts {
public:
    explicit CAnswer(bool yes) : m_yes(yes) {}
    bool Ask(const TQuestion&) override
    {
        ++asked;
        return m_yes;
    }

    int asked = 0;

private:
    bool m_yes;
};

class AutoSaveTest : public testing::Test {
protected:
    AutoSaveTest()
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_oldDataHome = old;
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        AppSettings().Set(setting::kAutoSaveEdits, 3);
    }
    ~AutoSaveTest() override
    {
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        AppSettings().Reset(setting::kAutoSaveEdits);
        AppSettings().Reset(setting::kAutoSaveMode);
    }

    static void Edit(CTestScore& test, int times)
    {
        while (times-- > 0)
            test.Bar(0).ChangeWidth(test.GetTransaction(), test.Bar(0).GetWidth() + 1);
    }

    // Another program that edits a score three times and is killed.
    static void CrashWhileEditing()
    {
        EXPECT_EXIT(
            {
                CTestScore test({"treble c4 d4"});
                test.EnableAutoSave();
                Edit(test, 3);
                std::raise(SIGKILL);
            },
            testing::KilledBySignal(SIGKILL), "");
    }

    static std::vector<fs::path> Offered(CAnswer& answer)
    {
        std::vector<fs::path> paths;
        CAutoSave::RecoverAutoSavedFiles(answer, [&paths](const fs::path& path) { paths.push_back(path); });
        return paths;
    }

    const CTempFolder folder;

private:
    std::string m_oldDataHome;
};

TEST_F(AutoSaveTest, WritesTheStateAfterEveryThirdStep)
{
    CTestScore test;
    const fs::path copy = test.EnableAutoSave().GetFilePath();
    Edit(test, 2);
    EXPECT_FALSE(fs::exists(copy));
    ASSERT_TRUE(test.Undo());
    EXPECT_EQ(*ReadFile(copy), test.Saved());
    EXPECT_EQ(fs::status(copy.parent_path()).permissions(), fs::perms::owner_all);

    CAnswer no(false);
    EXPECT_TRUE(Offered(no).empty());
    EXPECT_EQ(no.asked, 0) << "an open document's copy is no trace of a crash";

    ASSERT_TRUE(test.SaveENF(folder / "saved.enf"));
    AppSettings().Set(setting::kAutoSaveMode, setting::AutoSave::Never);
    Edit(test, 6);
    EXPECT_TRUE(fs::is_empty(copy.parent_path()));
}

TEST_F(AutoSaveTest, AKilledProgramsWorkIsOfferedUntilItIsSafe)
{
    CrashWhileEditing();
    CrashWhileEditing();
    CAnswer yes(true);
    const std::vector<fs::path> copies = Offered(yes);
    ASSERT_EQ(copies.size(), 2u) << "the second must not overwrite the first";
    EXPECT_EQ(yes.asked, 1);

    CTestScore recovered;
    ASSERT_TRUE(RecoverDocument(recovered, copies[0]));
    EXPECT_TRUE(recovered.IsModified());
    EXPECT_EQ(recovered.Bar(0).GetWidth(), CSystem::kDefaultWidth + 3);
    EXPECT_TRUE(fs::exists(copies[0]));
    ASSERT_TRUE(recovered.SaveENF(folder / "saved.enf"));
    EXPECT_EQ(Offered(yes), std::vector{copies[1]});

    CAnswer no(false);
    EXPECT_TRUE(Offered(no).empty());
    EXPECT_TRUE(fs::is_empty(CAutoSave::GetFolder()));
}

} // namespace
} // namespace notavio
