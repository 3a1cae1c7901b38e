/*
 * Keeps the tree of nodes, works out their transforms, runs their life cycle and drawing, and
 * passes timers and actions on to the Director's scheduler and action manager. The child list
 * stays sorted by z, then by arrival number, and drawing depends on that order. Entering and
 * leaving walk down the tree, setting the running flag and resuming or pausing each node's timers
 * and actions. Work given to a node that is paused or not running is registered as paused, and
 * entering or resuming sets it going.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Holds.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
Scheduler& scheduler() { return Director::instance().scheduler(); }
ActionManager& actions() { return Director::instance().actionManager(); }
}  // namespace

Node::Node() = default;

Node* Node::create() { return initAndAutorelease(new Node); }

bool Node::init() { return true; }

Node::~Node() {
    // Whatever still refers to this node lets go of it. An action entry left is a dead one
    // (a live entry holds its node), waiting to be compacted away.
    if (actionEntry_) actionEntry_->target = nullptr;
    if (everScheduled()) scheduler().unscheduleAllFor(this);
    // The parent pointer is cleared before the release because a child that something else retains
    // outlives this node and must not point back at it.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
Vec2 Node::anchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
void Node::setPositionsByCorner(bool byCorner) { byCorner_ = byCorner; }
void Node::setContentSize(Size size) { contentSize_ = size; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setSkewX(float degrees) { skewX_ = degrees; }
void Node::setSkewY(float degrees) { skewY_ = degrees; }
void Node::setOpacity(unsigned char opacity) { opacity_ = opacity; }

// Recurses upwards while each parent cascades. The added 127 rounds the division: 128 under a
// parent shown at 128 gives (16384 + 127) / 255 = 64, and 255 under 255 stays 255.
unsigned char Node::displayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) {
        unsigned parentShown = parent_->displayedOpacity();
        return static_cast<unsigned char>((opacity_ * parentShown + 127) / 255);
    }
    return opacity_;
}

void Node::setUserObject(Ref* object) { assignRetained(userObject_, object); }

// ---- tree ----
void Node::insertSorted(Node* child) {
    // Most children come last (the newest of the highest z): no search through the others.
    if (children_.empty() || (child->zOrder_ >= children_.back()->zOrder_ && child->arrival_ > children_.back()->arrival_)) {
        children_.push_back(child);
        return;
    }
    // A reordered child keeps its arrival number, so it can belong before others of equal z. With
    // A and B both at z 0, moving A to z 1 and back puts it ahead of B again.
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    children_.insert(pos, child);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        logLine("addChild: the child already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    insertSorted(child);
    // Under a parent that is not running the child is only stored; the parent's own onEnter()
    // enters it later.
    if (running_) {
        child->onEnter();
        child->onEnterFinished();
    }
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    // Searched from the end: the children that go are mostly the late ones (effects, labels, the
    // lowest bubbles of a board), and so the erase moves few others too.
    auto found = std::find(children_.rbegin(), children_.rend(), child);
    if (found == children_.rend()) return;
    // The base of a reverse iterator points one past its element: for B in A, B, C it is C, so one
    // step back gives B.
    auto it = std::prev(found.base());
    // The exit calls come before the detaching, so their handlers still find the parent. The
    // release comes last because it may destroy the child.
    if (child->running_) {
        child->onExitStarting();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) { removeChild(childByTag(tag), cleanupChild); }

// Looks at the list afresh each time round, so children added by an exit handler are removed too.
// Taking the last one means the erase moves no others.
void Node::removeAllChildren(bool cleanupChildren) {
    while (!children_.empty()) removeChild(children_.back(), cleanupChildren);
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; the one-argument addChild() uses this value
        // later.
        zOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    // Taken out before its z changes, since the binary search in insertSorted() needs the
    // remaining list in order. The reference is kept, and no enter or exit calls are made.
    children_.erase(it);
    child->zOrder_ = z;
    insertSorted(child);
}

// ---- transforms ----
Transform Node::localTransform() const {
    // parent <- translate(position) * rotate * skew * scale * translate(-anchor)
    Vec2 anchor = anchorPointInPoints();
    // The last step below subtracts the anchor again, so adding it here puts the corner at the
    // position. For size 100 x 50, anchor (0.5, 0.5) and position (10, 20), the origin is (60, 45)
    // and the unscaled corner lands on (10, 20).
    Vec2 origin = byCorner_ ? position_ + anchor : position_;
    Transform t = Transform::translation(origin.x, origin.y);
    if (rotation_ != 0) t = t * Transform::rotation(rotation_);
    if (skewX_ != 0 || skewY_ != 0) {
        Transform skew{1, std::tan(skewY_ * kDegToRad), std::tan(skewX_ * kDegToRad), 1, 0, 0};
        t = t * skew;
    }
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Transform::scaling(scaleX_, scaleY_);
    if (anchor.x != 0 || anchor.y != 0) t = t * Transform::translation(-anchor.x, -anchor.y);
    return t;
}

Transform Node::worldTransform() const {
    Transform t = localTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last. Nothing is cached; every call walks the whole chain.
    for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Transform Node::worldToNodeTransform() const { return worldTransform().inverse(); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return worldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Rect Node::boundingBox() const { return localTransform().applyRect(Rect({0, 0}, contentSize_)); }
Rect Node::worldBoundingBox() const { return worldTransform().applyRect(Rect({0, 0}, contentSize_)); }

// ---- life cycle ----
namespace {
// The children as they are now, for a walk during which a child may add or remove siblings; a
// few are copied onto the stack (effects enter and leave with a handful many times a second).
class ChildrenNow {
public:
    explicit ChildrenNow(const std::vector<Node*>& children) : size_(children.size()) {
        if (size_ <= kInline) {
            std::copy(children.begin(), children.end(), inline_);
        } else {
            heap_ = children;
        }
    }
    Node* const* begin() const { return size_ <= kInline ? inline_ : heap_.data(); }
    Node* const* end() const { return begin() + size_; }

private:
    static constexpr std::size_t kInline = 16;
    std::size_t size_;
    Node* inline_[kInline];
    std::vector<Node*> heap_;
};
}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added during it is entered by addChild() itself. The running
    // test below keeps a child entered that way from entering twice.
    running_ = true;
    if (!paused_) {
        if (everScheduled()) scheduler().resumeTarget(this);
        if (everAnimated()) actions().resumeTarget(this);
    }
    for (Node* child : ChildrenNow(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterFinished() {
    for (Node* child : ChildrenNow(children_))
        if (child->parent_ == this) child->onEnterFinished();
}

void Node::onExitStarting() {
    for (Node* child : ChildrenNow(children_))
        if (child->parent_ == this) child->onExitStarting();
}

void Node::onExit() {
    // Cleared first, so a child added during the walk is not entered. The paused flag is left
    // alone: a paused node stays paused when it enters again.
    running_ = false;
    if (everScheduled()) scheduler().pauseTarget(this);
    if (everAnimated()) actions().pauseTarget(this);
    for (Node* child : ChildrenNow(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    if (everAnimated()) actions().removeAllActionsFrom(this);
    if (everScheduled()) scheduler().unscheduleAllFor(this);
    // Goes over the list itself and not a copy, so an override of cleanup() must not add or remove
    // siblings.
    for (Node* child : children_) child->cleanup();
}

// ---- scheduling ----
void Node::update(float) {}

void Node::scheduleUpdate(int priority) {
    scheduler().scheduleUpdate(this, Callback<float>(this, &Node::update), priority, !running_ || paused_);
}
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::schedule(Callback<float> callback, float interval, unsigned repeat, float delay) {
    scheduler().schedule(callback, this, interval, repeat, delay, !running_ || paused_);
}
void Node::scheduleOnce(Callback<float> callback, float delay) {
    scheduler().scheduleOnce(callback, this, delay, !running_ || paused_);
}
void Node::unschedule(Callback<float> callback) { scheduler().unschedule(callback, this); }
bool Node::isScheduled(Callback<float> callback) const {
    return scheduler().isScheduled(callback, const_cast<Node*>(this));
}
void Node::unscheduleAll() { scheduler().unscheduleAllFor(this); }

Holds& Node::holds() {
    if (!holds_) holds_ = std::make_unique<Holds>();
    return *holds_;
}

bool Node::isHeld() const { return holds_ && holds_->held(); }

// A node's own hold is tested before its keeps-running flag, so that flag shields only from holds
// further up: a held node stops even when it keeps running.
bool Node::canProcess() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n->holds_ && n->holds_->held()) return false;
        if (n->keepsRunning_) return true;
    }
    return true;
}

void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}
void Node::resume() {
    paused_ = false;
    // Off the running scene only the flag changes; onEnter() then does the resuming.
    if (!running_) return;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// ---- actions ----
Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions().addAction(action, this, !running_ || paused_);
    return action;
}
void Node::stopAllActions() {
    if (everAnimated()) actions().removeAllActionsFrom(this);
}
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::actionByTag(int tag) const { return actions().actionByTag(tag, const_cast<Node*>(this)); }
std::size_t Node::numberOfRunningActions() const {
    return everAnimated() ? actions().runningActionCount(const_cast<Node*>(this)) : 0;
}

// ---- drawing ----
void Node::draw(Renderer&, const Transform&, float) {}

void Node::visit(Renderer& renderer, const Transform& parentWorld) {
    // Hides the whole subtree, as the children are visited from here.
    if (!visible_) return;
    Transform world = parentWorld * localTransform();
    float opacity = displayedOpacity() / 255.0f;
    std::size_t i = 0;
    // Stops at the first child with z 0 or more, which the sorting allows: for z -2, -1, 0, 3 two
    // children are drawn, then this node, then the other two.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}
