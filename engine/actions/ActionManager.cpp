/*
 * Runs the actions of all nodes, with one entry per target that holds its slots and pause flag. A
 * map owns the entries and finds them by node, while a list keeps the order in which targets were
 * added. Removing an action only empties its slot; emptied slots and entries are erased by
 * compact, which waits until a running update has finished. That lets an action add or remove
 * actions, even itself, while it is being stepped.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace eng {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

bool ActionManager::Entry::hasLive() const {
    return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.action != nullptr; });
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _entries.find(target);
    return it == _entries.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        auto owned = std::make_unique<Entry>();
        entry = owned.get();
        entry->target = target;
        _entries.emplace(target, std::move(owned));
        _order.push_back(entry);
    }
    // The flag counts only for a target with no live action; otherwise the new action follows the
    // entry's present state.
    if (!entry->hasLive())
        entry->paused = paused;
    action->retain();
    // The slot owns the reference taken above. Its frame stamp keeps update from stepping it until
    // _frame has moved on.
    entry->slots.push_back({action, _frame});
    action->startWithTarget(target);
}

void ActionManager::clearSlot(Slot& slot, bool stop) {
    if (!slot.action)
        return;
    Action* action = slot.action;
    // Emptied before stop and release, so that a removal triggered by either finds nothing here
    // and cannot release the action twice. The slot is not touched again after this, since such
    // calls may also grow the vector.
    slot.action = nullptr;
    _needsCompaction = true;
    // A removed action is stopped, so a sequence removed by one of its own steps goes no further.
    if (stop)
        action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    // Uses the original target because stop clears the other one.
    Entry* entry = find(action->getOriginalTarget());
    if (!entry)
        return;
    for (Slot& slot : entry->slots) {
        if (slot.action == action) {
            clearSlot(slot, true);
            break;
        }
    }
    if (!_updating)
        compact();
}

// Removes the first match only, unlike removeAllActionsByTag.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            clearSlot(slot, true);
            break;
        }
    }
    if (!_updating)
        compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag)
            clearSlot(slot, true);
    }
    if (!_updating)
        compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Slot& slot : entry->slots)
        clearSlot(slot, true);
    entry->paused = false;
    _needsCompaction = true;
    if (!_updating)
        compact();
}

void ActionManager::removeAllActions() {
    for (Entry* entry : _order) {
        for (Slot& slot : entry->slots)
            clearSlot(slot, true);
    }
    _needsCompaction = true;
    if (!_updating)
        compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry)
        return nullptr;
    for (const Slot& slot : entry->slots) {
        if (slot.action && slot.action->getTag() == tag)
            return slot.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry)
        return 0;
    // Emptied slots may linger until the next compact, so the size of the vector would count too
    // many.
    return static_cast<size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                             [](const Slot& s) { return s.action != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Entry* entry : _order)
        count += getNumberOfRunningActionsInTarget(entry->target);
    return count;
}

// Without an entry nothing is remembered: a node paused before its first action depends on the
// `paused` argument of addAction.
void ActionManager::pauseTarget(const Node* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

// Loops by index because a step may append entries or slots and move the storage. While _updating
// is set nothing is erased, so the indexes stay valid.
void ActionManager::update(float dt) {
    _updating = true;
    // Entries and slots appended during the loop belong to this frame and are skipped.
    for (size_t e = 0; e < _order.size(); ++e) {
        Entry* entry = _order[e];
        if (entry->paused || !entry->hasLive())
            continue;
        // Neither the node nor the action may be freed while the action steps.
        Node* target = entry->target;
        target->retain();
        for (size_t i = 0; i < entry->slots.size(); ++i) {
            Action* action = entry->slots[i].action;
            if (!action || entry->slots[i].addedFrame >= _frame)
                continue;
            action->retain();
            action->step(dt);
            // The step may have removed its own action; clearSlot has then stopped and released it
            // already. Otherwise it is stopped here, and the false argument avoids a second stop.
            if (action->isDone() && entry->slots[i].action == action) {
                action->stop();
                clearSlot(entry->slots[i], false);
            }
            action->release();
            // A pause made during a step also holds back the target's remaining actions in this
            // update.
            if (entry->paused)
                break;
        }
        // May destroy the node. The entry outlives it until compact, which uses the pointer only
        // as a map key.
        target->release();
    }
    _updating = false;
    if (_needsCompaction)
        compact();
}

void ActionManager::compact() {
    _needsCompaction = false;
    for (auto it = _order.begin(); it != _order.end();) {
        Entry* entry = *it;
        std::erase_if(entry->slots, [](const Slot& s) { return s.action == nullptr; });
        if (entry->slots.empty()) {
            // The list lets go of the entry before the map, its owner, frees it.
            it = _order.erase(it);
            _entries.erase(entry->target);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
