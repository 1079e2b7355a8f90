/*
 * Carries out one-shot actions whose execute() changes _target at once or calls a stored function,
 * and does nothing when there is no target or function.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace eng {
namespace {
// Lets null through, because new (std::nothrow) yields null when memory runs out; create() then
// returns null as well.
template <typename T>
T* autoreleased(T* action) {
    if (action)
        action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new (std::nothrow) CallFunc(std::move(function)));
}

void CallFunc::execute() {
    // Calling an empty std::function would throw std::bad_function_call, so it is skipped.
    if (_function)
        _function();
}

Show* Show::create() {
    return autoreleased(new (std::nothrow) Show());
}

void Show::execute() {
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new (std::nothrow) Hide());
}

void Hide::execute() {
    if (_target)
        _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new (std::nothrow) RemoveSelf(cleanup));
}

void RemoveSelf::execute() {
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new (std::nothrow) Place(position));
}

void Place::execute() {
    if (_target)
        _target->setPosition(_position);
}

}  // namespace eng
