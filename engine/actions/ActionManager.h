#pragma once
// Runs the actions of every node, once per frame after the scheduler's callbacks. The manager
// retains each running action and its target. Adding, removing and stopping actions from inside
// an action (a call-back) is safe.
#include <cstddef>
#include <unordered_map>
#include <vector>

class Action;
class Node;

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
    struct Entry {
        Node* target;
        std::vector<Action*> actions;   // null = removed, compacted after the frame
        bool paused = false;
        bool dead = false;
        std::size_t live = 0;
    };
    Entry* find(Node* target) const;
    void removeAt(Entry* entry, std::size_t index);
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<Node*, Entry*> byTarget_;
    // Entries and map nodes of targets whose actions are over, kept for the next targets:
    // effects start actions on new nodes many times a second.
    std::vector<Entry*> spareEntries_;
    std::vector<std::unordered_map<Node*, Entry*>::node_type> spareKeys_;
    bool needsCompact_ = false;  // something was removed since the last compaction
    int busy_ = 0;  // >0 while iterating: removals only mark, compaction waits
};
