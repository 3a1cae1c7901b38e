// The library's JNI entry points: loading installs the Java host as the game's host bridge, and
// the bridge class's native back-key method reaches the game's exit request.
#include <jni.h>

#include <memory>

#include "HostBridge.h"
#include "JniHostBridge.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Looked up here, on a Java thread, where the application's class loader is in reach.
    jclass local = env->FindClass(JniHostBridge::kClassName);
    if (!local) {
        env->ExceptionClear();
        logLine("host bridge: class %s not found; the desktop answers stay", JniHostBridge::kClassName);
        return JNI_VERSION_1_6;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    HostBridge::install(std::make_unique<JniHostBridge>(vm, global));
    return JNI_VERSION_1_6;
}

// The back key may be pressed on any Java thread; the game hears it on its own, at its next
// frame when the key came from elsewhere (the exit dialog is built on the scene graph).
extern "C" JNIEXPORT void JNICALL Java_com_game_orbflick_jni_HostBridge_nativeExitApp(JNIEnv*, jclass) {
    Director::instance().runOnGameThread([] { HostBridge::requestExit(); });
}
