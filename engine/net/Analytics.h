#pragma once
// A stand-in for the usage-analytics service: every event the game reports is written as one
// JSON line to "analytics.log" in the writable directory. Lines are buffered and flushed by a
// per-frame driver on the scheduler (and by end()).
#include <string>
#include <vector>

class Analytics {
public:
    static Analytics& instance();

    void start(const std::string& appKey, const std::string& channel);
    void background();
    void foreground();
    void levelStart(const std::string& level);
    void levelFinish(const std::string& level);
    void levelFail(const std::string& level);
    void itemUse(const std::string& item, int count, double price);
    // Ends the session and flushes at once.
    void end();

    // Lines kept while the log cannot be written; older ones are let go.
    static constexpr size_t kMaxWaiting = 10000;

    // Appends the buffered lines to the log; false (lines kept, at most kMaxWaiting) when the file
    // cannot be written, which is logged once and then at most once a minute.
    bool flush();
    // Lines not yet written.
    const std::vector<std::string>& buffered() const { return buffer_; }
    // The full path of the log.
    std::string logPath() const;
    bool started() const { return started_; }

    // While muted, events are dropped: for work that runs the game's rules without a player.
    void setMuted(bool muted) { muted_ = muted; }
    bool isMuted() const { return muted_; }

    // Puts the per-frame driver on the director's scheduler; it flushes the log every frame.
    // Again after a director reset (which drops it).
    void attachDriver();
    void detachDriver();
    bool isDriverAttached() const;

private:
    Analytics() = default;
    void write(const std::string& event, const std::string& fields);
    std::vector<std::string> buffer_;
    bool started_ = false;
    bool muted_ = false;
    class AnalyticsDriver* driver_ = nullptr;
};
