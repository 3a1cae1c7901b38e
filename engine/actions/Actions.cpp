/*
 * Builds the ready-made actions: some change a node's position, scale, rotation, skew, opacity,
 * frame or visibility, some call back, and some wrap other actions to chain, combine, repeat,
 * speed up or ease them. A create function stores the goal, startWithTarget reads the node's
 * present state, and update(t) works out the value in between. Wrappers retain what they wrap and
 * pass start, progress and stop on to it. As a callback may end the whole action during an update,
 * sequences, parallels and repeats look at target_ again before they go on.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace {
constexpr double kEps = Action::kTimeEpsilon;
constexpr float kPi = 3.14159265358979323846f;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Moves that stack: a change made to the position by someone else meanwhile is kept.
Vec2 stackedStart(Node* target, Vec2 start, Vec2 previous) { return start + (target->position() - previous); }
}  // namespace

// ---------------- MoveBy / MoveTo ----------------
MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy(duration);
    a->delta_ = delta;
    return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->position();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Shifts the start by whatever others did to the position since the last update. With start
    // 10, previous 30 and the node now at 35, the start becomes 15, so the extra 5 lasts to the
    // end.
    start_ = stackedStart(target_, start_, previous_);
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}
Action* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* a = new MoveTo(duration);
    a->end_ = position;
    return autoreleased(a);
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at the start, not in create, so the same action can run again from another place.
    // A push from elsewhere during the move still adds up: pushed by 5, the node ends 5 beyond
    // end_.
    delta_ = end_ - target->position();
}
Action* MoveTo::clone() const { return MoveTo::create(duration_, end_); }

// ---------------- JumpBy / JumpTo ----------------
JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto* a = new JumpBy(duration);
    a->delta_ = delta;
    a->height_ = height;
    // With 0 jumps the arc below would stay flat, so there is at least one.
    a->jumps_ = std::max(jumps, 1);
    return autoreleased(a);
}
void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->position();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // frac is the progress within the present jump, and 4 * frac * (1 - frac) is a parabola that
    // is 0 at both ends and 1 in the middle. With 2 jumps and height 50, t = 0.25 gives frac 0.5
    // and the full 50, and t = 0.5 is back on the straight line along delta_.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1) frac = 0;
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    start_ = stackedStart(target_, start_, previous_);
    Vec2 p = start_ + Vec2(delta_.x * t, y);
    target_->setPosition(p);
    previous_ = p;
}
Action* JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    auto* a = new JumpTo(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = std::max(jumps, 1);
    return autoreleased(a);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow JumpBy::startWithTarget, and replaces delta_ on every start, so a restart aims
    // at end_ from wherever the node is then.
    delta_ = end_ - target->position();
}
Action* JumpTo::clone() const { return JumpTo::create(duration_, end_, height_, jumps_); }

// ---------------- Bezier ----------------
namespace {
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierPath& path) {
    auto* a = new BezierBy(duration);
    a->path_ = path;
    return autoreleased(a);
}
void BezierBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->position();
}
void BezierBy::update(float t) {
    if (!target_) return;
    // The curve is an offset from the start, hence the 0 as its first point; that lets
    // stackedStart move the whole curve when the node is pushed.
    float x = bezierAt(0, path_.control1.x, path_.control2.x, path_.end.x, t);
    float y = bezierAt(0, path_.control1.y, path_.control2.y, path_.end.y, t);
    start_ = stackedStart(target_, start_, previous_);
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}
Action* BezierBy::clone() const { return BezierBy::create(duration_, path_); }

BezierTo* BezierTo::create(float duration, const BezierPath& path) {
    auto* a = new BezierTo(duration);
    a->absolute_ = path;
    return autoreleased(a);
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->position();
    // update expects points relative to the start, so the fixed ones are converted here. absolute_
    // stays as it was, which keeps restarts and clones right: an end of 100 from a node at 30
    // becomes 70.
    path_ = {absolute_.control1 - s, absolute_.control2 - s, absolute_.end - s};
}
Action* BezierTo::clone() const { return BezierTo::create(duration_, absolute_); }

// ---------------- Scale ----------------
ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // Written from the stored start, not from the present scale, so rounding does not pile up; a
    // scale set by someone else meanwhile is overwritten, unlike with the moves.
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}
Action* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = new ScaleBy(duration);
    a->endX_ = fx;  // factors here
    a->endY_ = fy;
    return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
    // Turns the factor into a difference: from scale 2 with factor 1.5 the delta is 2 * 1.5 - 2 =
    // 1, and the node ends at 3. A second run starts from 3 and ends at 4.5.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}
Action* ScaleBy::clone() const { return ScaleBy::create(duration_, endX_, endY_); }

// ---------------- Rotate ----------------
RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo(duration);
    a->end_ = degrees;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    float raw = end_ - start_;
    // Takes the short way round. From 350 to 10 raw is -340, which is below -180 and becomes 20,
    // so the node turns on to 370 rather than back through 340 degrees. The final rotation can
    // thus differ from end_ by full turns.
    delta_ = std::fmod(raw, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
    // Exactly half a turn either way: keep turning the way the angles go (0 -> 180 -> 360 spins on).
    if (std::fabs(delta_) == 180) delta_ = raw >= 0 ? 180.0f : -180.0f;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
Action* RotateTo::clone() const { return RotateTo::create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy(duration);
    // Kept as given, with no reduction to half a turn: 720 spins the node round twice.
    a->delta_ = degrees;
    return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
Action* RotateBy::clone() const { return RotateBy::create(duration_, delta_); }

// ---------------- Skew ----------------
SkewTo* SkewTo::create(float duration, float sx, float sy) {
    auto* a = new SkewTo(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
void SkewTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->skewX();
    startY_ = target->skewY();
    // The differences belong to this run; endX_ and endY_ stay untouched for a restart or a clone.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(startX_ + deltaX_ * t);
    target_->setSkewY(startY_ + deltaY_ * t);
}
Action* SkewTo::clone() const { return SkewTo::create(duration_, endX_, endY_); }

SkewBy* SkewBy::create(float duration, float dx, float dy) {
    auto* a = new SkewBy(duration);
    a->deltaX_ = dx;
    a->deltaY_ = dy;
    return autoreleased(a);
}
// The deltas come from create and are not touched here, so each run adds the same skew to whatever
// the node has by then.
void SkewBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->skewX();
    startY_ = target->skewY();
}
Action* SkewBy::clone() const { return SkewBy::create(duration_, deltaX_, deltaY_); }

// ---------------- Fade ----------------
FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = new FadeTo(duration);
    a->end_ = opacity;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
    // An ease may hand in a t outside 0..1, so the value can leave the byte range; without the
    // clamp 280 would wrap to 24 in the cast. Rounding instead of cutting off makes half of 255
    // come out as 128.
    target_->setOpacity(static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)));
}
Action* FadeTo::clone() const { return FadeTo::create(duration_, end_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn(duration);
    a->end_ = 255;
    return autoreleased(a);
}
Action* FadeIn::clone() const { return FadeIn::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut(duration);
    a->end_ = 0;
    return autoreleased(a);
}
Action* FadeOut::clone() const { return FadeOut::create(duration_); }

// ---------------- Animation ----------------
Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops, bool restore) {
    auto* a = new Animation;
    // Null frames are left out, so frames_ can be shorter than the list passed in, or empty. The
    // ones kept are retained here and released by the destructor.
    for (SpriteFrame* f : frames) {
        if (!f) continue;
        f->retain();
        a->frames_.push_back(f);
    }
    a->delay_ = delay;
    a->loops_ = std::max(loops, 1u);
    a->restore_ = restore;
    a->autorelease();
    return a;
}
Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

FrameAnimation* FrameAnimation::create(Animation* animation) {
    // Past this point animation_ is set for good, which is why the other methods use it without a
    // test.
    if (!animation) return nullptr;
    auto* a = new FrameAnimation(animation->duration());
    animation->retain();
    a->animation_ = animation;
    return autoreleased(a);
}
FrameAnimation::~FrameAnimation() {
    if (original_) original_->release();
    if (animation_) animation_->release();
}
void FrameAnimation::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // -1 matches no index, so the first update sets a frame even if it is the first one.
    shown_ = -1;
    SpriteFrame* current = nullptr;
    if (auto* display = dynamic_cast<FrameDisplay*>(target)) current = display->displayFrame();
    // The frame showing now is held until stop(), which may need to put it back. A target that
    // cannot show frames leaves this null.
    assignRetained(original_, current);
    setDuration(animation_->duration());
}
void FrameAnimation::update(float t) {
    auto* display = dynamic_cast<FrameDisplay*>(target_);
    const auto& frames = animation_->frames();
    if (!display || frames.empty()) return;
    std::size_t total = frames.size() * animation_->loops();
    // Counts frames over all loops. With 4 frames and 2 loops the total is 8: t = 0.5 gives unit
    // 4, which is frame 0 of the second loop. The small addition keeps a t that rounding left just
    // short of a boundary from showing the old frame for longer.
    auto unit = static_cast<std::size_t>(std::floor(static_cast<double>(t) * static_cast<double>(total) + 1e-4));
    // t = 1 would give unit 8 of 8 and wrap round to frame 0; held at 7, the animation ends on its
    // last frame.
    if (unit >= total) unit = total - 1;
    int index = static_cast<int>(unit % frames.size());
    // The display is touched when the index changes, not on every update, so a frame set by
    // someone else in between stays until then.
    if (index != shown_) {
        shown_ = index;
        display->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
    }
}
void FrameAnimation::stop() {
    // Has to come before the base stop, which clears target_ and with it the way to the display.
    if (animation_->restoresOriginalFrame()) {
        if (auto* display = dynamic_cast<FrameDisplay*>(target_)) display->setDisplayFrame(original_);
    }
    assignRetained(original_, static_cast<SpriteFrame*>(nullptr));
    IntervalAction::stop();
}
Action* FrameAnimation::clone() const { return FrameAnimation::create(animation_); }

// ---------------- Delay / CallBack / Show / Hide / RemoveSelf ----------------
Delay* Delay::create(float duration) { return autoreleased(new Delay(duration)); }
Action* Delay::clone() const { return Delay::create(duration_); }

CallBack* CallBack::create(Callback<> callback) {
    auto* a = new CallBack;
    a->plain_ = callback;
    return autoreleased(a);
}
CallBack* CallBack::create(Callback<Node*> callback) {
    auto* a = new CallBack;
    a->withNode_ = callback;
    return autoreleased(a);
}
CallBack* CallBack::create(Callback<Node*, void*> callback, void* data) {
    auto* a = new CallBack;
    a->withData_ = callback;
    a->data_ = data;
    return autoreleased(a);
}
CallBack* CallBack::create(std::function<void()> function) {
    auto* a = new CallBack;
    a->function_ = std::move(function);
    return autoreleased(a);
}
// A create function fills one of the four kinds, so the order of the tests does not matter for
// what is called. With an empty callback nothing happens.
void CallBack::update(float) {
    Node* target = target_;
    if (plain_) plain_();
    else if (withNode_) withNode_(target);
    else if (withData_) withData_(target, data_);
    else if (function_) function_();
}
// Copies all four kinds, as it need not know which is set. data_ is copied as a pointer: the clone
// hands its callback the same data, which must outlive both, and nothing here frees it.
Action* CallBack::clone() const {
    auto* a = new CallBack;
    a->plain_ = plain_;
    a->withNode_ = withNode_;
    a->withData_ = withData_;
    a->data_ = data_;
    a->function_ = function_;
    return autoreleased(a);
}

Show* Show::create() { return autoreleased(new Show); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Action* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return autoreleased(new Hide); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Action* Hide::clone() const { return Hide::create(); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf); }
void RemoveSelf::update(float) {
    // If the removal also stops the node's actions, a sequence around this step finds its target_
    // null afterwards and ends there.
    if (target_) target_->removeFromParent(true);
}
Action* RemoveSelf::clone() const { return RemoveSelf::create(); }

// ---------------- Sequence ----------------
// Effects make several sequences for every bubble that goes: the lists are read in place, and
// the steps take their room once.
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return make(actions.begin(), actions.size());
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return make(actions.data(), actions.size());
}
// Lays the steps end to end on one time line. Durations of 0.5, 0 and 1 give the spans 0 to 0.5,
// 0.5 to 0.5 and 0.5 to 1.5. The spans are fixed here, so a duration changed on a step later does
// not move them. Null actions are skipped, and an empty list gives a sequence of length 0.
Sequence* Sequence::make(FiniteTimeAction* const* actions, std::size_t count) {
    auto* s = new Sequence(0);
    s->steps_.reserve(count);
    double total = 0;
    for (FiniteTimeAction* a : std::span<FiniteTimeAction* const>(actions, count)) {
        if (!a) continue;
        a->retain();
        double begin = total;
        total += a->duration();
        s->steps_.push_back({a, begin, total});
    }
    s->duration_ = static_cast<float>(total);
    return autoreleased(s);
}
Sequence::~Sequence() {
    for (auto& st : steps_) st.action->release();
}
// Starts no step yet: update starts each one when its turn comes, so that a MoveTo, say, reads the
// position the steps before it left behind.
void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}
void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    // At the end duration_ is used directly, so a rounded product cannot fall short of the last
    // step's end.
    double time = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    // One update can pass through several steps, so a long frame skips none. With steps of 0.5 s,
    // a callback and 1 s, a jump to 0.6 s finishes the first, runs the callback and gives the
    // third t = 0.1.
    while (current_ < steps_.size()) {
        const Step& st = steps_[current_];
        FiniteTimeAction* a = st.action;
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        // A step of no length has its end at its begin, so it is started, updated with 1 and
        // stopped within the update that reaches it.
        if (time + kEps >= st.end) {
            a->update(1);
            if (!target_) return;  // the step stopped the whole sequence
            // Stopped before current_ moves on, so each finished step has been stopped by the time
            // the next one starts.
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        double d = st.end - st.begin;
        a->update(static_cast<float>(d > 0 ? (time - st.begin) / d : 1.0));
        return;
    }
}
void Sequence::stop() {
    // Finished steps have had their stop() in update, so at most the running one is left. Moving
    // current_ to the end then keeps a later update from running anything until the next start.
    if (current_ < steps_.size() && currentStarted_) steps_[current_].action->stop();
    current_ = steps_.size();
    currentStarted_ = false;
    IntervalAction::stop();
}
Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // The copies are autoreleased and live long enough for make to retain them; copying the steps
    // themselves would let two sequences drive the same objects.
    for (auto& st : steps_) copies.push_back(static_cast<FiniteTimeAction*>(st.action->clone()));
    return Sequence::create(copies);
}

// ---------------- Parallel ----------------
Parallel* Parallel::create(std::initializer_list<FiniteTimeAction*> actions) {
    return make(actions.begin(), actions.size());
}
Parallel* Parallel::create(const std::vector<FiniteTimeAction*>& actions) {
    return make(actions.data(), actions.size());
}
Parallel* Parallel::make(FiniteTimeAction* const* actions, std::size_t count) {
    auto* p = new Parallel(0);
    p->actions_.reserve(count);
    float longest = 0;
    for (FiniteTimeAction* a : std::span<FiniteTimeAction* const>(actions, count)) {
        if (!a) continue;
        a->retain();
        p->actions_.push_back(a);
        // The whole lasts as long as its longest member: 0.2 s beside 1 s makes 1 s.
        longest = std::max(longest, a->duration());
    }
    p->duration_ = longest;
    return autoreleased(p);
}
Parallel::~Parallel() {
    for (auto* a : actions_) a->release();
}
void Parallel::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All members start together and read the node as it is now, whereas a sequence starts its
    // steps one by one.
    for (auto* a : actions_) a->startWithTarget(target);
}
void Parallel::update(float t) {
    double time = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Tested for each member, since the one before may have stopped the whole action.
        if (!target_) return;
        if (finished_[i]) continue;
        double d = actions_[i]->duration();
        // A member gets its last update(1) when its own time is up. With 0.2 s beside 1 s, t = 0.5
        // means 0.5 s: the short one ends, the long one gets 0.5. For a member of no length end is
        // true from time 0 on, so time / d is not reached there.
        bool end = time + kEps >= d;
        actions_[i]->update(end ? 1.0f : static_cast<float>(time / d));
        if (end) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}
void Parallel::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    IntervalAction::stop();
}
Action* Parallel::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return Parallel::create(copies);
}

// ---------------- Repeat / Forever / Speed ----------------
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    // With times = 0 the duration is 0, and startWithTarget leaves the inner action alone.
    auto* r = new Repeat(action->duration() * static_cast<float>(times));
    action->retain();
    r->inner_ = action;
    r->times_ = times;
    return autoreleased(r);
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}
void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    double inner = inner_->duration();
    double time = t >= 1 ? static_cast<double>(duration_) : static_cast<double>(t) * duration_;
    while (done_ < times_) {
        // The end of the round in progress. With an inner action of 0.5 s and 3 rounds, 1.2 s
        // finishes the rounds ending at 0.5 and 1.0 and gives the third (1.2 - 1.0) / 0.5 = 0.4.
        // An inner action of no length runs all its rounds in one update.
        double end = (done_ + 1) * inner;
        if (time + kEps >= end) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            ++done_;
            // The inner action is started again for each round, so a MoveBy goes on from where the
            // last round ended. After the last round it stays stopped, which is what stop() takes
            // done_ == times_ to mean.
            if (done_ < times_) inner_->startWithTarget(target);
            continue;
        }
        inner_->update(static_cast<float>((time - done_ * inner) / inner));
        return;
    }
}
void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    done_ = times_;
    IntervalAction::stop();
}
Action* Repeat::clone() const { return Repeat::create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

Forever* Forever::create(IntervalAction* action) {
    if (!action) return nullptr;
    auto* f = new Forever;
    action->retain();
    f->inner_ = action;
    return autoreleased(f);
}
Forever::~Forever() {
    if (inner_) inner_->release();
}
void Forever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}
void Forever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    // Every round ends exactly on time: what is left over goes into the next round.
    int rounds = 0;
    // target_ is tested because the inner action may have stopped this one. The limit bounds the
    // work of one step when a long delta meets a very short action; time beyond it is dropped.
    while (target_ && inner_->isDone() && rounds++ < 1000) {
        // Read before the restart, which sets the inner elapsed time back to 0. A 0.5 s action
        // that reached 0.6 s leaves 0.1 s for the next round.
        double left = inner_->overshoot();
        inner_->stop();
        inner_->startWithTarget(target);
        // An action of no length would be done again at once, so it gets one round per step. With
        // next to nothing left over, the new round waits for the next frame.
        if (inner_->duration() <= 0 || left <= kEps) break;
        inner_->step(static_cast<float>(left));
    }
}
void Forever::stop() {
    inner_->stop();
    Action::stop();
}
Action* Forever::clone() const { return Forever::create(static_cast<IntervalAction*>(inner_->clone())); }

Speed* Speed::create(Action* action, float speed) {
    if (!action) return nullptr;
    auto* s = new Speed;
    action->retain();
    s->inner_ = action;
    s->speed_ = speed;
    return autoreleased(s);
}
Speed::~Speed() {
    if (inner_) inner_->release();
}
void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}
// Keeps no time of its own: at speed 2 a delta of 0.1 s advances the inner action by 0.2 s, and
// isDone asks the inner action.
void Speed::step(float dt) { inner_->step(dt * speed_); }
bool Speed::isDone() const { return inner_->isDone(); }
void Speed::stop() {
    inner_->stop();
    Action::stop();
}
Action* Speed::clone() const { return Speed::create(inner_->clone(), speed_); }

// ---------------- Easing ----------------
EaseAction::~EaseAction() {
    if (inner_) inner_->release();
}
// Expects a non-null inner and an action that has none yet. The duration is copied here, so a
// later change to the inner one's duration does not reach the ease.
void EaseAction::setInner(IntervalAction* inner) {
    inner->retain();
    inner_ = inner;
    duration_ = inner->duration();
}
void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}
// The inner action is started but not stepped: this action's clock gives t, and the inner one sees
// the eased value. Its own elapsed time stays 0.
void EaseAction::update(float t) { inner_->update(ease(t)); }
void EaseAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

namespace {
template <class E>
E* makeEase(IntervalAction* inner) {
    if (!inner) return nullptr;
    auto* e = new E;
    e->autorelease();
    return e;
}
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

BackOutEase* BackOutEase::create(IntervalAction* action) {
    auto* e = makeEase<BackOutEase>(action);
    if (e) e->setInner(action);
    return e;
}
// Runs past the goal and settles back. At t = 0.5 the shifted t is -0.5, giving 0.25 * (1.70158 -
// 1.35079) + 1, about 1.088. The early return makes the end exactly 1.
float BackOutEase::ease(float t) const {
    if (t >= 1) return 1;
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
Action* BackOutEase::clone() const { return BackOutEase::create(static_cast<IntervalAction*>(inner_->clone())); }

BackInEase* BackInEase::create(IntervalAction* action) {
    auto* e = makeEase<BackInEase>(action);
    if (e) e->setInner(action);
    return e;
}
// Backs away before going forward: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so the
// inner action must cope with a negative t.
float BackInEase::ease(float t) const {
    if (t >= 1) return 1;
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
Action* BackInEase::clone() const { return BackInEase::create(static_cast<IntervalAction*>(inner_->clone())); }

EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    auto* e = makeEase<EaseIn>(action);
    if (e) {
        e->setInner(action);
        e->rate_ = rate;
    }
    return e;
}
// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25. Rate 1 changes nothing.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
Action* EaseIn::clone() const { return EaseIn::create(static_cast<IntervalAction*>(inner_->clone()), rate_); }

EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    auto* e = makeEase<EaseOut>(action);
    if (e) {
        e->setInner(action);
        e->rate_ = rate;
    }
    return e;
}
// The inverse of EaseIn at the same rate, so it starts fast: with rate 2, t = 0.25 gives 0.5. The
// rate must not be 0.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }
Action* EaseOut::clone() const { return EaseOut::create(static_cast<IntervalAction*>(inner_->clone()), rate_); }

EaseInOut* EaseInOut::create(IntervalAction* action, float rate) {
    auto* e = makeEase<EaseInOut>(action);
    if (e) {
        e->setInner(action);
        e->rate_ = rate;
    }
    return e;
}
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}
Action* EaseInOut::clone() const { return EaseInOut::create(static_cast<IntervalAction*>(inner_->clone()), rate_); }

SineInOutEase* SineInOutEase::create(IntervalAction* action) {
    auto* e = makeEase<SineInOutEase>(action);
    if (e) e->setInner(action);
    return e;
}
// Half a cosine wave moved into 0..1: t = 0.25 gives about 0.146, t = 0.5 gives 0.5, and the speed
// is 0 at both ends.
float SineInOutEase::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1.0f); }
Action* SineInOutEase::clone() const { return SineInOutEase::create(static_cast<IntervalAction*>(inner_->clone())); }
