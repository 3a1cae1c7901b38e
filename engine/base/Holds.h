#pragma once
// Counted, named reasons to stand still. Each holder takes a Token for its own reason and
// releases that token and no other, so one holder's release can never undo another's hold.
// A token released twice, or outliving the Holds it came from, does nothing more. held() is
// true while any token is live; reasons() names them (for tests and logs), oldest first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Holds {
    struct State;

public:
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;   // releases what this token held first
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { release(); }

        void release();                 // this token's hold only; again = nothing
        bool active() const;            // still holding

    private:
        friend class Holds;
        Token(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        std::uint64_t id_ = 0;
    };

    Holds();
    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;

    [[nodiscard]] Token hold(std::string why);
    bool held() const;
    std::size_t count() const;
    std::vector<std::string> reasons() const;
    // Called when the holds go from none to some (true) and from some to none (false).
    void onChange(std::function<void(bool held)> changed);

private:
    std::shared_ptr<State> state_;
};
