#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Runs the actions of every node. An action added during frame N first steps in frame N+1;
// actions step in the order their targets first got one, and within a target in the order
// they were added. A removed action (or one of a removed target) never steps again.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void beginFrame(uint64_t frame) { _frame = frame; }
    void update(float dt);

private:
    struct Slot {
        Action* action;
        uint64_t addedFrame;
    };
    struct Entry {
        Node* target = nullptr;
        bool paused = false;
        std::vector<Slot> slots;
        bool hasLive() const;
    };

    void clearSlot(Slot& slot, bool stop);
    void compact();
    Entry* find(const Node* target) const;

    std::unordered_map<const Node*, std::unique_ptr<Entry>> _entries;
    std::vector<Entry*> _order;
    uint64_t _frame = 0;
    bool _updating = false;
    bool _needsCompaction = false;
};

}  // namespace eng
