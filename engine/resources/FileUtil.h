#pragma once
// Finds and reads resource files and owns the writable directory.
//
// Resource names in the data ("res/bg/title.png", "data/gameConfig.txt") are relative to the
// search paths, tried in order: by default the source tree, then the installed share directory;
// `--resources DIR` puts DIR in front. The writable directory holds the save file, test
// overrides and the analytics log; it defaults to the user's data directory (SDL_GetPrefPath)
// and is set by tests and by `--save-dir DIR`. Every directory given here is made absolute
// against the working directory when it is given, so a later change of the working directory
// cannot move the save or the pictures, and every path this class hands out is absolute.
#include <string>
#include <vector>

class FileUtil {
public:
    static FileUtil& instance();

    // Makes `dir` the only search path.
    void setResourceRoot(const std::string& dir);
    // Tries `dir` before every path already known.
    void addSearchPathFront(const std::string& dir);
    // Tries `dir` after every path already known.
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The first existing file for `name` along the search paths ("" when none). Absolute names
    // and names found in the writable directory are taken as they are.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    // Reads the whole file in binary mode; false (and a log line) when it is missing or unreadable.
    bool readFile(const std::string& name, std::string& out) const;
    // The whole file, or "" when it cannot be read.
    std::string readText(const std::string& name) const;

    // Sets (and creates) the writable directory. A trailing '/' is added when missing.
    bool setWritableDir(const std::string& dir);
    // The writable directory with a trailing '/'; picks the user's data directory on first use
    // when nothing was set.
    const std::string& writableDir();
    // `file` inside the writable directory.
    std::string writablePath(const std::string& file) { return writableDir() + file; }

    // Writes `data` to `path` (binary, replacing the file); false and a log line on failure.
    static bool writeFile(const std::string& path, const std::string& data);
    // The directory part of a path ("res/bg/" for "res/bg/a.png"; "" when there is none).
    static std::string directoryOf(const std::string& path);
    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // `path` made absolute against the working directory ("a/b" becomes "/cwd/a/b", leading
    // "./" dropped); absolute and empty paths come back as they are, and so does every path when
    // the working directory cannot be known.
    static std::string absolutePath(const std::string& path);
    // Creates `dir` and its parents; true when it exists afterwards.
    static bool makeDirectories(const std::string& dir);

private:
    FileUtil();
    std::vector<std::string> searchPaths_;
    std::string writableDir_;
};
