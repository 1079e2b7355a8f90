#pragma once

#include <string>

#include "ui/CSingleton.h"

// The Java class the facade calls, and static-call helpers on it by descriptor. The singleton
// (CSingleton<CJavaHelper>::m_this) is the class path itself.
class CJavaHelper : public std::string {
public:
    static CJavaHelper* getInstance() { return CSingleton<CJavaHelper>::getInstance(); }
    void setClassPath(const std::string& classPath) { assign(classPath); }
    const std::string& getClassPath() const { return *this; }

    static void callStaticVoidVoidFunction(const std::string& method);
    static bool callStaticBoolVoidFunction(const std::string& method);
    static int callStaticIntVoidFunction(const std::string& method);
    static float callStaticFloatVoidFunction(const std::string& method);
    static std::string callStaticStringVoidFunction(const std::string& method);
    static void callStaticVoidBoolFunction(const std::string& method, bool value);
    // Missing: message box "function not exist!" titled with the method name.
    static void callStaticVoidIntFunction(const std::string& method, int value);
    static void callStaticVoidStringFunction(const std::string& method, const std::string& value);
    static int callStaticIntStringFunction(const std::string& method, const std::string& value, int number);
    // Missing: message box "function not exist!" titled with the method name.
    static void callStaticVoidString_IntFunction(const std::string& method, const std::string& value,
                                                 int number);
    static std::string callStaticString_StringFunction(const std::string& method, const std::string& value);
    static void callStaticVoidString3Function(const std::string& method, const std::string& first,
                                              const std::string& second, const std::string& third);
    // Any descriptor "(Ljava/lang/String;Ljava/lang/String;)Z" style call the facade needs beyond these.
    static bool callStaticBoolString2Function(const std::string& method, const std::string& first,
                                              const std::string& second);
};
