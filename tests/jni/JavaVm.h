#pragma once
// The one JVM a test process may hold, made on first use with the Java host's classes, and the
// library loaded into it through the host class.
#include <jni.h>

#include <string>

namespace javatest {

inline JNIEnv* javaEnv() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + ORBFLICK_JAVA_CLASSES;
        std::string noSignals = "-Xrs";  // leave the test runner's signal handling alone
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = noSignals.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        return created;
    }();
    return env;
}

}  // namespace javatest
