/*
 * Wraps a condition variable whose wait uses the caller's mutex, or locks its own when none is
 * given.
 */
#include "CThreadEvent.h"

CThreadEvent::CThreadEvent() { pthread_cond_init(&m_condition, nullptr); }

CThreadEvent::~CThreadEvent() { pthread_cond_destroy(&m_condition); }

bool CThreadEvent::wait(CThreadMutex* mutex) {
    if (mutex) return pthread_cond_wait(&m_condition, mutex->native()) == 0;
    if (!m_mutex.lock()) return false;
    bool woken = pthread_cond_wait(&m_condition, m_mutex.native()) == 0;
    m_mutex.unlock();
    return woken;
}

// A signal with no thread waiting is not remembered, so the awaited state must be kept elsewhere.
bool CThreadEvent::signal() { return pthread_cond_signal(&m_condition) == 0; }
