#include "images/tiff_handle.h"

#include <cstdio>

namespace notavio {

namespace {

constexpr int kHandled = 1;
constexpr tmsize_t kLargestAllocation = tmsize_t{512} << 20;

int KeepError(TIFF*, void* lastError, const char*, const char* format, va_list arguments)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string& kept = *static_cast<std::string*>(lastError);
    kept = text;
    if (!kept.ends_with('.'))
        kept += '.';
    return kHandled;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return kHandled;
}

} // namespace

CTiffHandle::CTiffHandle(const std::filesystem::path& path, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, KeepError, &m_lastError);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kLargestAllocation);
    m_tiff = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
}

CTiffHandle::~CTiffHandle()
{
    if (m_tiff)
        TIFFClose(m_tiff);
}

} // namespace notavio
