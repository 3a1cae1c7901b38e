#pragma once
// What the game asks of the application that hosts it: device and distribution facts, and the
// back key. On the phone the Java host answers through JNI (host/jni); on the desktop
// DesktopHostBridge answers from the environment or the settings file. Main thread only.
#include <functional>
#include <memory>

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Each answer is a text owned by the bridge for the rest of the run; never null: when the
    // host cannot answer, the text is empty (and the bridge logs why).
    virtual const char* getDeviceId() = 0;     // a stable device identifier
    virtual const char* getPackageName() = 0;  // the application package name
    virtual const char* getVersionCode() = 0;  // the application version code as text
    virtual const char* getImei() = 0;         // may be empty
    virtual const char* getImsi() = 0;         // may be empty
    virtual const char* getDeviceName() = 0;
    virtual const char* getDeviceModel() = 0;
    virtual const char* getChannel() = 0;      // distribution channel, decimal digits

    // The installed bridge; a DesktopHostBridge is installed on first use when the host
    // installed none.
    static HostBridge& shared();
    // Replaces the bridge (the JNI glue installs its own when the library is loaded).
    static void install(std::unique_ptr<HostBridge> bridge);

    // The back key: the host calls requestExit, which runs the handler the game set (it opens
    // the exit dialog). False when no handler is set.
    using ExitHandler = std::function<void()>;
    static void setExitHandler(ExitHandler handler);
    static bool requestExit();
};
