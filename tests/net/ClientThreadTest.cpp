/*
 * Exercises the thread, mutex and event wrappers with real threads. Routines receive a pointer to
 * a struct on the test's stack, so the tests stop the thread before that struct goes away.
 * Stopping is cooperative: a routine polls `isStop`, and `Stop` requests the end and joins. Since
 * a stop requested early can skip a routine altogether, tests that need its work wait for a sign
 * of progress first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "CThread.h"
#include "CThreadEvent.h"
#include "CThreadMutex.h"

namespace {

// The counters are atomic because the test reads them while the loop runs. `seenThread` is a plain
// field and is read after `Stop` has joined the thread.
struct Worker {
    CThread thread;
    std::atomic<int> turns{0};
    std::atomic<bool> ended{false};
    pthread_t seenThread{};
};

// The worker-loop shape the HTTP client uses: one turn after another until stop is requested.
void* workerLoop(void* user) {
    auto* worker = static_cast<Worker*>(user);
    worker->seenThread = CThread::GetCurrentThreadId();
    // The flag is checked before the first turn as well, and a turn sleeps about a millisecond, so
    // a stop request takes effect quickly.
    while (!worker->thread.isStop()) {
        ++worker->turns;
        CThread::Sleep(1);
    }
    worker->ended = true;
    return nullptr;
}

TEST(Thread, StopEndsTheWorkerLoopAndJoinsIt) {
    Worker worker;
    ASSERT_TRUE(worker.thread.Start(&workerLoop, &worker, false));
    EXPECT_FALSE(worker.thread.Start(&workerLoop, &worker, false)) << "one thread per object";
    while (worker.turns < 3) CThread::Sleep(1);
    worker.thread.Stop();
    // Stop returns only after the routine has finished.
    EXPECT_TRUE(worker.ended);
    EXPECT_TRUE(worker.thread.isStop());
    EXPECT_FALSE(pthread_equal(worker.seenThread, CThread::GetCurrentThreadId()));
    // Sampled after the join; five more milliseconds would be enough for several turns if the loop
    // were still alive.
    int turns = worker.turns;
    CThread::Sleep(5);
    EXPECT_EQ(worker.turns, turns);
}

TEST(Thread, StopRequestedBeforeStartSkipsTheRoutine) {
    Worker worker;
    // The request is remembered: `Start` still reports success, but the routine makes no turn and
    // never reaches the line that sets `ended`.
    worker.thread.Stop();
    ASSERT_TRUE(worker.thread.Start(&workerLoop, &worker, false));
    worker.thread.Stop();
    EXPECT_FALSE(worker.ended);
    EXPECT_EQ(worker.turns, 0);
}

TEST(Thread, DestroyingARunningThreadStopsAndJoinsIt) {
    std::atomic<bool> running{false}, ended{false};
    struct Loop {
        CThread* thread;
        std::atomic<bool>*running, *ended;
    };
    // Allocated on the heap so that the destructor runs at a chosen moment, while the flags
    // outlive the object.
    auto* thread = new CThread();
    Loop loop{thread, &running, &ended};
    ASSERT_TRUE(thread->Start(
        [](void* user) -> void* {
            auto* l = static_cast<Loop*>(user);
            *l->running = true;
            while (!l->thread->isStop()) CThread::Sleep(1);
            *l->ended = true;
            return nullptr;
        },
        &loop, false));
    while (!running) CThread::Sleep(1);
    // The loop still calls `isStop` on this object, so the destructor has to request the stop and
    // join before the memory is released.
    delete thread;
    EXPECT_TRUE(ended);
}

TEST(Thread, SleepWaitsWholeSecondsAndTheRest) {
    // 25 ms has no whole second, while 1010 ms splits into one second and 10 ms. Just the lower
    // bound is checked, because a sleep may last longer.
    for (unsigned ms : {25u, 1010u}) {
        auto before = std::chrono::steady_clock::now();
        CThread::Sleep(ms);
        auto slept = std::chrono::steady_clock::now() - before;
        EXPECT_GE(slept, std::chrono::milliseconds(ms)) << ms;
    }
}

TEST(ThreadMutex, GuardsACounterAndTrylockSeesItHeld) {
    CThreadMutex mutex;
    ASSERT_TRUE(mutex.lock());
    // -1 means the probe has not tried yet, 0 that it was refused, 1 that it got the mutex.
    std::atomic<int> tried{-1};
    CThread probe;
    struct Probe {
        CThreadMutex* mutex;
        std::atomic<int>* tried;
    } p{&mutex, &tried};
    probe.Start([](void* user) -> void* {
        auto* q = static_cast<Probe*>(user);
        *q->tried = q->mutex->trylock() ? 1 : 0;
        return nullptr;
    }, &p, false);
    while (tried == -1) CThread::Sleep(1);
    // Comes after the result has arrived, since an earlier stop could keep the probe from running.
    probe.Stop();
    EXPECT_EQ(tried, 0) << "trylock must fail while another thread holds the mutex";
    ASSERT_TRUE(mutex.unlock());
    EXPECT_TRUE(mutex.trylock());
    EXPECT_TRUE(mutex.unlock());

    struct Shared {
        CThreadMutex mutex;
        long counter = 0;
        std::atomic<int> done{0};
    } shared;
    std::vector<CThread> threads(4);
    for (auto& t : threads)
        t.Start([](void* user) -> void* {
            auto* s = static_cast<Shared*>(user);
            for (int i = 0; i < 20000; ++i) {
                s->mutex.lock();
                // Read and write are separate steps, so without the mutex two threads could read
                // the same value and lose an increment. With it the total is exactly 4 * 20000 =
                // 80000.
                long seen = s->counter;
                s->counter = seen + 1;
                s->mutex.unlock();
            }
            ++s->done;
            return nullptr;
        }, &shared, false);
    while (shared.done < 4) CThread::Sleep(1);
    // The joins come before the counter is read, which is why that read needs no lock.
    for (auto& t : threads) t.Stop();
    EXPECT_EQ(shared.counter, 4 * 20000);
}

TEST(ThreadEvent, SignalWakesAWaiterThatHoldsTheGivenMutex) {
    struct Shared {
        CThreadMutex mutex;
        CThreadEvent event;
        bool waiting = false, ready = false, seen = false;
        // The flags are plain bools shared by two threads, so polling them also goes through the
        // mutex; the member pointer selects which one.
        bool read(bool Shared::*flag) {
            mutex.lock();
            bool value = this->*flag;
            mutex.unlock();
            return value;
        }
    } shared;
    CThread waiter;
    waiter.Start([](void* user) -> void* {
        auto* s = static_cast<Shared*>(user);
        // `wait` releases the mutex while it sleeps and holds it again on return. Testing `ready`
        // in a loop covers wakeups without a signal.
        s->mutex.lock();
        s->waiting = true;
        while (!s->ready) s->event.wait(&s->mutex);
        s->seen = true;
        s->mutex.unlock();
        return nullptr;
    }, &shared, false);
    // Once the main thread holds the mutex after "waiting", the waiter is inside wait.
    while (!shared.read(&Shared::waiting)) CThread::Sleep(1);
    shared.mutex.lock();
    // Changed under the mutex, so the waiter cannot test the old value and then go to sleep after
    // the signal has passed.
    shared.ready = true;
    EXPECT_TRUE(shared.event.signal());
    shared.mutex.unlock();
    while (!shared.read(&Shared::seen)) CThread::Sleep(1);
    waiter.Stop();
}

}  // namespace
