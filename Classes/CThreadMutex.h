#pragma once
// One non-recursive mutex with default attributes.
#include <pthread.h>

class CThreadMutex {
public:
    CThreadMutex();
    ~CThreadMutex();
    CThreadMutex(const CThreadMutex&) = delete;
    CThreadMutex& operator=(const CThreadMutex&) = delete;

    bool lock();     // true once held
    bool trylock();  // true when it was free and is now held
    bool unlock();

    pthread_mutex_t* native() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};
