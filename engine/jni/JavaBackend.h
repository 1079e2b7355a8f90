#pragma once

#include <optional>
#include <string>

#include "engine/jni/JavaValue.h"

namespace eng::jni {

// Where static Java calls go: a real JVM, the in-process fake host, or nothing at all.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    // Looks the method up at the moment of the call; nullopt when the class or method is missing
    // (or the host threw), leaving nothing pending on the Java side.
    virtual std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                                 const std::string& descriptor, const JavaArgs& args) = 0;
    virtual bool hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& descriptor) = 0;
};

}  // namespace eng::jni
