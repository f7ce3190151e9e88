#include "base/files.h"

#include "base/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace notavio {

namespace fs = std::filesystem;

namespace {

// No score or page comes near this; it keeps a wrongly chosen file from exhausting the memory.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

std::string LastSystemError()
{
    return std::generic_category().message(errno) + ".";
}

bool FlushToDisk(const fs::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

fs::path UniqueNameBeside(const fs::path& target)
{
    static std::atomic<unsigned> counter;
    return target.parent_path() / Format(".notavio-%d-%u.tmp", ::getpid(), counter++);
}

} // namespace

CResult<TBytes> ReadFile(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return ReadError(path, error.message() + ".");
    if (size > kMaxFileSize)
        return ReadError(path, "The file is too large.");

    const TFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return ReadError(path, LastSystemError());
    TBytes bytes(size);
    if (size > 0 && std::fread(bytes.data(), 1, size, file.get()) != size)
        return ReadError(path, "The file could not be read to its end.");
    return bytes;
}

CStatus WriteFileSafely(const fs::path& path, TByteSpan bytes)
{
    CResult<CSafeFile> safeFile = CSafeFile::Create(path);
    if (!safeFile)
        return safeFile.Error();

    TFile file(std::fopen(safeFile->TempPath().c_str(), "wb"));
    const bool written = file && (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1);
    if (!written || std::fclose(file.release()) != 0)
        return WriteError(path, LastSystemError());
    return safeFile->Commit();
}

CSafeFile::CSafeFile(fs::path target, fs::path tempPath) : m_target(std::move(target)), m_tempPath(std::move(tempPath))
{
}

CSafeFile::CSafeFile(CSafeFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_tempPath(std::exchange(other.m_tempPath, {}))
{
}

CSafeFile::~CSafeFile()
{
    std::error_code ignored;
    if (!m_tempPath.empty())
        fs::remove(m_tempPath, ignored);
}

CResult<CSafeFile> CSafeFile::Create(const fs::path& target)
{
    // Saving through a symbolic link replaces the file behind it, not the link.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (error)
        return WriteError(target, error.message() + ".");

    const fs::file_status old = fs::status(resolved, error);
    if (fs::exists(old) && !fs::is_regular_file(old))
        return WriteError(target, "It is not an ordinary file.");
    if (fs::exists(old) && ::access(resolved.c_str(), W_OK) != 0)
        return WriteError(target, LastSystemError());

    const fs::path tempPath = UniqueNameBeside(resolved);
    if (!TFile(std::fopen(tempPath.c_str(), "wbx")))
        return WriteError(target, LastSystemError());
    if (fs::exists(old))
        fs::permissions(tempPath, old.permissions(), error); // Some file systems have none to copy.
    return CSafeFile(resolved, tempPath);
}

CStatus CSafeFile::Commit()
{
    if (!FlushToDisk(m_tempPath) || std::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return WriteError(m_target, LastSystemError());
    m_tempPath.clear();
    FlushToDisk(m_target.parent_path());
    return {};
}

TError ReadError(const fs::path& path, std::string_view reason)
{
    return {"Cannot read " + path.string() + ": " + std::string(reason)};
}

TError WriteError(const fs::path& path, std::string_view reason)
{
    return {"Cannot write " + path.string() + ": " + std::string(reason)};
}

std::string ExtensionOf(const fs::path& path)
{
    return ToLowerAscii(path.extension().string());
}

fs::path PathFromStored(std::string_view stored)
{
    std::string path = DecodeStoredText(stored);
    std::ranges::replace(path, '\\', '/');
    return path;
}

fs::path GetUserFilePath(const fs::path& name)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path data = dataHome && *dataHome ? fs::path(dataHome) : fs::path(home ? home : ".") / ".local/share";
    return name.empty() ? data / "notavio" : data / "notavio" / name;
}

fs::path GetProgramFilePath(const fs::path& name)
{
    // The program lies in the build folder itself; tools, tests and the installed program lie one folder down.
    std::error_code ignored;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    const fs::path beside = programFolder / "share/notavio";
    return (fs::is_directory(beside, ignored) ? beside : programFolder.parent_path() / "share/notavio") / name;
}

} // namespace notavio
