/*
 * Turns game events into JSON lines that wait in buffer_ until flush appends them to the log file.
 * The event methods build only their own fields, and write adds the time and the event name. With
 * no driver attached, lines stay in memory until end or a direct call of flush.
 */
#include "engine/net/Analytics.h"

#include <cstdio>
#include <ctime>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/base/Ref.h"
#include "engine/resources/FileUtil.h"

namespace {
std::string quoted(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fall into the control-character branch. Now they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string number(double value) {
    char buf[64];
    // Fifteen digits keep 0.1 as 0.1, where seventeen would print 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}
}  // namespace

// The object the scheduler ticks on behalf of the analytics log.
class AnalyticsDriver : public Ref {
public:
    void tick(float) { Analytics::instance().flush(); }
};

void Analytics::attachDriver() {
    // Created once and kept through detachDriver, so attaching again reuses the same object.
    if (!driver_) driver_ = new AnalyticsDriver;
    Director::instance().scheduler().scheduleUpdate(driver_, makeCallback(driver_, &AnalyticsDriver::tick));
}

void Analytics::detachDriver() {
    if (driver_) Director::instance().scheduler().unscheduleUpdate(driver_);
}

bool Analytics::isDriverAttached() const {
    return driver_ && Director::instance().scheduler().hasUpdate(driver_);
}

Analytics& Analytics::instance() {
    static Analytics analytics;
    return analytics;
}

std::string Analytics::logPath() const { return FileUtil::instance().writablePath("analytics.log"); }

// fields is pasted in as it is, so it must be empty or start with a comma and hold finished JSON.
// levelStart("3") at time 100 gives {"time":100,"event":"levelStart","level":"3"}.
void Analytics::write(const std::string& event, const std::string& fields) {
    if (muted_) return;
    std::string line = "{\"time\":" + std::to_string((long long)Clock::now()) +
                       ",\"event\":" + quoted(event) + fields + "}";
    buffer_.push_back(std::move(line));
}

void Analytics::start(const std::string& appKey, const std::string& channel) {
    started_ = true;
    // The application key is a credential: the log only says whether one was given.
    write("start", ",\"channel\":" + quoted(channel) + ",\"appKeySet\":" + (appKey.empty() ? "false" : "true"));
}

void Analytics::background() { write("background", ""); }
void Analytics::foreground() { write("foreground", ""); }
void Analytics::levelStart(const std::string& level) { write("levelStart", ",\"level\":" + quoted(level)); }
void Analytics::levelFinish(const std::string& level) { write("levelFinish", ",\"level\":" + quoted(level)); }
void Analytics::levelFail(const std::string& level) { write("levelFail", ",\"level\":" + quoted(level)); }

void Analytics::itemUse(const std::string& item, int count, double price) {
    write("itemUse", ",\"item\":" + quoted(item) + ",\"count\":" + std::to_string(count) + ",\"price\":" + number(price));
}

void Analytics::end() {
    write("end", "");
    started_ = false;
    flush();
}

bool Analytics::flush() {
    // Keeps frames without events from opening the file.
    if (buffer_.empty()) return true;
    std::string path = logPath();
    FILE* file = std::fopen(path.c_str(), "ab");
    bool ok = file != nullptr;
    for (size_t i = 0; ok && i < buffer_.size(); ++i) {
        ok = std::fputs(buffer_[i].c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    }
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, because buffered output may fail only at this point.
    if (file) ok = std::fclose(file) == 0 && ok;
    if (ok) {
        buffer_.clear();
        return true;
    }
    // Flushed every frame: the failure is said once, then at most once a minute. The lines wait
    // for the next try, the oldest let go past kMaxWaiting.
    logLineLimited("analytics:" + path, "cannot write %s", path.c_str());
    // With 10005 lines waiting, the first 5 are erased.
    if (buffer_.size() > kMaxWaiting) buffer_.erase(buffer_.begin(), buffer_.end() - kMaxWaiting);
    return false;
}
