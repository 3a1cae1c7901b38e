/*
 * Forwards to a pthread mutex and turns a zero return code into true; trylock returns at once
 * instead of blocking.
 */
#include "CThreadMutex.h"

CThreadMutex::CThreadMutex() { pthread_mutex_init(&m_mutex, nullptr); }

CThreadMutex::~CThreadMutex() { pthread_mutex_destroy(&m_mutex); }

bool CThreadMutex::lock() { return pthread_mutex_lock(&m_mutex) == 0; }

bool CThreadMutex::trylock() { return pthread_mutex_trylock(&m_mutex) == 0; }

bool CThreadMutex::unlock() { return pthread_mutex_unlock(&m_mutex) == 0; }
