/*
 * Keeps a table of C++ functions keyed by class path, name and descriptor, and a log of the calls
 * made through callStatic. A call looks up its function, logs whether it was found, and then runs
 * it. One mutex guards both the table and the log, and the queries return copies, so a caller can
 * walk a result while new calls arrive.
 */
#include "testsupport/FakeHost.h"

namespace eng::jni {

void FakeHost::registerMethod(const std::string& classPath, const std::string& name,
                              const std::string& descriptor, Method method) {
    std::lock_guard lock(_mutex);
    _methods[Key(classPath, name, descriptor)] = std::move(method);
}

void FakeHost::answer(const std::string& classPath, const std::string& name, const std::string& descriptor,
                      JavaResult value) {
    // Takes no lock here, because registerMethod locks the mutex itself and a std::mutex must not
    // be locked twice by one thread.
    registerMethod(classPath, name, descriptor, [value](const JavaArgs&) { return value; });
}

void FakeHost::removeMethod(const std::string& classPath, const std::string& name,
                            const std::string& descriptor) {
    std::lock_guard lock(_mutex);
    _methods.erase(Key(classPath, name, descriptor));
}

void FakeHost::clearMethods() {
    std::lock_guard lock(_mutex);
    _methods.clear();
}

std::vector<FakeHost::Call> FakeHost::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<FakeHost::Call> FakeHost::callsOf(const std::string& classPath, const std::string& name) const {
    std::lock_guard lock(_mutex);
    std::vector<Call> matching;
    for (const Call& call : _calls)
        if (call.classPath == classPath && call.name == name)
            matching.push_back(call);
    return matching;
}

size_t FakeHost::callCount(const std::string& classPath, const std::string& name) const {
    return callsOf(classPath, name).size();
}

void FakeHost::clearCalls() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

std::optional<JavaResult> FakeHost::callStatic(const std::string& classPath, const std::string& name,
                                               const std::string& descriptor, const JavaArgs& args) {
    Method method;
    {
        std::lock_guard lock(_mutex);
        auto it = _methods.find(Key(classPath, name, descriptor));
        // Logged before the method runs, so calls made from inside a method come after the outer
        // call in the log.
        _calls.push_back(Call{classPath, name, descriptor, args, it != _methods.end()});
        if (it == _methods.end())
            return std::nullopt;
        // A copy, so the method can remove or replace its own registration while it runs.
        method = it->second;
    }
    // Run outside the lock: a method may call back into the game, which may call the host again.
    return method(args);
}

bool FakeHost::hasStaticMethod(const std::string& classPath, const std::string& name,
                               const std::string& descriptor) {
    std::lock_guard lock(_mutex);
    return _methods.count(Key(classPath, name, descriptor)) != 0;
}

}  // namespace eng::jni
