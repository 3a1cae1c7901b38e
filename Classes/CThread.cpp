/*
 * Runs a routine on a POSIX thread and stops it cooperatively. Start passes this object to entry,
 * which calls the virtual Run on the new thread; Stop raises an atomic flag and joins the thread
 * unless it is detached. A detached thread still uses this object, so the object has to outlive
 * it.
 */
#include "CThread.h"

#include <cerrno>
#include <ctime>

#include "engine/base/Log.h"

CThread::~CThread() {
    // A derived part is already destroyed here, so a subclass whose Run uses its own members must
    // call Stop in its own destructor.
    if (m_started && !m_detached && !m_joined) Stop();
}

bool CThread::Start(Routine routine, void* user, bool detached) {
    if (m_started) return false;
    m_routine = routine;
    m_user = user;
    m_detached = detached;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, detached ? PTHREAD_CREATE_DETACHED : PTHREAD_CREATE_JOINABLE);
    int error = pthread_create(&m_handle, &attributes, &CThread::entry, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        logLine("thread: cannot start (error %d)", error);
        return false;
    }
    m_started = true;
    return true;
}

void CThread::Stop() {
    // Raised before the join, or a worker looping on isStop would never end and the join would
    // block.
    m_stop.store(true);
    if (m_started && !m_detached && !m_joined) m_joined = Join(m_handle);
}

void* CThread::Run() {
    if (isStop() || !m_routine) return nullptr;
    return m_routine(m_user);
}

void* CThread::entry(void* self) { return static_cast<CThread*>(self)->Run(); }

void CThread::Sleep(unsigned milliseconds) {
    timespec wait{};
    wait.tv_sec = milliseconds / 1000;
    // nanosleep rejects a full second in tv_nsec, hence the split: 1500 ms becomes 1 s and
    // 500000000 ns.
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal cuts the sleep short; sleep out the rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void CThread::DiscardTimeSpace() { Sleep(20); }

bool CThread::Join(pthread_t handle) { return pthread_join(handle, nullptr) == 0; }

void CThread::EndThread() { pthread_exit(nullptr); }

pthread_t CThread::GetCurrentThreadId() { return pthread_self(); }
