#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Ref;

// String-named notifications with an optional object payload. Observers are keyed by target;
// observers may be added or removed while a notification is being posted: one removed
// during a post is not called afterwards, one added during a post waits for the next.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    static NotificationCenter& getInstance();

    // Adds `callback` for `name` unless `target` already observes `name`. With a `sender`,
    // only posts whose object is that sender reach it.
    void addObserver(const void* target, const std::string& name, Callback callback,
                     const Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
        const Ref* sender;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace eng
