/*
 * Keeps an object alive by holding one counted reference, taken on assignment and given back on
 * reset or destruction.
 */
#pragma once

#include "engine/base/Ref.h"

namespace board {

// A pointer that keeps one reference to what it points at.
template <typename T>
class Retained {
public:
    Retained() = default;
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    ~Retained() { reset(); }

    void reset(T* object = nullptr) {
        if (object == _object)
            return;
        // The new object is retained before the old one is released, and the member is switched in
        // between, so a destructor run by the release already sees the new pointer.
        if (object)
            object->retain();
        T* old = _object;
        _object = object;
        if (old)
            old->release();
    }
    Retained& operator=(T* object) {
        reset(object);
        return *this;
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

}  // namespace board
