/*
 * Checks the two texts a login turns into: the nine-element JSON array built from a
 * StatisticsLogin, and the signed form body that carries that array as Base64. The tests share one
 * sample login and change a few of its fields, so an expected text differs from the plain one only
 * where the case says so. Arrays are compared byte for byte and also parsed back with RapidJSON,
 * which shows that escaping and shortening leave valid JSON.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "HttpClient.h"
#include "StatisticsLogin.h"
#include "engine/base/Log.h"

namespace {

StatisticsLogin sampleLogin() {
    StatisticsLogin login;
    login.gameId = 7;
    login.channel = "1001";
    login.versionCode = "3";
    login.imei = "356938035643809";
    login.imsi = "";
    login.deviceId = "dev";
    login.platform = "Linux";
    login.deviceModel = "M";
    login.deviceName = "N";
    return login;
}

// The array's elements after the game id, as texts (the channel too), or a failure.
std::vector<std::string> parsedTexts(const std::string& array) {
    rapidjson::Document document;
    document.Parse(array.c_str());
    std::vector<std::string> texts;
    // The type and size are tested before any element is touched, because RapidJSON's accessors
    // assert on a wrong type or index instead of returning an error. Callers get an empty vector
    // on failure.
    if (document.HasParseError() || !document.IsArray() || document.Size() != 9 || !document[0].IsInt()) {
        ADD_FAILURE() << "not a login array: " << array;
        return texts;
    }
    // The game id is skipped, so texts[i] is array element i + 1: texts[0] is the channel and
    // texts[7] the device name.
    for (unsigned i = 1; i < 9; ++i) {
        // A numeric channel arrives as a JSON number, so it is turned back into decimal text to
        // compare with the field: 1001 becomes "1001".
        const auto& value = document[i];
        texts.push_back(value.IsString() ? std::string(value.GetString(), value.GetStringLength())
                                         : std::to_string(value.GetInt64()));
    }
    return texts;
}

TEST(StatisticsLogin, ArrayOrderAndQuoting) {
    struct Case {
        const char* what;
        void (*change)(StatisticsLogin&);
        const char* expected;
    };
    // Only the channel changes form: "1001" goes out bare, while text that is no number, or empty,
    // is quoted. The version code and imei stay quoted even though they are all digits.
    const Case cases[] = {
        {"plain", [](StatisticsLogin&) {},
         R"([7,1001,"3","356938035643809","","dev","Linux","M","N"])"},
        {"a space needs nothing", [](StatisticsLogin& l) { l.deviceName = "Pixel 7 Pro"; },
         R"([7,1001,"3","356938035643809","","dev","Linux","M","Pixel 7 Pro"])"},
        {"quote and backslash escaped", [](StatisticsLogin& l) { l.deviceModel = R"(A"B\C)"; },
         R"([7,1001,"3","356938035643809","","dev","Linux","A\"B\\C","N"])"},
        {"control character escaped", [](StatisticsLogin& l) { l.deviceName = "a\nb"; },
         R"([7,1001,"3","356938035643809","","dev","Linux","M","a\u000ab"])"},
        {"channel that is no number is quoted", [](StatisticsLogin& l) { l.channel = "1,\"x\""; },
         R"([7,"1,\"x\"","3","356938035643809","","dev","Linux","M","N"])"},
        {"empty channel is quoted", [](StatisticsLogin& l) { l.channel = ""; },
         R"([7,"","3","356938035643809","","dev","Linux","M","N"])"},
        {"UTF-8 kept", [](StatisticsLogin& l) { l.deviceName = "\xC3\x9Cn\xC3\xAF"; },
         "[7,1001,\"3\",\"356938035643809\",\"\",\"dev\",\"Linux\",\"M\",\"\xC3\x9Cn\xC3\xAF\"]"},
    };
    for (const Case& c : cases) {
        StatisticsLogin login = sampleLogin();
        c.change(login);
        // Starts as true so that the check below passes only if loginArray writes false itself.
        bool shortened = true;
        std::string array = login.loginArray(&shortened);
        EXPECT_EQ(array, c.expected) << c.what;
        EXPECT_FALSE(shortened) << c.what;
        // Whatever the texts hold, the array parses back to them.
        std::vector<std::string> texts = parsedTexts(array);
        std::vector<std::string> original = {login.channel, login.versionCode, login.imei, login.imsi,
                                             login.deviceId, login.platform, login.deviceModel, login.deviceName};
        EXPECT_EQ(texts, original) << c.what;
    }
}

TEST(StatisticsLogin, OversizedDeviceTextsAreShortenedToFit) {
    StatisticsLogin login = sampleLogin();
    login.deviceName = std::string(5000, '"');               // every character doubles when escaped
    login.deviceModel = "";
    for (int i = 0; i < 2000; ++i) login.deviceModel += "\xC3\xA9";  // two bytes each
    login.deviceId = std::string(300, 'd');
    bool shortened = false;
    std::string array = login.loginArray(&shortened);
    EXPECT_TRUE(shortened);
    // The limit applies to the escaped array, not to the raw fields: the 5000 quotes in the device
    // name alone would take 10000 bytes.
    EXPECT_LE(array.size(), StatisticsLogin::kMaxArrayLength);
    // Cutting at whole characters and whole escapes can leave a few bytes unused, hence the slack
    // of 8.
    EXPECT_GE(array.size(), StatisticsLogin::kMaxArrayLength - 8) << "the room is used";
    std::vector<std::string> texts = parsedTexts(array);
    ASSERT_EQ(texts.size(), 8u);
    // The short texts stay whole; the long ones become prefixes cut at character boundaries.
    EXPECT_EQ(texts[0], "1001");
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[5], "Linux");
    for (int i : {4, 6, 7}) {
        const std::string& original = i == 4 ? login.deviceId : i == 6 ? login.deviceModel : login.deviceName;
        EXPECT_FALSE(texts[i].empty()) << i;
        EXPECT_LT(texts[i].size(), original.size()) << i;
        // The comparison uses the unescaped text, so a cut must leave an exact prefix of the
        // original.
        EXPECT_EQ(original.compare(0, texts[i].size(), texts[i]), 0) << i;
    }
    EXPECT_EQ(texts[6].size() % 2, 0u) << "a two-byte character was split";

    logSetQuiet(true);
    std::string body = HttpClient::makeLoginRequest(login, "0123456789abcdefghijklmnop");
    logSetQuiet(false);
    ASSERT_FALSE(body.empty());
    // "sign=", 32 hex digits and "&data=" take 43 characters, and Base64 turns 3 bytes into 4. An
    // array of 732 bytes would give 43 + 976 = 1019, so raising the array limit can break this
    // bound.
    EXPECT_LT(body.size(), 1024u);
}

TEST(StatisticsLogin, SignedBodyAndItsPaddingRule) {
    // Expected bodies worked out independently: sign = MD5(signing text + Base64 of the array),
    // and a trailing "==" travels as "%3D%3D" while a single "=" stays.
    struct Case {
        int gameId;
        const char* body;
    };
    // Each extra digit in the game id lengthens the array by one byte, which covers the three
    // Base64 endings: 40 bytes end in "==", 41 in "=", and 42 need no padding.
    const Case cases[] = {
        {1, "sign=58f0b06a378e3922dfb596fc49113065&data=WzEsMTAwMSwiMyIsIiIsIiIsImRldiIsIkxpbnV4IiwiTSIsIk4iXQ%3D%3D"},
        {12, "sign=67d4e42c3ab2c751f70b524dbbf97ec3&data=WzEyLDEwMDEsIjMiLCIiLCIiLCJkZXYiLCJMaW51eCIsIk0iLCJOIl0="},
        {123, "sign=c8bba319ddd6f8e23533186e316c49ca&data=WzEyMywxMDAxLCIzIiwiIiwiIiwiZGV2IiwiTGludXgiLCJNIiwiTiJd"},
    };
    for (const Case& c : cases) {
        StatisticsLogin login = sampleLogin();
        login.gameId = c.gameId;
        // The expected bodies encode an empty imei, so the sample's value has to go before
        // signing.
        login.imei = "";
        EXPECT_EQ(HttpClient::makeLoginRequest(login, "0123456789abcdefghijklmnop"), c.body) << c.gameId;
    }
}

}  // namespace
