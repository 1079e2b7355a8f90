/*
 * Counts references and defers releases: an object deletes itself when its count reaches zero, and
 * the pool takes over one reference per added object until clear() gives it back.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    // Not retained, and duplicates are kept: an object added twice is released twice.
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // A local vector, so a clear from inside a release cannot pull storage from under this loop.
    std::vector<Ref*> draining;
    // The spare capacity passes to _objects in the first swap, ready for objects autoreleased
    // during the loop.
    draining.swap(_spare);
    while (!_objects.empty()) {
        draining.swap(_objects);
        for (Ref* object : draining) {
            object->release();
        }
        draining.clear();
    }
    _spare.swap(draining);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace eng
