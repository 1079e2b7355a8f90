/*
 * Sends static Java calls to the current backend and turns a missing answer into a default value.
 * The typed helpers go through callStatic, which copies the backend pointer, makes the call and
 * notes a miss, and all but callVoid then pick their type out of the result with answerAs. gMutex
 * guards both the backend pointer and the set of methods already logged, and is not held while the
 * backend runs.
 */
#include "engine/jni/JavaCalls.h"

#include <mutex>
#include <set>
#include <tuple>

#include "engine/base/Log.h"

namespace eng::jni {

// Gives the one-letter kind of a descriptor's return type, or 0 when it is malformed or of an
// unsupported type. "(Ljava/lang/String;ZFFF)I" gives 'I', "()[B" gives 'b', and "()J" or "()"
// gives 0.
char returnKind(const std::string& descriptor) {
    const auto close = descriptor.find(')');
    if (descriptor.empty() || descriptor[0] != '(' || close == std::string::npos ||
        close + 1 >= descriptor.size())
        return 0;
    const char kind = descriptor[close + 1];
    switch (kind) {
        case 'V':
        case 'Z':
        case 'I':
        case 'F':
        case 'D':
            return kind;
        case 'L':
            // String is the only object type accepted; the comparison covers the whole rest of the
            // descriptor.
            return descriptor.compare(close + 1, std::string::npos, "Ljava/lang/String;") == 0 ? 'L' : 0;
        case '[':
            // Arrays get lower-case letters so that int[] ('i') is not confused with int ('I').
            if (descriptor.compare(close + 1, std::string::npos, "[I") == 0)
                return 'i';
            return descriptor.compare(close + 1, std::string::npos, "[B") == 0 ? 'b' : 0;
        default:
            return 0;
    }
}

namespace {

std::mutex gMutex;
std::shared_ptr<JavaBackend> gBackend;
std::set<std::tuple<std::string, std::string, std::string>> gLoggedMissing;

void noteMissing(const std::string& classPath, const std::string& name, const std::string& descriptor) {
    {
        std::lock_guard lock(gMutex);
        // emplace reports false when the same class, name and descriptor were noted before. An
        // overload with another descriptor is logged separately.
        if (!gLoggedMissing.emplace(classPath, name, descriptor).second)
            return;
    }
    eng::log("JavaCalls: missing method %s.%s %s, using the default", classPath.c_str(), name.c_str(),
             descriptor.c_str());
}

template <typename T>
T answerAs(const std::optional<JavaResult>& result, T fallback) {
    if (!result)
        return fallback;
    // The stored type must be exactly T, with no conversion: a float answer read through
    // callDouble gives the fallback.
    if (const T* value = std::get_if<T>(&*result))
        return *value;
    return fallback;
}

}  // namespace

void setBackend(std::shared_ptr<JavaBackend> backend) {
    std::lock_guard lock(gMutex);
    // The previous backend may be destroyed here with gMutex held, so its destructor must not call
    // getBackend or anything else that takes this lock.
    gBackend = std::move(backend);
    // What the old backend lacked says nothing about the new one, so misses are logged afresh.
    gLoggedMissing.clear();
}

std::shared_ptr<JavaBackend> getBackend() {
    std::lock_guard lock(gMutex);
    return gBackend;
}

void resetMissingLog() {
    std::lock_guard lock(gMutex);
    gLoggedMissing.clear();
}

std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                     const std::string& descriptor, const JavaArgs& args) {
    std::optional<JavaResult> result;
    // The copied shared_ptr keeps the backend alive during the call even if another thread
    // replaces it. Because the lock is already released, the called code may itself make calls
    // through here.
    if (auto backend = getBackend())
        result = backend->callStatic(classPath, name, descriptor, args);
    if (!result)
        noteMissing(classPath, name, descriptor);
    return result;
}

bool hasStaticMethod(const std::string& classPath, const std::string& name, const std::string& descriptor) {
    auto backend = getBackend();
    const bool found = backend && backend->hasStaticMethod(classPath, name, descriptor);
    if (!found)
        noteMissing(classPath, name, descriptor);
    return found;
}

bool callVoid(const std::string& classPath, const std::string& name, const std::string& descriptor,
              const JavaArgs& args) {
    // True means that the call was answered, whatever type the answer has.
    return callStatic(classPath, name, descriptor, args).has_value();
}

bool callBool(const std::string& classPath, const std::string& name, const std::string& descriptor,
              const JavaArgs& args) {
    return answerAs<bool>(callStatic(classPath, name, descriptor, args), false);
}

int callInt(const std::string& classPath, const std::string& name, const std::string& descriptor,
            const JavaArgs& args) {
    return answerAs<int>(callStatic(classPath, name, descriptor, args), 0);
}

float callFloat(const std::string& classPath, const std::string& name, const std::string& descriptor,
                const JavaArgs& args) {
    return answerAs<float>(callStatic(classPath, name, descriptor, args), 0.0f);
}

double callDouble(const std::string& classPath, const std::string& name, const std::string& descriptor,
                  const JavaArgs& args) {
    return answerAs<double>(callStatic(classPath, name, descriptor, args), 0.0);
}

std::string callString(const std::string& classPath, const std::string& name, const std::string& descriptor,
                       const JavaArgs& args) {
    return answerAs<std::string>(callStatic(classPath, name, descriptor, args), std::string());
}

std::vector<int32_t> callIntArray(const std::string& classPath, const std::string& name,
                                  const std::string& descriptor, const JavaArgs& args) {
    return answerAs<std::vector<int32_t>>(callStatic(classPath, name, descriptor, args), {});
}

std::vector<uint8_t> callByteArray(const std::string& classPath, const std::string& name,
                                   const std::string& descriptor, const JavaArgs& args) {
    return answerAs<std::vector<uint8_t>>(callStatic(classPath, name, descriptor, args), {});
}

}  // namespace eng::jni
