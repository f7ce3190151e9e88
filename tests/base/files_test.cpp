#include "base/files.h"

#include "tests/support/files.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>

#include <sys/resource.h>

namespace notavio {
namespace {

namespace fs = std::filesystem;

class SafeWriting : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileSafely(m_path, AsBytes("old"))); }

    std::string Content() const { return std::string(AsText(*ReadFile(m_path))); }
    auto FileCount() const { return std::distance(fs::directory_iterator(m_folder.Path()), {}); }

    CTempFolder m_folder;
    fs::path m_path = m_folder / "song.enf";
};

TEST_F(SafeWriting, ReplacesTheFileBehindALinkAndKeepsItsPermissions)
{
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(m_path, ownerOnly);
    fs::create_symlink(m_path, m_folder / "link.enf");

    ASSERT_TRUE(WriteFileSafely(m_folder / "link.enf", AsBytes("new")));
    EXPECT_EQ(Content(), "new");
    EXPECT_EQ(fs::status(m_path).permissions(), ownerOnly);
}

TEST_F(SafeWriting, AFullDiskIsReportedAndLeavesTheOldFile)
{
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{100, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const CStatus status = WriteFileSafely(m_path, TBytes(1000));
    setrlimit(RLIMIT_FSIZE, &usual);

    ASSERT_FALSE(status);
    EXPECT_THAT(status.Error().message, testing::HasSubstr("song.enf"));
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(SafeWriting, AKillWhileWritingLeavesTheOldFile)
{
    const auto writeHalfAndDie = [this] {
        const CResult<CSafeFile> file = CSafeFile::Create(m_path);
        std::ofstream(file->TempPath()) << "ne";
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(writeHalfAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Content(), "old");
}

TEST(Files, AFailedReadNamesTheFile)
{
    const CTempFolder folder;
    for (const fs::path& path : {folder / "missing.enf", folder.Path()}) {
        const CResult<TBytes> bytes = ReadFile(path);
        ASSERT_FALSE(bytes);
        EXPECT_THAT(bytes.Error().message, testing::HasSubstr(path.string()));
    }
}

} // namespace
} // namespace notavio
