/*
 * Checks the settings store and the host bridge that answers from it. Values come from a written
 * key=value file, from `set`, or from environment variables, and `get` falls back to the caller's
 * default. The bridge tests read those values through `DesktopHostBridge`, then swap the
 * process-wide bridge and exit handler. Environment variables, log capture and the installed
 * bridge are shared by the whole process, so the tests that change them put them back before they
 * end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "DesktopHostBridge.h"
#include "HostBridge.h"
#include "HostSettings.h"
#include "engine/base/Log.h"

namespace {

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// file, so a caller can load the returned path at once. An existing file of that name is
// overwritten.
std::string writeSettings(const char* name, const char* text) {
    std::string path = std::string(ORBFLICK_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(HostSettings, EnvironmentNamesAreUpperSnakeCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"deviceId", "ORBFLICK_DEVICE_ID"},
        {"imei", "ORBFLICK_IMEI"},
        {"loginSignText", "ORBFLICK_LOGIN_SIGN_TEXT"},
        {"analyticsAppKey", "ORBFLICK_ANALYTICS_APP_KEY"},
    };
    for (auto [key, env] : cases) EXPECT_EQ(HostSettings::environmentName(key), env) << key;
}

TEST(HostSettings, FileValuesWithEnvironmentOnTop) {
    std::string path = writeSettings("host-settings.txt",
                                      "# device\n"
                                      "  deviceName =  Desk Top 3  \n"
                                      "\n"
                                      "channel=1002\n"
                                      "no equals sign here\n"
                                      "= no key\n"
                                      "deviceModel=a=b\n");
    // Two of the lines are malformed, the one without an equals sign and the one with an empty
    // key, and they account for the two log lines expected below. The comment and the blank line
    // are passed over silently.
    HostSettings settings;
    logSetQuiet(true);
    logCaptureBegin();
    ASSERT_TRUE(settings.load(path));
    auto lines = logCaptureEnd();
    logSetQuiet(false);
    EXPECT_EQ(lines.size(), 2u) << "one line per skipped line";
    EXPECT_EQ(settings.get("deviceName", "-"), "Desk Top 3");
    // The split is at the first equals sign, so the value keeps the second one.
    EXPECT_EQ(settings.get("deviceModel", "-"), "a=b");
    EXPECT_EQ(settings.get("imei", "fallback"), "fallback");

    // The file is not loaded again here, so `get` has to look at the environment on each call, and
    // removing the variable uncovers the file's 1002.
    setenv("ORBFLICK_CHANNEL", "2001", 1);
    EXPECT_EQ(settings.get("channel", "-"), "2001");
    unsetenv("ORBFLICK_CHANNEL");
    EXPECT_EQ(settings.get("channel", "-"), "1002");

    logSetQuiet(true);
    EXPECT_FALSE(settings.load(path + ".missing"));
    logSetQuiet(false);
    EXPECT_EQ(settings.get("channel", "-"), "1002") << "a failed load keeps what was read";
}

TEST(HostSettings, SecretsHaveConfiguredDefaultsAndAreNeverLogged) {
    HostSettings settings;
    std::string sign = settings.loginSignText();
    std::string key = settings.analyticsAppKey();
    EXPECT_EQ(sign.size(), 26u);
    EXPECT_EQ(sign.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);

    // The malformed second line gives the loader something to log right after it has read a
    // secret.
    std::string path = writeSettings("host-secrets.txt", "loginSignText=filesecret\nbroken line\n");
    logSetQuiet(true);
    logCaptureBegin();
    settings.load(path);
    setenv("ORBFLICK_ANALYTICS_APP_KEY", "envsecretkey", 1);
    EXPECT_EQ(settings.loginSignText(), "filesecret");
    EXPECT_EQ(settings.analyticsAppKey(), "envsecretkey");
    unsetenv("ORBFLICK_ANALYTICS_APP_KEY");
    // The failing load runs inside the capture so that its message is searched for the secrets
    // too.
    settings.load(path + ".missing");
    auto lines = logCaptureEnd();
    logSetQuiet(false);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("filesecret"), std::string::npos) << line;
        EXPECT_EQ(line.find("envsecretkey"), std::string::npos) << line;
    }
}

TEST(DesktopHostBridge, AnswersFromSettingsOrDefaults) {
    HostSettings settings;
    settings.set("deviceId", "dev-7");
    settings.set("channel", "3003");
    settings.set("deviceName", "My \"Box\"");
    DesktopHostBridge bridge(settings);
    EXPECT_STREQ(bridge.getDeviceId(), "dev-7");
    EXPECT_STREQ(bridge.getChannel(), "3003");
    EXPECT_STREQ(bridge.getDeviceName(), "My \"Box\"");
    // Defaults: the game's package, version 1, no phone identities, this machine's model.
    EXPECT_STREQ(bridge.getPackageName(), "com.game.orbflick");
    EXPECT_STREQ(bridge.getVersionCode(), "1");
    EXPECT_STREQ(bridge.getImei(), "");
    EXPECT_STREQ(bridge.getImsi(), "");
    EXPECT_STRNE(bridge.getDeviceModel(), "");
}

TEST(HostBridge, ExitRequestRunsTheGamesHandler) {
    logSetQuiet(true);
    HostBridge::setExitHandler(nullptr);
    EXPECT_FALSE(HostBridge::requestExit());
    int calls = 0;
    // The handler refers to the local `calls`, so it must be removed before this test returns.
    HostBridge::setExitHandler([&calls] { ++calls; });
    EXPECT_TRUE(HostBridge::requestExit());
    EXPECT_TRUE(HostBridge::requestExit());
    EXPECT_EQ(calls, 2);
    HostBridge::setExitHandler(nullptr);
    logSetQuiet(false);
}

TEST(HostBridge, InstalledBridgeReplacesTheDesktopOne) {
    struct FixedBridge : DesktopHostBridge {
        const char* getChannel() override { return "777"; }
    };
    EXPECT_STRNE(HostBridge::shared().getChannel(), "777");
    HostBridge::install(std::make_unique<FixedBridge>());
    EXPECT_STREQ(HostBridge::shared().getChannel(), "777");
    // Installing null drops the fixed bridge, and the next `shared` call must still have a bridge
    // to return.
    HostBridge::install(nullptr);
    EXPECT_STRNE(HostBridge::shared().getChannel(), "777") << "a desktop bridge comes back";
}

}  // namespace
