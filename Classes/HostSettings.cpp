/*
 * Collects key and value texts from a settings file or from code into one map, and lets the
 * environment override them at lookup time. Nothing from the environment is cached, so each get
 * consults it afresh. The two named getters are ordinary lookups with a built-in fallback.
 */
#include "HostSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"

namespace {
// The values the game was configured with; a settings file or the environment replaces them.
const char* const kDefaultLoginSignText = "orbflickstatisticssign2026";
const char* const kDefaultAnalyticsAppKey = "5f9a4a073a43f3d59d2e71d1";

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}
}  // namespace

HostSettings& HostSettings::shared() {
    static HostSettings* settings = [] {
        auto* created = new HostSettings();
        // An unset or empty variable means no file. A failed load is only logged, and lookups then
        // fall through to the environment and the defaults.
        if (const char* path = std::getenv("ORBFLICK_SETTINGS"); path && *path) created->load(path);
        return created;
    }();
    return *settings;
}

bool HostSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        logLine("settings: cannot read %s", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        size_t equals = text.find('=');
        if (equals == std::string::npos) {
            logLine("settings: %s:%d has no '=', skipped", path.c_str(), number);
            continue;
        }
        std::string key = trimmed(text.substr(0, equals));
        if (key.empty()) {
            logLine("settings: %s:%d has no key, skipped", path.c_str(), number);
            continue;
        }
        // The split is at the first '=', so "a = b=c" stores "b=c" under "a". An empty value is
        // stored too, and it hides the caller's fallback.
        m_values[key] = trimmed(text.substr(equals + 1));
    }
    return true;
}

void HostSettings::set(const std::string& key, const std::string& value) { m_values[key] = value; }

void HostSettings::clear() { m_values.clear(); }

std::string HostSettings::get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty still wins and yields an empty text.
    if (const char* env = std::getenv(environmentName(key).c_str())) return env;
    auto found = m_values.find(key);
    return found != m_values.end() ? found->second : fallback;
}

std::string HostSettings::environmentName(const std::string& key) {
    std::string name = "ORBFLICK_";
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        // An underscore goes in only where a capital follows a non-capital, so a run of capitals
        // stays together: "appURL" becomes ORBFLICK_APP_URL.
        if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(key[i - 1]))) name += '_';
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

std::string HostSettings::loginSignText() const { return get("loginSignText", kDefaultLoginSignText); }

std::string HostSettings::analyticsAppKey() const { return get("analyticsAppKey", kDefaultAnalyticsAppKey); }
