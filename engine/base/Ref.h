#pragma once
// Reference counting. A new object holds one reference owned by whoever made it; `create`
// functions hand that reference to the autorelease pool, which drops it at the end of the frame.
#include <cstddef>
#include <utility>
#include <vector>

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();                    // one more owner
    void release();                   // one owner less; deletes the object at zero
    Ref* autorelease();               // release once when the pool is next drained
    unsigned referenceCount() const { return count_; }
    // Whether the clock runs for this object now; the scheduler and the action manager skip
    // (and do not advance) the timers, updates and actions of an object that answers false.
    virtual bool canProcess() const { return true; }
    // Whether the scheduler, or the action manager, ever took an entry for this object. Until
    // then a node need not ask them for its timers or actions when it enters, leaves or is
    // cleaned up: they have none (most nodes never run either, and asking touches their maps).
    bool everScheduled() const { return everScheduled_; }
    bool everAnimated() const { return everAnimated_; }

private:
    friend class Scheduler;
    friend class ActionManager;
    unsigned count_ = 1;
    bool everScheduled_ = false;
    bool everAnimated_ = false;
};

// The pool of pending releases, drained once per frame by the director.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    void drain();                      // releases everything added so far (also what is added meanwhile)
    std::size_t size() const { return pending_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> pending_;
};

// Runs `init()` on a freshly made object: on success the object is autoreleased and returned,
// on failure it is deleted and null is returned. The usual body of a static `create`.
template <class T>
T* initAndAutorelease(T* object) {
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Keeps `slot` pointing at `value` with one reference (retains the new, releases the old).
template <class T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// One reference to a Ref held for as long as the holder lives (moved, never copied).
template <class T>
class Retained {
public:
    Retained() = default;
    explicit Retained(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    Retained(Retained&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Retained& operator=(Retained&& other) noexcept {
        if (this != &other) {
            if (object_) object_->release();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    ~Retained() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};
