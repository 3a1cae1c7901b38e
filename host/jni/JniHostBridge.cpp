/*
 * Answers the game's questions about its host by calling static Java methods, each on first
 * request and from a cache afterwards. A call that fails gives an empty text, which is cached like
 * any other answer.
 */
#include "JniHostBridge.h"

#include "engine/base/Log.h"

JniHostBridge::JniHostBridge(JavaVM* vm, jclass bridgeClass) : m_vm(vm), m_class(bridgeClass) {}

const char* JniHostBridge::answer(Slot slot, const char* method) {
    // A separate flag, because an empty text is a valid answer too; a failed call is therefore not
    // tried again.
    if (!m_asked[slot]) {
        m_answers[slot] = ask(method);
        m_asked[slot] = true;
    }
    return m_answers[slot].c_str();
}

JNIEnv* JniHostBridge::env() {
    // A JNIEnv belongs to one thread, so it is fetched for each call and not stored.
    JNIEnv* env = nullptr;
    jint state = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        // The engine's main thread may have been started natively; it stays attached.
        if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (state != JNI_OK) {
        return nullptr;
    }
    return env;
}

std::string JniHostBridge::ask(const char* method) {
    JNIEnv* jni = env();
    if (!jni) {
        logLine("host bridge: no Java environment for %s", method);
        return {};
    }
    jmethodID id = jni->GetStaticMethodID(m_class, method, "()Ljava/lang/String;");
    if (!id) {
        // The failed lookup leaves a Java exception pending, which must be cleared before further
        // JNI calls.
        jni->ExceptionClear();
        logLine("host bridge: the host has no method %s", method);
        return {};
    }
    auto text = static_cast<jstring>(jni->CallStaticObjectMethod(m_class, id));
    if (jni->ExceptionCheck()) {
        jni->ExceptionClear();
        logLine("host bridge: %s threw", method);
        return {};
    }
    if (!text) return {};
    std::string result;
    if (const char* chars = jni->GetStringUTFChars(text, nullptr)) {
        result = chars;
        jni->ReleaseStringUTFChars(text, chars);
    }
    // On a natively attached thread no return to Java would free this reference.
    jni->DeleteLocalRef(text);
    return result;
}
