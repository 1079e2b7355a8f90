#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/jni/JavaBackend.h"

namespace eng::jni {

// The in-process Java side for tests and `--host fake`: static methods registered by class path,
// name and descriptor with C++ functions. Every call is recorded, found or not.
class FakeHost : public JavaBackend {
public:
    using Method = std::function<JavaResult(const JavaArgs&)>;
    struct Call {
        std::string classPath;
        std::string name;
        std::string descriptor;
        JavaArgs args;
        bool found = false;
    };

    void registerMethod(const std::string& classPath, const std::string& name, const std::string& descriptor,
                        Method method);
    // A method answering the same value at every call.
    void answer(const std::string& classPath, const std::string& name, const std::string& descriptor,
                JavaResult value);
    void removeMethod(const std::string& classPath, const std::string& name, const std::string& descriptor);
    void clearMethods();

    std::vector<Call> calls() const;
    std::vector<Call> callsOf(const std::string& classPath, const std::string& name) const;
    size_t callCount(const std::string& classPath, const std::string& name) const;
    void clearCalls();

    std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                         const std::string& descriptor, const JavaArgs& args) override;
    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& descriptor) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex _mutex;
    std::map<Key, Method> _methods;
    std::vector<Call> _calls;
};

}  // namespace eng::jni
