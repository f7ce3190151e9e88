#include "input_file.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace notavio {

const std::filesystem::path& WriteFuzzInput(const std::uint8_t* data, std::size_t size, std::string_view extension)
{
    static std::map<std::string, std::filesystem::path, std::less<>> paths;
    auto found = paths.find(extension);
    if (found == paths.end()) {
        const std::string name = "notavio-fuzz-" + std::to_string(::getpid()) + std::string(extension);
        found = paths.emplace(std::string(extension), std::filesystem::temp_directory_path() / name).first;
    }
    std::FILE* file = std::fopen(found->second.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(found->second.c_str());
        std::abort(); // a fuzzer that reads something else than it was given finds nothing
    }
    return found->second;
}

} // namespace notavio
