#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// Reference-counted base of every engine object. A new object starts with one reference;
// create() functions hand it to the autorelease pool so the caller does not own it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Defers one release to the end of the current frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Objects waiting for their deferred release; drained by the Director at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object once; objects autoreleased while draining are released too.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    // Storage that clear() drains through; kept, so a frame's first autorelease allocates nothing.
    std::vector<Ref*> _spare;
};

template <typename T>
void safeRelease(T*& ref) {
    if (ref) {
        ref->release();
        ref = nullptr;
    }
}

// Builds a T with init(args...), autoreleased; null when init fails. The common create() body.
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
