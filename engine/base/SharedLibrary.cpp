/*
 * Opens a library by name on the first load, writes the addresses of the wanted functions into the
 * callers' pointers, and keeps the outcome in state_ until setFile asks for a new try.
 */
#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "engine/base/Log.h"

// Only the pointer to what is kept, so its text must outlive this object.
SharedLibrary::SharedLibrary(const char* what, std::string file, std::vector<LibraryFunction> functions)
    : what_(what), file_(std::move(file)), functions_(std::move(functions)) {}

bool SharedLibrary::load() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Untried) return state_ == State::Loaded;
    // Set first, so each early return below is remembered as a failure.
    state_ = State::Missing;
    void* handle = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error_ = "cannot open " + file_ + (why ? std::string(": ") + why : std::string());
        logLine("%s: %s; going on without it", what_, error_.c_str());
        return false;
    }
    std::vector<void*> found;
    for (const LibraryFunction& function : functions_) {
        void* address = dlsym(handle, function.name);
        if (!address) {
            error_ = file_ + " has no " + function.name;
            logLine("%s: %s; going on without it", what_, error_.c_str());
            dlclose(handle);
            return false;
        }
        found.push_back(address);
    }
    // Slots are written only once every name was found; a failed load leaves them all as they
    // were.
    for (std::size_t i = 0; i < functions_.size(); ++i) *functions_[i].slot = found[i];
    error_.clear();
    state_ = State::Loaded;
    return true;
}

void SharedLibrary::setFile(std::string file) {
    std::lock_guard<std::mutex> lock(mutex_);
    file_ = std::move(file);
    state_ = State::Untried;
}
