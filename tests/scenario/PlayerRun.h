#pragma once
// Runs the built player (or the Java launcher) as a separate process, the way a player or a
// script starts it, and collects its exit status and output.
#include <gtest/gtest.h>

#include "tests/support/TextFiles.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace playertest {

using testfiles::readFile;
using testfiles::writeFile;

// A new empty directory, with no trailing '/'.
inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-player-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

inline std::string quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

struct Outcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out, err;
};

// Runs `program args...` in `dir` (its output files go there too).
inline Outcome runIn(const std::string& dir, const std::string& program, const std::vector<std::string>& args) {
    std::string command = "cd " + quote(dir) + " && " + quote(program);
    for (const std::string& a : args) command += " " + quote(a);
    command += " >" + quote(dir + "/stdout.txt") + " 2>" + quote(dir + "/stderr.txt");
    Outcome run;
    int raw = std::system(command.c_str());
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = readFile(dir + "/stdout.txt");
    run.err = readFile(dir + "/stderr.txt");
    return run;
}

inline std::string playerPath() { return std::string(ORBFLICK_BINARY_DIR) + "/orbflick"; }

// The player with the source tree's data and res, in a fresh directory that is also its save
// directory unless the arguments name another.
struct Player {
    std::string dir = makeTempDir();

    Outcome run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--resources", ORBFLICK_SOURCE_DIR});
        return runIn(dir, playerPath(), args);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    ~Player() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

}  // namespace playertest
