#pragma once

#include <memory>
#include <string>

#include "engine/jni/JavaBackend.h"

namespace eng::jni {

// The backend every static call goes to; null means no host: every call is a missing method.
void setBackend(std::shared_ptr<JavaBackend> backend);
std::shared_ptr<JavaBackend> getBackend();

// Static calls by class path, name and descriptor. A missing method yields the default (false, 0,
// 0.0, "") and is logged once per method, not at every call.
bool callVoid(const std::string& classPath, const std::string& name, const std::string& descriptor,
              const JavaArgs& args = {});
bool callBool(const std::string& classPath, const std::string& name, const std::string& descriptor,
              const JavaArgs& args = {});
int callInt(const std::string& classPath, const std::string& name, const std::string& descriptor,
            const JavaArgs& args = {});
float callFloat(const std::string& classPath, const std::string& name, const std::string& descriptor,
                const JavaArgs& args = {});
double callDouble(const std::string& classPath, const std::string& name, const std::string& descriptor,
                  const JavaArgs& args = {});
std::string callString(const std::string& classPath, const std::string& name, const std::string& descriptor,
                       const JavaArgs& args = {});
// int[] and byte[] answers; empty when the method is missing or answered null.
std::vector<int32_t> callIntArray(const std::string& classPath, const std::string& name,
                                  const std::string& descriptor, const JavaArgs& args = {});
std::vector<uint8_t> callByteArray(const std::string& classPath, const std::string& name,
                                   const std::string& descriptor, const JavaArgs& args = {});
// The raw answer, nullopt when the method is missing (logged once).
std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                     const std::string& descriptor, const JavaArgs& args = {});
bool hasStaticMethod(const std::string& classPath, const std::string& name, const std::string& descriptor);

// Forgets which missing methods were already logged (tests).
void resetMissingLog();

}  // namespace eng::jni
