#pragma once
// The scene graph's element. Positions are in the parent's space (points), angles in degrees
// (rotation clockwise), opacity 0-255. A node holds a reference to each child.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

class Action;
struct ActionEntry;
class Holds;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- geometry ---
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 anchorPoint() const { return anchor_; }            // 0..1 of the content size
    void setAnchorPoint(Vec2 anchor);
    Vec2 anchorPointInPoints() const;
    // When true the position places the lower left corner instead of the anchor (rotation and
    // scale still turn about the anchor). Scenes and layers start with true.
    bool positionsByCorner() const { return byCorner_; }
    void setPositionsByCorner(bool byCorner);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }                  // x scale; meaningful when uniform
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    float rotation() const { return rotation_; }            // degrees, clockwise
    void setRotation(float degrees);
    float skewX() const { return skewX_; }                  // degrees
    float skewY() const { return skewY_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    // --- look ---
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    unsigned char opacity() const { return opacity_; }
    virtual void setOpacity(unsigned char opacity);
    // Own opacity times the parent's displayed opacity when the parent cascades.
    unsigned char displayedOpacity() const;
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadesOpacity(bool cascade) { cascadeOpacity_ = cascade; }
    Color3 color() const { return color_; }
    virtual void setColor(Color3 color) { color_ = color; }

    // --- identity ---
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* userObject() const { return userObject_; }       // retained
    void setUserObject(Ref* object);

    // --- tree ---
    Node* parent() const { return parent_; }
    // Sorted by z; equal z in order of arrival (the drawing order).
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    virtual void addChild(Node* child, int z, int tag);
    void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kNoTag); }
    void addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }
    Node* childByTag(int tag) const;                      // the first child with the tag
    // cleanup = stop the child's actions and timers (of its whole subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);                                // re-sorts among its siblings
    void reorderChild(Node* child, int z);

    // --- transforms ---
    Transform localTransform() const;                    // node space -> parent space
    Transform worldTransform() const;                    // node space -> world (design) space
    Transform worldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Rect boundingBox() const;                            // in the parent's space
    Rect worldBoundingBox() const;                       // in world space

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();            // added to a running scene (children first entered after it)
    virtual void onEnterFinished();    // the transition that brought the scene in has ended
    virtual void onExitStarting();     // a transition taking the scene away is starting
    virtual void onExit();             // removed from the running scene
    virtual void cleanup();            // stops actions and timers of the subtree

    // --- scheduling (paused while the node is not running) ---
    virtual void update(float dt);     // called every frame after scheduleUpdate()
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    void schedule(Callback<float> callback, float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0);
    void scheduleOnce(Callback<float> callback, float delay);
    void unschedule(Callback<float> callback);
    bool isScheduled(Callback<float> callback) const;
    void unscheduleAll();
    // Holds the timers, update and actions of this node only (not its children), also across
    // leaving and re-entering the scene, until resume().
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Counted reasons that stand this node's whole subtree still: while any is held, no timer,
    // update or action of the node or of a node beneath it advances, except beneath a node that
    // keeps running (a dialog's host above a held screen). Made on first use.
    Holds& holds();
    bool isHeld() const;                 // a hold is held on this node itself
    void setKeepsRunning(bool keeps) { keepsRunning_ = keeps; }
    bool keepsRunning() const { return keepsRunning_; }
    // False while this node or an ancestor (up to the nearest node that keeps running) is held.
    bool canProcess() const override;

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- drawing ---
    // Draws this node alone; `world` is its node-to-world transform, `opacity` its displayed
    // opacity as 0..1. The base node draws nothing.
    virtual void draw(Renderer& renderer, const Transform& world, float opacity);
    // Draws the subtree: children with negative z, the node, then the others.
    virtual void visit(Renderer& renderer, const Transform& parentWorld);

protected:
    Node();
    void insertSorted(Node* child);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool byCorner_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool cascadeOpacity_ = false;
    bool keepsRunning_ = false;
    std::unique_ptr<Holds> holds_;
    unsigned char opacity_ = 255;
    Color3 color_;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    unsigned nextArrival_ = 0;

private:
    friend class ActionManager;
    ActionEntry* actionEntry_ = nullptr;   // the action manager's entry of this node, or null
};
