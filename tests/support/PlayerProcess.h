#pragma once
// The real desktop player as a child process: headless, without sound, its output in a file,
// a sanitizer report turned into a known exit status, and killed when it hangs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TextFiles.h"

namespace player {

namespace fs = std::filesystem;

const std::string kPath = std::string(ORBFLICK_BINARY_DIR) + "/orbflick";
constexpr int kSanitizerExit = 86;  // what a sanitizer report makes the player exit with

inline bool built() { return fs::exists(kPath); }

struct Run {
    bool exited = false;
    int status = -1;  // exit status, or the signal
    bool hung = false;
    std::string output;
};

// Runs the player with `args` in the working directory `cwd`, its output going to `log`;
// killed after `seconds`.
inline Run run(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& log, int seconds = 90) {
    pid_t child = ::fork();
    if (child == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        if (::chdir(cwd.c_str()) != 0) _exit(126);
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            std::string options = std::string(getenv(name) ? getenv(name) : "") +
                                  ":exitcode=" + std::to_string(kSanitizerExit);
            ::setenv(name, options.c_str(), 1);
        }
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv{const_cast<char*>(kPath.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(kPath.c_str(), argv.data());
        _exit(127);
    }
    Run result;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    result.output = testfiles::readFile(log.string());
    return result;
}

}  // namespace player
