// The latest-text writer: what it writes when texts come faster than the disk takes them, what
// a waiting caller learns, when a text for later goes, and what is left at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/LatestWriter.h"

namespace {
// A disk the test holds shut: each write waits until opened, and is remembered.
struct HeldDisk {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool busy = false;   // a write has started
    std::vector<std::string> written;

    bool write(const std::string& text) {
        std::unique_lock<std::mutex> lock(mutex);
        busy = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
        written.push_back(text);
        return text != "refused";
    }
    void waitBusy() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return busy; });
    }
    void setOpen(bool value) {
        std::lock_guard<std::mutex> lock(mutex);
        open = value;
        changed.notify_all();
    }
};
}  // namespace

TEST(LatestWriter, TextsThatComeWhileTheDiskIsBusyAreWrittenOnceInTheirNewestState) {
    HeldDisk disk;
    disk.open = false;
    LatestWriter writer([&](const std::string& text) { return disk.write(text); }, 0);
    writer.put("state 1");
    disk.waitBusy();   // state 1 is being written and holds the disk
    std::uint64_t last = 0;
    for (int n = 2; n <= 50; ++n) last = writer.put("state " + std::to_string(n));
    disk.setOpen(true);
    EXPECT_TRUE(writer.waitFor(last));
    EXPECT_EQ(disk.written, (std::vector<std::string>{"state 1", "state 50"}));
    EXPECT_EQ(writer.writes(), 2u);
    EXPECT_TRUE(writer.flush()) << "nothing pending";
}

TEST(LatestWriter, AWaitingCallerLearnsWhetherItsWriteFailed) {
    HeldDisk disk;
    LatestWriter writer([&](const std::string& text) { return disk.write(text); }, 0);
    EXPECT_FALSE(writer.waitFor(writer.put("refused")));
    EXPECT_TRUE(writer.waitFor(writer.put("fine")));
    writer.put("refused");
    EXPECT_FALSE(writer.flush());
}

TEST(LatestWriter, TextsForLaterWaitTheirTurnUnlessWaitedForAndArePutInPlaceAtTheEnd) {
    HeldDisk disk;
    {
        // An hour between writes: after the first, nothing goes by itself within the test.
        LatestWriter writer([&](const std::string& text) { return disk.write(text); }, 3600);
        writer.waitFor(writer.put("first"));
        writer.put("later");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(writer.writes(), 1u) << "a text for later waits for its turn";
        EXPECT_TRUE(writer.waitFor(writer.put("waited for")));
        EXPECT_EQ(disk.written, (std::vector<std::string>{"first", "waited for"}));
        writer.put("last");
    }
    EXPECT_EQ(disk.written.back(), "last") << "the writer's end writes what is pending";
}
