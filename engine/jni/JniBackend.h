#pragma once

#include "engine/jni/JavaBackend.h"

namespace eng::jni {

// Static calls into the process's JVM. Each call looks its class and method up at the moment of
// the call; a failed lookup or a throwing method leaves no exception pending and counts as missing.
class JniBackend : public JavaBackend {
public:
    std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                         const std::string& descriptor, const JavaArgs& args) override;
    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& descriptor) override;
};

}  // namespace eng::jni
