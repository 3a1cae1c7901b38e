#pragma once
// A typed callback: a target object and one of its member functions. No allocation; two
// callbacks compare equal when they name the same object and the same member function.
#include <cstring>

template <class... Args>
class Callback {
public:
    Callback() = default;

    template <class T, class Base>
    Callback(T* target, void (Base::*method)(Args...)) : target_(target) {
        using Method = void (T::*)(Args...);
        Method m = method;
        static_assert(sizeof(Method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &m, sizeof m);
        invoke_ = &Callback::template call<T>;
    }

    explicit operator bool() const { return invoke_ != nullptr && target_ != nullptr; }
    void operator()(Args... args) const {
        if (*this) invoke_(target_, method_, args...);
    }
    void* target() const { return target_; }

    bool operator==(const Callback& other) const {
        return target_ == other.target_ && invoke_ == other.invoke_ &&
               std::memcmp(method_, other.method_, sizeof method_) == 0;
    }
    bool operator!=(const Callback& other) const { return !(*this == other); }

private:
    template <class T>
    static void call(void* target, const unsigned char* method, Args... args) {
        void (T::*m)(Args...);
        std::memcpy(&m, method, sizeof m);
        (static_cast<T*>(target)->*m)(args...);
    }

    void* target_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    void (*invoke_)(void*, const unsigned char*, Args...) = nullptr;
};

// Shorthand: makeCallback(this, &Dialog::onClose).
template <class T, class Base, class... Args>
Callback<Args...> makeCallback(T* target, void (Base::*method)(Args...)) {
    return Callback<Args...>(target, method);
}
