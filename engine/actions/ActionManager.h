#pragma once
// Runs the actions of every node, once per frame after the scheduler's callbacks. The manager
// retains each running action and its target. Adding, removing and stopping actions from inside
// an action (a call-back) is safe.
#include <cstddef>
#include <vector>

class Action;
class Node;

// What the manager keeps of a node with actions. The node points at its entry, so finding a
// node's actions reads no table (effects start and stop actions on dozens of nodes in a frame,
// each lookup in a table a few cache lines of its own).
struct ActionEntry {
    Node* target = nullptr;   // null once the node is gone: its destructor says so
    std::vector<Action*> actions;   // null = removed, compacted after the frame
    bool paused = false;
    bool dead = false;
    std::size_t live = 0;
};

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);       // the first with the tag
    void removeAllActionsFrom(Node* target);
    void removeAll();
    Action* actionByTag(int tag, Node* target) const;
    std::size_t runningActionCount(Node* target) const;
    std::size_t totalCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    using Entry = ActionEntry;
    Entry* find(Node* target) const;
    void removeAt(Entry* entry, std::size_t index);
    void compact();

    // Every entry, each target's own: its node points at it (Node::actionEntry_) from the first
    // action until the entry is compacted away, then at nothing.
    std::vector<Entry*> entries_;
    // Entries of targets whose actions are over, kept for the next targets: effects start
    // actions on new nodes many times a second.
    std::vector<Entry*> spareEntries_;
    bool needsCompact_ = false;  // something was removed since the last compaction
    int busy_ = 0;  // >0 while iterating: removals only mark, compaction waits
};
