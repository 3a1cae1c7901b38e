#pragma once
// Libraries opened on first use instead of at process start. The sound and network libraries
// bring dozens of others with them (decoders, sound servers, TLS, directory services), which a
// run that plays no sound and sends nothing would map for nothing. A library, once found, stays
// open for the rest of the process.
#include <mutex>
#include <string>
#include <vector>

struct LibraryFunction {
    const char* name;
    void** slot;
};

// One function of a library and where its address goes; the pointer's type is the function's own.
template <typename Function>
LibraryFunction libraryFunction(const char* name, Function*& slot) {
    return {name, reinterpret_cast<void**>(&slot)};
}

class SharedLibrary {
public:
    // `what` names the library's purpose in log lines ("sound"); `file` is the name opened.
    SharedLibrary(const char* what, std::string file, std::vector<LibraryFunction> functions);

    // True when the library and every function in it were found. The first call opens it and
    // fills the slots; when something is missing it logs one line saying what, and later calls
    // answer false at once. Safe from any thread.
    bool load();
    // Opens `file` instead from the next load() on (tests name a missing one).
    void setFile(std::string file);
    const std::string& file() const { return file_; }
    // Why the last load() failed ("" after a success).
    const std::string& error() const { return error_; }

private:
    std::mutex mutex_;
    const char* what_;
    std::string file_;
    std::vector<LibraryFunction> functions_;
    enum class State { Untried, Loaded, Missing } state_ = State::Untried;
    std::string error_;
};
