/*
 * Starts the JVM for the test binary and wraps the Java doubles' static methods as plain C++
 * functions. The test framework runs SetUp once before the tests; it creates the VM, hands it to
 * the game's JNI layer, installs the backend and then has Java load the game library. That order
 * is needed because the load call, like the wrappers below, already goes through this layer.
 */
#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/desktop/Host.h"
#include "engine/jni/JavaCalls.h"
#include "engine/jni/JniBackend.h"
#include "engine/jni/JniRuntime.h"

namespace jvmtest {

namespace {
constexpr const char* kDoubles = "org/hostapp/testing/Doubles";

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + GAME_BINARY_DIR + "/host/doubles.jar";
        std::string check = "-Xcheck:jni";
        // The options only point into classPath and check, so both strings must live until
        // JNI_CreateJavaVM has returned.
        std::vector<JavaVMOption> options(2);
        options[0].optionString = classPath.data();
        options[1].optionString = check.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        JavaVM* vm = nullptr;
        JNIEnv* mainEnv = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&mainEnv), &args), JNI_OK);
        eng::jni::setJavaVM(vm);
        eng::jni::setBackend(std::make_shared<eng::jni::JniBackend>());
        const std::string library = eng::jni::gameLibraryPath();
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(eng::jni::callVoid(kDoubles, "load", "(Ljava/lang/String;)V", {library}));
    }
};

// Registration happens during static initialisation, before main runs the tests. The framework
// owns the object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

// A failure is reported against the test that is running, but only this function returns early.
void call(const char* method, const char* descriptor, const eng::jni::JavaArgs& args) {
    ASSERT_TRUE(eng::jni::callVoid(kDoubles, method, descriptor, args)) << method;
}
}  // namespace

JNIEnv* env() {
    return eng::jni::currentEnv();
}

// The key is the simple class name and the method, as in "FunctionLibrary.isNetworkConnected".
void answerBool(const std::string& key, bool value) {
    call("answerBool", "(Ljava/lang/String;Z)V", {key, value});
}
void answerInt(const std::string& key, int value) {
    call("answerInt", "(Ljava/lang/String;I)V", {key, value});
}

void answerString(const std::string& key, const std::string& value) {
    call("answerString", "(Ljava/lang/String;Ljava/lang/String;)V", {key, value});
}

void answerThrow(const std::string& key) {
    call("answerThrow", "(Ljava/lang/String;)V", {key});
}
std::string calls() {
    return eng::jni::callString(kDoubles, "calls", "()Ljava/lang/String;");
}
void resetDoubles() {
    call("reset", "()V", {});
}

}  // namespace jvmtest
