/*
 * Makes static Java calls on one configurable class, with a helper for each combination of
 * argument and result types. A helper reads the current class path, adds the JNI descriptor for
 * its types and hands both to the engine's call functions. The path must therefore be set before
 * the first call; CPlatformDelegate's constructor does that.
 */
#include "platform/CJavaHelper.h"

#include "engine/jni/JavaCalls.h"
#include "engine/platform/MessageBox.h"
#include "platform/JavaClassPaths.h"

using namespace eng::jni;

namespace {
// The singleton is itself a std::string, so dereferencing it gives the path. It is read anew for
// each call, and a later setClassPath affects the calls that follow.
const std::string& classPath() {
    return *CJavaHelper::getInstance();
}

// The method name goes in as the box's first argument, so the box tells which Java method is
// concerned.
void reportMissing(const std::string& method) {
    eng::showMessageBox(method, "function not exist!");
}
}  // namespace

void CJavaHelper::callStaticVoidVoidFunction(const std::string& method) {
    callVoid(classPath(), method, javasig::kVoidVoid);
}

// JNI finds a method by name and descriptor together. A Java method of the right name but with
// another parameter or return type does not match, so the helper chosen must fit the Java
// declaration exactly.
bool CJavaHelper::callStaticBoolVoidFunction(const std::string& method) {
    return callBool(classPath(), method, javasig::kBoolVoid);
}

int CJavaHelper::callStaticIntVoidFunction(const std::string& method) {
    return callInt(classPath(), method, javasig::kIntVoid);
}

float CJavaHelper::callStaticFloatVoidFunction(const std::string& method) {
    return callFloat(classPath(), method, javasig::kFloatVoid);
}

std::string CJavaHelper::callStaticStringVoidFunction(const std::string& method) {
    return callString(classPath(), method, javasig::kStringVoid);
}

void CJavaHelper::callStaticVoidBoolFunction(const std::string& method, bool value) {
    callVoid(classPath(), method, javasig::kVoidBool, {value});
}

void CJavaHelper::callStaticVoidIntFunction(const std::string& method, int value) {
    // A false result from callVoid is treated as a missing method and shown to the user.
    if (!callVoid(classPath(), method, javasig::kVoidInt, {value}))
        reportMissing(method);
}

void CJavaHelper::callStaticVoidStringFunction(const std::string& method, const std::string& value) {
    callVoid(classPath(), method, javasig::kVoidString, {value});
}

int CJavaHelper::callStaticIntStringFunction(const std::string& method, const std::string& value,
                                             int number) {
    // The braces list the arguments in descriptor order: first the string, then the int.
    return callInt(classPath(), method, javasig::kIntStringInt, {value, number});
}

void CJavaHelper::callStaticVoidString_IntFunction(const std::string& method, const std::string& value,
                                                   int number) {
    if (!callVoid(classPath(), method, javasig::kVoidStringInt, {value, number}))
        reportMissing(method);
}

std::string CJavaHelper::callStaticString_StringFunction(const std::string& method,
                                                         const std::string& value) {
    return callString(classPath(), method, javasig::kStringString, {value});
}

void CJavaHelper::callStaticVoidString3Function(const std::string& method, const std::string& first,
                                                const std::string& second, const std::string& third) {
    callVoid(classPath(), method, javasig::kVoidString3, {first, second, third});
}

bool CJavaHelper::callStaticBoolString2Function(const std::string& method, const std::string& first,
                                                const std::string& second) {
    // The descriptor reads as two java.lang.String parameters and a boolean result, which JNI
    // writes as Z.
    return callBool(classPath(), method, "(Ljava/lang/String;Ljava/lang/String;)Z", {first, second});
}
