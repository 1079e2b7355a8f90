/*
 * Keeps observers in registration order and calls the matching ones when a name is posted. Each
 * post works on its own list of shared pointers, while removal marks the observer as dead and
 * takes it out of the main list. The two together let callbacks edit the list during a post. No
 * lock is taken, so calls must not overlap across threads.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback,
                                     const Ref* sender) {
    // The sender is not part of the key: a second registration for the same target and name is
    // dropped even if its sender or callback differs.
    if (hasObserver(target, name))
        return;
    _observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback), sender}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = std::find_if(_observers.begin(), _observers.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == _observers.end())
        return;
    (*it)->alive = false;
    _observers.erase(it);
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    for (auto& observer : _observers) {
        if (observer->target == target) {
            observer->alive = false;
            ++removed;
        }
    }
    std::erase_if(_observers, [](const auto& o) { return !o->alive; });
    return removed;
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Shared ownership keeps a callback's function object alive even if it removes its own
    // observer while running.
    std::vector<std::shared_ptr<Observer>> receivers;
    for (auto& observer : _observers) {
        if (observer->name == name && (!observer->sender || observer->sender == object)) {
            receivers.push_back(observer);
        }
    }
    if (receivers.empty())
        return;
    // The payload stays alive for the whole post even if an observer drops its last reference.
    if (object)
        object->retain();
    for (auto& observer : receivers) {
        // Tested right before the call, as an earlier receiver may have removed this one.
        if (observer->alive)
            observer->callback(object);
    }
    if (object)
        object->release();
}

}  // namespace eng
