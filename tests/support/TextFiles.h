#pragma once
// Whole-file text helpers and fresh directories shared by the test programs.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testfiles {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A new empty directory under the system's temporary directory ("" when none could be made).
inline std::filesystem::path makeTempDir(const std::string& what) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("orbflick-" + what + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

}  // namespace testfiles
