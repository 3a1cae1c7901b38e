#pragma once
// The few settings that live outside the data files: what the desktop host reports about the
// device, the login signing text and the analytics application key.
//
// A value is looked up in this order: the environment (ORBFLICK_ followed by the key in upper
// snake case, "deviceId" -> ORBFLICK_DEVICE_ID), then the settings file (or a value set in code),
// then the caller's default. The file holds "key = value" lines; blank lines and lines starting
// with '#' are skipped. The secrets are never written to the log.
#include <map>
#include <string>

class HostSettings {
public:
    // The process-wide settings. On first use they read the file named by ORBFLICK_SETTINGS,
    // when that variable is set.
    static HostSettings& shared();

    // Reads a settings file; its values replace earlier ones with the same key. False (and one
    // log line) when the file cannot be read; lines without '=' are skipped with a log line.
    bool load(const std::string& path);
    void set(const std::string& key, const std::string& value);
    void clear();

    // The value of a key; the environment wins over the file.
    std::string get(const std::string& key, const std::string& fallback) const;

    // "deviceId" -> "ORBFLICK_DEVICE_ID".
    static std::string environmentName(const std::string& key);

    // The text the login report is signed with (26 lowercase letters and digits, shared with the
    // statistics server). Key "loginSignText".
    std::string loginSignText() const;
    // The usage-analytics application key (24 lowercase hexadecimal characters). Key
    // "analyticsAppKey".
    std::string analyticsAppKey() const;

private:
    std::map<std::string, std::string> m_values;
};
