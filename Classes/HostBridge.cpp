/*
 * Keeps the installed bridge and the exit handler in function-local statics, made on first use and
 * not destroyed at exit, so both remain usable during static destruction.
 */
#include "HostBridge.h"

#include "DesktopHostBridge.h"
#include "engine/base/Log.h"

namespace {
std::unique_ptr<HostBridge>& installedBridge() {
    static auto* bridge = new std::unique_ptr<HostBridge>();
    return *bridge;
}

HostBridge::ExitHandler& exitHandler() {
    static auto* handler = new HostBridge::ExitHandler();
    return *handler;
}
}  // namespace

HostBridge& HostBridge::shared() {
    auto& bridge = installedBridge();
    if (!bridge) bridge = std::make_unique<DesktopHostBridge>();
    return *bridge;
}

// Destroys the bridge it replaces, so a reference taken earlier from shared() is no longer valid.
// After a null one, shared() makes a desktop bridge again.
void HostBridge::install(std::unique_ptr<HostBridge> bridge) { installedBridge() = std::move(bridge); }

void HostBridge::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

bool HostBridge::requestExit() {
    // A copy, so that a handler may replace itself while it runs.
    ExitHandler handler = exitHandler();
    if (!handler) {
        logLine("exit request ignored: nothing handles it yet");
        return false;
    }
    handler();
    return true;
}
