#pragma once
// The login report sent once per start to the game's statistics server, and the JSON array
// that is signed and sent as its data.
#include <cstddef>
#include <string>

class HostBridge;

struct StatisticsLogin {
    // Request header fields, filled by the HTTP client (HttpClient::initItem).
    std::string clientId, packageId, packageName, versionCode;

    int gameId = 0;            // the string table's "game_id"
    std::string channel;       // distribution channel, decimal digits
    std::string imei, imsi, deviceId;
    std::string platform;      // platformName()
    std::string deviceModel, deviceName;

    // The longest login array: its Base64 text, signature and form fields must stay below the
    // 1024 bytes a request body may take ("sign=" 32 "&data=" Base64 with "%3D%3D").
    static constexpr size_t kMaxArrayLength = 732;

    // A report with the device facts from the host, the game id and the channel.
    static StatisticsLogin fromHost(HostBridge& host, int gameId, const std::string& channel);

    // The running platform's name as the statistics server knows it ("Android", "Linux", ...).
    static const char* platformName();

    // The login array, no spaces: [gameId,channel,"versionCode","imei","imsi","deviceId",
    // "platform","deviceModel","deviceName"]. The channel goes in bare when it is decimal digits,
    // otherwise as a quoted text. A double quote or backslash inside a text is escaped (and a
    // control character written as \u00XX), so the array always parses as JSON. When the array
    // would pass kMaxArrayLength, the longest texts are shortened (never inside a character or
    // an escape) until it fits; `shortened` tells whether that happened.
    std::string loginArray(bool* shortened = nullptr) const;
};
