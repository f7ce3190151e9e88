// An open libtiff file that keeps the library's complaints instead of printing them.

#pragma once

#include <filesystem>
#include <string>

#include <tiffio.h>

namespace notavio {

class CTiffHandle {
public:
    CTiffHandle(const std::filesystem::path& path, const char* mode);
    CTiffHandle(const CTiffHandle&) = delete;
    CTiffHandle& operator=(const CTiffHandle&) = delete;
    ~CTiffHandle();

    // Null when the file could not be opened.
    TIFF* Get() const { return m_tiff; }
    const std::string& LastError() const { return m_lastError; }

    // A tag of the current page. T must be the type in which libtiff hands that tag out.
    template <class T>
    T Tag(std::uint32_t tag, T absent = {}) const
    {
        TIFFGetField(m_tiff, tag, &absent);
        return absent;
    }

private:
    std::string m_lastError = "The file is damaged.";
    TIFF* m_tiff = nullptr;
};

} // namespace notavio
