/*
 * Resolves resource names to existing regular files, reads and writes whole files, and keeps the
 * directories both depend on. A lookup in fullPath walks searchPaths_ from front to back and then
 * tries writableDir_; readFile goes through that lookup and readText through readFile. Non-empty
 * directories are stored with a trailing '/', so a candidate path is just directory plus name.
 */
#include "engine/resources/FileUtil.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace {
// Makes a directory ready for joining: with /home/u as working directory, "res" becomes
// "/home/u/res/", while "/" stays "/". An empty string stays empty.
std::string withSlash(std::string dir) {
    dir = FileUtil::absolutePath(dir);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// stat follows symbolic links, so a link to a file counts; directories and paths that cannot be
// examined do not.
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

// The directory added last is tried first.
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
    // Comes last, so a file here cannot hide a resource of the same name. The member is read
    // directly, so a lookup does not pick a default directory; until one is set or writableDir()
    // has run, this step is skipped.
    if (!writableDir_.empty() && isRegularFile(writableDir_ + name)) return writableDir_ + name;
    return {};
}

// `out` is empty after every failure, which readText relies on.
bool FileUtil::readFile(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) {
        logLine("file not found: %s", name.c_str());
        return false;
    }
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        logLine("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Read straight into the string, sized from the file (one read for a file that does not
    // change meanwhile; one that grows is read to its end all the same).
    struct stat st;
    std::size_t size = ::fstat(file, &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
    // The spare byte leaves room for the read that reports the end: a 100-byte file fills 100 of
    // 101 bytes, and the next read returns 0 without the buffer being doubled first.
    out.resize(size + 1);
    std::size_t got = 0;
    bool ok = true;
    for (;;) {
        // A full buffer has to grow first: a read of zero bytes returns 0 and would pass for the
        // end of the file.
        if (got == out.size()) out.resize(out.size() * 2);
        const ssize_t read = ::read(file, out.data() + got, out.size() - got);
        // Interrupted by a signal before any byte arrived, so the same read is tried again.
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) {
            ok = read == 0;
            break;
        }
        got += std::size_t(read);
    }
    ::close(file);
    out.resize(got);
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
    // Reached only once the directory exists; a failed call leaves the previous one in place.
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
            // Being non-empty, this value also keeps later calls from asking SDL again.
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
    // Buffered bytes may reach the disk only here, so closing can fail after a complete fwrite.
    // fclose stands first so that it runs even when `ok` is already false.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) logLine("cannot write %s", path.c_str());
    return ok;
}

std::string FileUtil::absolutePath(const std::string& path) {
    if (path.empty() || isAbsolute(path)) return path;
    std::string cwd;
    // ERANGE means the buffer was too small, so it doubles from 512 up to 65536 bytes; if none
    // suffices, `cwd` is left empty and the path comes back unchanged.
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
        // Slashes after the "./" go too, so ".//a" joins as "/cwd/a". A ".." is kept as written.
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
        // The result is ignored because parents that already exist make mkdir fail; the stat at
        // the end decides. For "/a/b" the calls are "/a", then "/a/b".
        if (!partial.empty()) ::mkdir(partial.c_str(), 0755);
        start = slash + 1;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
