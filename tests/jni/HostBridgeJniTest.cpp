// A real JVM loads liborbflick.so through the Java host class; the library then asks the host
// for its eight facts and the host presses the back key.
#include <gtest/gtest.h>

#ifdef ORBFLICK_JNI_LIBRARY
#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <thread>

#include "HostBridge.h"
#include "JavaVm.h"

namespace {

using javatest::javaEnv;

class HostBridgeJni : public testing::Test {
protected:
    void SetUp() override {
        env = javaEnv();
        ASSERT_NE(env, nullptr) << "JNI_CreateJavaVM failed";
        bridgeClass = env->FindClass("com/game/orbflick/jni/HostBridge");
        ASSERT_NE(bridgeClass, nullptr) << "host class missing from " << ORBFLICK_JAVA_CLASSES;
        callStatic("loadLibrary", "(Ljava/lang/String;)V", env->NewStringUTF(ORBFLICK_JNI_LIBRARY));
        library = dlopen(ORBFLICK_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr) << "the JVM did not load " << ORBFLICK_JNI_LIBRARY;
    }

    void callStatic(const char* name, const char* signature, jobject argument = nullptr, jobject second = nullptr) {
        jmethodID method = env->GetStaticMethodID(bridgeClass, name, signature);
        ASSERT_NE(method, nullptr) << name;
        env->CallStaticVoidMethod(bridgeClass, method, argument, second);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            FAIL() << name << " threw";
        }
    }

    void setHostValue(const char* name, const char* value) {
        callStatic("setValue", "(Ljava/lang/String;Ljava/lang/String;)V", env->NewStringUTF(name),
                   value ? env->NewStringUTF(value) : nullptr);
    }

    // The library's own objects, reached through its exported symbols: this test program holds
    // a separate copy of the game code that the JVM never talks to.
    template <typename Function>
    Function librarySymbol(const char* mangled) {
        void* symbol = dlsym(library, mangled);
        EXPECT_NE(symbol, nullptr) << mangled;
        return reinterpret_cast<Function>(symbol);
    }
    HostBridge& libraryBridge() { return librarySymbol<HostBridge& (*)()>("_ZN10HostBridge6sharedEv")(); }

    JNIEnv* env = nullptr;
    jclass bridgeClass = nullptr;
    void* library = nullptr;
};

TEST_F(HostBridgeJni, LibraryReadsEveryFactFromTheJavaHost) {
    struct Case {
        const char* hostName;
        const char* (HostBridge::*get)();
        const char* value;  // null: the host leaves it unset and answers its default
        const char* expected;
    };
    const Case cases[] = {
        {"deviceId", &HostBridge::getDeviceId, "a1b2c3d4e5", "a1b2c3d4e5"},
        {"packageName", &HostBridge::getPackageName, "com.game.orbflick.check", "com.game.orbflick.check"},
        {"versionCode", &HostBridge::getVersionCode, "42", "42"},
        {"imei", &HostBridge::getImei, "", ""},
        {"imsi", &HostBridge::getImsi, nullptr, ""},
        {"deviceName", &HostBridge::getDeviceName, "\xC3\x9Cn\xC3\xAF Phone 7", "\xC3\x9Cn\xC3\xAF Phone 7"},
        {"deviceModel", &HostBridge::getDeviceModel, "Model \"X\" \\ 2", "Model \"X\" \\ 2"},
        {"channel", &HostBridge::getChannel, "1001", "1001"},
    };
    for (const Case& c : cases) setHostValue(c.hostName, c.value);

    HostBridge& bridge = libraryBridge();
    for (const Case& c : cases) {
        const char* answer = (bridge.*c.get)();
        ASSERT_NE(answer, nullptr) << c.hostName;
        EXPECT_STREQ(answer, c.expected) << c.hostName;
        // The text stays the bridge's for the rest of the run, even when the host changes.
        setHostValue(c.hostName, "changed later");
        EXPECT_EQ((bridge.*c.get)(), answer) << c.hostName;
        EXPECT_STREQ(answer, c.expected) << c.hostName;
    }
}

int g_exitRequests = 0;
std::thread::id g_exitThread;

TEST_F(HostBridgeJni, BackKeyFromJavaReachesTheExitHandler) {
    using SetHandler = void (*)(HostBridge::ExitHandler);
    auto setExitHandler = librarySymbol<SetHandler>("_ZN10HostBridge14setExitHandlerESt8functionIFvvEE");
    ASSERT_NE(setExitHandler, nullptr);
    setExitHandler([] {
        ++g_exitRequests;
        g_exitThread = std::this_thread::get_id();
    });

    callStatic("nativeExitApp", "()V");
    callStatic("nativeExitApp", "()V");
    EXPECT_EQ(g_exitRequests, 2);
    EXPECT_EQ(g_exitThread, std::this_thread::get_id());
    setExitHandler(nullptr);
}

}  // namespace

#else
TEST(HostBridgeJni, NeedsTheJniLibrary) { GTEST_SKIP() << "built without a JDK: no liborbflick.so"; }
#endif
