#pragma once
// Writes the newest of a stream of whole texts (a save file's states) on a thread of its own, so
// the caller never waits for the disk. A text handed over replaces one not written yet: changes
// that come faster than the disk takes them are written once, in their newest state. Texts
// handed over for later are written at most once every `spacing` seconds; one somebody waits
// for is written as soon as the thread is free. The destructor writes what is still pending.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LatestWriter {
public:
    // `write` puts a whole text in place (on the writer's thread); false when it failed.
    LatestWriter(std::function<bool(const std::string&)> write, double spacing);
    ~LatestWriter();
    LatestWriter(const LatestWriter&) = delete;
    LatestWriter& operator=(const LatestWriter&) = delete;

    // Hands `text` over to be written; returns its number (1, 2, ...).
    std::uint64_t put(std::string text);
    // Waits until the text numbered `ticket`, or a newer one, is written: true when that write
    // succeeded.
    bool waitFor(std::uint64_t ticket);
    // Waits until every text handed over so far is written (true at once when none is pending):
    // whether the last write succeeded.
    bool flush();
    // Texts written so far (not counting those replaced before they were written).
    std::uint64_t writes() const;

private:
    void run();

    std::function<bool(const std::string&)> write_;
    const double spacing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // the thread: something to write, or stop
    std::condition_variable done_;    // waiters: a write finished
    std::string pending_;
    std::uint64_t handed_ = 0;        // number of the newest text handed over
    std::uint64_t written_ = 0;       // number of the newest text written (or failed)
    std::uint64_t urgent_ = 0;        // newest number somebody waits for
    std::uint64_t writes_ = 0;
    bool lastOk_ = true;
    bool stopping_ = false;
    std::thread thread_;
};
