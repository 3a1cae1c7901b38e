// The game in a real JVM through the Java launcher's natives: stopped and started again in one
// process (as a recreated activity does), and called from Java threads that are not the game's.
#include <gtest/gtest.h>

#ifdef ORBFLICK_JNI_LIBRARY
#include <dlfcn.h>
#include <jni.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "HostBridge.h"
#include "JavaVm.h"

namespace {

class GameJni : public testing::Test {
protected:
    void SetUp() override {
        env = javatest::javaEnv();
        ASSERT_NE(env, nullptr) << "JNI_CreateJavaVM failed";
        ASSERT_EQ(env->GetJavaVM(&vm), JNI_OK);
        bridge = env->FindClass("com/game/orbflick/jni/HostBridge");
        launcher = env->FindClass("com/game/orbflick/DesktopLauncher");
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(launcher, nullptr);
        bridge = static_cast<jclass>(env->NewGlobalRef(bridge));
        launcher = static_cast<jclass>(env->NewGlobalRef(launcher));
        jmethodID load = env->GetStaticMethodID(bridge, "loadLibrary", "(Ljava/lang/String;)V");
        env->CallStaticVoidMethod(bridge, load, env->NewStringUTF(ORBFLICK_JNI_LIBRARY));
        ASSERT_FALSE(env->ExceptionCheck());
        library = dlopen(ORBFLICK_JNI_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(library, nullptr);
        std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-jni-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saveDir = pattern;
    }
    void TearDown() override {
        if (running) stop(env);
        std::filesystem::remove_all(saveDir);
    }

    bool start() {
        jmethodID method = env->GetStaticMethodID(
            launcher, "nativeStart", "(Ljava/lang/String;Ljava/lang/String;JIZLjava/lang/String;)Z");
        jboolean ok = env->CallStaticBooleanMethod(launcher, method, env->NewStringUTF(ORBFLICK_SOURCE_DIR),
                                                   env->NewStringUTF(saveDir.c_str()), jlong(1766491200), jint(0),
                                                   jboolean(JNI_FALSE), nullptr);
        running = ok == JNI_TRUE && !env->ExceptionCheck();
        return running;
    }
    // Frames run on this (the game's) thread; false when one reported the game over.
    bool frames(int count) {
        jmethodID method = env->GetStaticMethodID(launcher, "nativeFrame", "()Z");
        for (int i = 0; i < count; ++i)
            if (env->CallStaticBooleanMethod(launcher, method) != JNI_TRUE) return false;
        return true;
    }
    // The status, or -1 when the call threw (the exception is cleared).
    int stop(JNIEnv* on) {
        jmethodID method = on->GetStaticMethodID(launcher, "nativeStop", "()I");
        jint status = on->CallStaticIntMethod(launcher, method);
        if (on->ExceptionCheck()) {
            on->ExceptionClear();
            return -1;
        }
        if (on == env) running = false;
        return status;
    }
    bool screenshot(JNIEnv* on, const std::string& path) {
        jmethodID method = on->GetStaticMethodID(launcher, "nativeScreenshot", "(Ljava/lang/String;)Z");
        return on->CallStaticBooleanMethod(launcher, method, on->NewStringUTF(path.c_str())) == JNI_TRUE &&
               !on->ExceptionCheck();
    }
    void touch(JNIEnv* on, int phase, float x, float y) {
        jmethodID method = on->GetStaticMethodID(launcher, "touch", "(IFF)V");
        on->CallStaticVoidMethod(launcher, method, jint(phase), jfloat(x), jfloat(y));
    }
    void back(JNIEnv* on) {
        jmethodID method = on->GetStaticMethodID(bridge, "nativeExitApp", "()V");
        on->CallStaticVoidMethod(bridge, method);
    }
    // Runs `work` on a second Java thread, attached to the JVM for it, and waits for it.
    void onJavaThread(const std::function<void(JNIEnv*)>& work) {
        std::thread other([&] {
            JNIEnv* own = nullptr;
            ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&own), nullptr), JNI_OK);
            work(own);
            vm->DetachCurrentThread();
        });
        other.join();
    }
    void setExitHandler(HostBridge::ExitHandler handler) {
        using SetHandler = void (*)(HostBridge::ExitHandler);
        auto set = reinterpret_cast<SetHandler>(dlsym(library, "_ZN10HostBridge14setExitHandlerESt8functionIFvvEE"));
        ASSERT_NE(set, nullptr);
        set(std::move(handler));
    }

    JNIEnv* env = nullptr;
    JavaVM* vm = nullptr;
    jclass bridge = nullptr;
    jclass launcher = nullptr;
    void* library = nullptr;
    std::string saveDir;
    bool running = false;
};

// The fonts once outlived the font library's shutdown, and the second start crashed in it.
TEST_F(GameJni, StopsAndStartsAgainInOneProcess) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(start());
        EXPECT_TRUE(frames(400));  // past the splash, onto a screen of text
        EXPECT_TRUE(screenshot(env, saveDir + "/run.png"));
        EXPECT_TRUE(std::filesystem::file_size(saveDir + "/run.png") > 1000);
        EXPECT_EQ(stop(env), 0);
    }
}

// A back key and touches from a second Java thread run on the game's thread at its next frame,
// never on the caller's; a screenshot asked for there is drawn by the game's thread, and a stop
// from there is refused.
TEST_F(GameJni, CallsFromOtherJavaThreadsRunOnTheGamesThread) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(frames(10));
    std::atomic<int> exits{0};
    std::thread::id exitThread;
    setExitHandler([&] {
        ++exits;
        exitThread = std::this_thread::get_id();
    });
    onJavaThread([&](JNIEnv* own) {
        for (int i = 0; i < 3; ++i) back(own);
        for (int i = 0; i < 20; ++i) touch(own, i % 2 == 0 ? 0 : 2, 240, 400);
        EXPECT_FALSE(own->ExceptionCheck());
    });
    EXPECT_EQ(exits, 0) << "nothing ran on the caller's thread";
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(exitThread, std::this_thread::get_id());

    // The game's own exit dialog, asked for while the frames run (this once crashed the game).
    ASSERT_EQ(stop(env), 0);
    ASSERT_TRUE(start());
    std::atomic<bool> pressing{true};
    std::atomic<bool> shot{false};
    std::atomic<int> refusedStops{0};
    std::thread other([&] {
        JNIEnv* own = nullptr;
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&own), nullptr), JNI_OK);
        for (int i = 0; i < 200 && pressing; ++i) {
            touch(own, 0, 100 + i, 300);
            touch(own, 2, 100 + i, 300);
            if (i % 40 == 0) back(own);
        }
        shot = screenshot(own, saveDir + "/other.png");
        if (stop(own) == -1) ++refusedStops;
        vm->DetachCurrentThread();
    });
    for (int i = 0; i < 2000 && !shot; ++i) frames(1);
    pressing = false;
    for (int i = 0; i < 10000 && !shot && refusedStops == 0; ++i) frames(1);
    other.join();
    EXPECT_TRUE(shot);
    EXPECT_EQ(refusedStops, 1);
    EXPECT_TRUE(std::filesystem::exists(saveDir + "/other.png"));
    EXPECT_GE(stop(env), 0);
}

}  // namespace

#else
TEST(GameJni, NeedsTheJniLibrary) { GTEST_SKIP() << "built without a JDK: no liborbflick.so"; }
#endif
