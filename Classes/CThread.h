#pragma once
// One POSIX thread. Start runs Run() on the new thread; the base Run calls the stored routine
// with its user pointer unless a stop was requested first. Worker loops test isStop() once per
// turn.
#include <pthread.h>

#include <atomic>

class CThread {
public:
    using Routine = void* (*)(void* user);

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // A thread that is still joinable is stopped and joined first: it runs on this object.
    virtual ~CThread();

    // Stores the routine and user pointer and creates the thread. False when it cannot be
    // created, or when this object already started one.
    bool Start(Routine routine, void* user, bool detached);
    // Requests the stop; a started, joinable thread is then joined.
    void Stop();
    bool isStop() const { return m_stop.load(); }
    bool isStarted() const { return m_started; }

    virtual void* Run();

    static void Sleep(unsigned milliseconds);
    static void DiscardTimeSpace();  // 20 ms
    static bool Join(pthread_t handle);
    [[noreturn]] static void EndThread();
    static pthread_t GetCurrentThreadId();

private:
    static void* entry(void* self);

    Routine m_routine = nullptr;
    void* m_user = nullptr;
    bool m_detached = false;
    pthread_t m_handle{};
    bool m_started = false;
    bool m_joined = false;
    std::atomic<bool> m_stop{false};
};
