#include "engine/resources/FileUtil.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace {
std::string withSlash(std::string dir) {
    dir = FileUtil::absolutePath(dir);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtil& FileUtil::instance() {
    static FileUtil util;
    return util;
}

FileUtil::FileUtil() {
    searchPaths_.push_back(withSlash(ORBFLICK_SOURCE_DIR));
    searchPaths_.push_back(withSlash(ORBFLICK_SHARE_DIR));
}

void FileUtil::setResourceRoot(const std::string& dir) {
    searchPaths_.clear();
    searchPaths_.push_back(withSlash(dir));
}

void FileUtil::addSearchPathFront(const std::string& dir) {
    searchPaths_.insert(searchPaths_.begin(), withSlash(dir));
}

void FileUtil::addSearchPath(const std::string& dir) { searchPaths_.push_back(withSlash(dir)); }

std::string FileUtil::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    if (!writableDir_.empty() && isRegularFile(writableDir_ + name)) return writableDir_ + name;
    return {};
}

bool FileUtil::readFile(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) {
        logLine("file not found: %s", name.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logLine("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) {
        logLine("cannot read %s", path.c_str());
        out.clear();
    }
    return ok;
}

std::string FileUtil::readText(const std::string& name) const {
    std::string text;
    readFile(name, text);
    return text;
}

bool FileUtil::setWritableDir(const std::string& given) {
    const std::string dir = absolutePath(given);
    if (dir.empty() || !makeDirectories(dir)) {
        logLine("cannot use writable directory: %s", dir.c_str());
        return false;
    }
    writableDir_ = withSlash(dir);
    return true;
}

const std::string& FileUtil::writableDir() {
    if (writableDir_.empty()) {
        char* pref = SDL_GetPrefPath("orbflick", "orbflick");
        if (pref) {
            writableDir_ = withSlash(pref);
            SDL_free(pref);
        } else {
            logLine("no user data directory (%s); using the working directory", SDL_GetError());
            writableDir_ = "./";
        }
    }
    return writableDir_;
}

bool FileUtil::writeFile(const std::string& path, const std::string& data) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logLine("cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) logLine("cannot write %s", path.c_str());
    return ok;
}

std::string FileUtil::absolutePath(const std::string& path) {
    if (path.empty() || isAbsolute(path)) return path;
    std::string cwd;
    for (size_t size = 512; size <= 65536; size *= 2) {
        cwd.resize(size);
        if (::getcwd(cwd.data(), size)) break;
        if (errno != ERANGE) return path;
        cwd.clear();
    }
    if (cwd.empty()) return path;
    cwd.resize(std::strlen(cwd.c_str()));
    std::string rest = path;
    while (rest.size() >= 2 && rest[0] == '.' && rest[1] == '/') {
        rest.erase(0, 2);
        while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    }
    if (rest == ".") rest.clear();
    if (cwd.back() != '/') cwd += '/';
    return cwd + rest;
}

std::string FileUtil::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FileUtil::makeDirectories(const std::string& dir) {
    std::string partial;
    size_t start = 0;
    while (start <= dir.size()) {
        size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        partial = dir.substr(0, slash);
        if (!partial.empty()) ::mkdir(partial.c_str(), 0755);
        start = slash + 1;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
