/*
 * Callers leave their newest text in one slot under the mutex, and a single thread takes it out,
 * writes it unlocked and reports back. Tickets tie the two sides together: put raises handed_, the
 * thread raises written_ to match, and waiters compare their ticket with written_. Destruction
 * lets the thread empty the slot before the join.
 */
#include "engine/base/LatestWriter.h"

#include <chrono>

// thread_ is declared last, so the mutex, counters and write_ are ready before run starts.
LatestWriter::LatestWriter(std::function<bool(const std::string&)> write, double spacing)
    : write_(std::move(write)), spacing_(spacing), thread_([this] { run(); }) {}

LatestWriter::~LatestWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t LatestWriter::put(std::string text) {
    std::uint64_t ticket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(text);
        ticket = ++handed_;
    }
    wake_.notify_all();
    return ticket;
}

bool LatestWriter::waitFor(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ticket > urgent_) urgent_ = ticket;
    wake_.notify_all();
    // Only a ticket that put has returned ends this wait; a failed write ends it too.
    done_.wait(lock, [&] { return written_ >= ticket; });
    return lastOk_;
}

bool LatestWriter::flush() {
    std::uint64_t ticket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticket = handed_;
        if (written_ >= ticket) return lastOk_;
    }
    return waitFor(ticket);
}

std::uint64_t LatestWriter::writes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

void LatestWriter::run() {
    using Clock = std::chrono::steady_clock;
    const auto spacing = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spacing_));
    Clock::time_point nextAllowed = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || handed_ > written_; });
        if (handed_ == written_) return;   // stopping with nothing left
        // A text handed over for later waits for its turn (new ones may replace it meanwhile);
        // one that is waited for, or the last before stopping, goes now.
        while (!stopping_ && urgent_ <= written_ && Clock::now() < nextAllowed)
            wake_.wait_until(lock, nextAllowed);
        // Text and number are taken under one lock so they match. With spacing 2 and a write begun
        // at 10, puts at 10.5 and 11 give one write at 12, of the second.
        std::string text = std::move(pending_);
        const std::uint64_t ticket = handed_;
        nextAllowed = Clock::now() + spacing;
        lock.unlock();
        const bool ok = write_(text);
        lock.lock();
        written_ = ticket;
        lastOk_ = ok;
        ++writes_;
        done_.notify_all();
    }
}
