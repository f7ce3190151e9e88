#include "model/libraries/library_files.h"

#include "base/files.h"

namespace notavio {

CStatus WriteLibraryFile(const std::filesystem::path& path, TByteSpan bytes)
{
    std::error_code reportedByTheWrite;
    std::filesystem::create_directories(path.parent_path(), reportedByTheWrite);
    return WriteFileSafely(path, bytes);
}

} // namespace notavio
