// Reading whole files, replacing them safely, and the folders that the program uses. Errors name the file.

#pragma once

#include "base/bytes.h"
#include "base/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace notavio {

CResult<TBytes> ReadFile(const std::filesystem::path& path);

// Whatever happens on the way, the file afterwards holds either all of its old content or all of the new.
CStatus WriteFileSafely(const std::filesystem::path& path, TByteSpan bytes);

// The same for libraries that insist on opening a file themselves: they write to TempPath(), which lies beside the
// target, and Commit() flushes it and renames it over the target. Without a commit the target is left alone.
class CSafeFile {
public:
    static CResult<CSafeFile> Create(const std::filesystem::path& target);
    CSafeFile(CSafeFile&& other) noexcept;
    CSafeFile& operator=(CSafeFile&&) = delete;
    ~CSafeFile();

    const std::filesystem::path& TempPath() const { return m_tempPath; }
    CStatus Commit();

private:
    CSafeFile(std::filesystem::path target, std::filesystem::path tempPath);

    std::filesystem::path m_target;
    std::filesystem::path m_tempPath;
};

// "Cannot read <path>: <reason>" and "Cannot write <path>: <reason>".
TError ReadError(const std::filesystem::path& path, std::string_view reason);
TError WriteError(const std::filesystem::path& path, std::string_view reason);

// The extension with its dot, in lower case.
std::string ExtensionOf(const std::filesystem::path& path);

// A path found in a file, which may use either separator and an old encoding.
std::filesystem::path PathFromStored(std::string_view stored);

// A file in the user's work folder, where the libraries that the user can change are kept. Nothing is created.
std::filesystem::path GetUserFilePath(const std::filesystem::path& name = {});

// A file that comes with the program, in the build folder's share/notavio or in the installed one.
std::filesystem::path GetProgramFilePath(const std::filesystem::path& name);

} // namespace notavio
