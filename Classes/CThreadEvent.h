#pragma once
// A condition variable with a mutex of its own. Like any condition, a wakeup says "look again":
// waiters test their condition in a loop, holding the mutex they pass to wait.
#include <pthread.h>

#include "CThreadMutex.h"

class CThreadEvent {
public:
    CThreadEvent();
    ~CThreadEvent();
    CThreadEvent(const CThreadEvent&) = delete;
    CThreadEvent& operator=(const CThreadEvent&) = delete;

    // With a mutex: the caller holds it; it is released while waiting and held again on return.
    // Without one: the event's own mutex is locked and unlocked around the wait.
    bool wait(CThreadMutex* mutex = nullptr);
    bool signal();  // wakes one waiter

private:
    pthread_cond_t m_condition;
    CThreadMutex m_mutex;
};
