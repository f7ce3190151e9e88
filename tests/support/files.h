// Where tests find their fixtures and put their own files.

#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace notavio {

// A file under tests/data. CTest names that folder; a test program run by hand is run from the project's root.
inline std::filesystem::path TestData(const std::filesystem::path& name)
{
    const char* folder = std::getenv("NOTAVIO_TEST_DATA");
    return std::filesystem::absolute(folder ? folder : "tests/data") / name;
}

// A new, empty folder that is removed again with everything in it.
class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = std::filesystem::temp_directory_path() / "notavio-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot create " + pattern);
        m_path = pattern;
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace notavio
