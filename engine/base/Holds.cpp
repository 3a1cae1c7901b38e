/*
 * Keeps a list of reasons, one token for each, and tells the callback when the first arrives and
 * when the last goes. Tokens point weakly at the shared state, so one that outlives its Holds
 * finds nothing to release.
 */
#include "engine/base/Holds.h"

#include <algorithm>
#include <utility>

struct Holds::State {
    struct Reason {
        std::uint64_t id;
        std::string why;
    };
    std::vector<Reason> reasons;
    std::uint64_t nextId = 1;
    std::function<void(bool)> changed;
};

Holds::Holds() : state_(std::make_shared<State>()) {}

Holds::Token Holds::hold(std::string why) {
    // Ids start at 1 and count up, so the 0 of an emptied token matches no reason.
    const std::uint64_t id = state_->nextId++;
    state_->reasons.push_back({id, std::move(why)});
    if (state_->reasons.size() == 1 && state_->changed) {
        auto changed = state_->changed;   // a copy: the call may replace it
        changed(true);
    }
    return Token(state_, id);
}

bool Holds::held() const { return !state_->reasons.empty(); }
std::size_t Holds::count() const { return state_->reasons.size(); }

std::vector<std::string> Holds::reasons() const {
    std::vector<std::string> out;
    for (const auto& r : state_->reasons) out.push_back(r.why);
    return out;
}

void Holds::onChange(std::function<void(bool)> changed) { state_->changed = std::move(changed); }

Holds::Token::Token(Token&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) {
    other.state_.reset();
    other.id_ = 0;
}

Holds::Token& Holds::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // A new reason is already listed by now: assigning hold("b") over the only other token
        // goes from two reasons to one, and the callback is not called.
        release();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.state_.reset();
        other.id_ = 0;
    }
    return *this;
}

bool Holds::Token::active() const {
    auto state = state_.lock();
    if (!state) return false;
    return std::any_of(state->reasons.begin(), state->reasons.end(), [this](const State::Reason& r) { return r.id == id_; });
}

void Holds::Token::release() {
    auto state = state_.lock();
    state_.reset();
    if (!state) return;
    auto& list = state->reasons;
    auto it = std::find_if(list.begin(), list.end(), [this](const State::Reason& r) { return r.id == id_; });
    id_ = 0;
    if (it == list.end()) return;
    // Erased before the callback, so held() is already false inside it; the local `state` keeps
    // the list alive even if the callback destroys the Holds.
    list.erase(it);
    if (list.empty() && state->changed) {
        auto changed = state->changed;
        changed(false);
    }
}
