#include "tests/phone/FakeJni.h"

namespace phonetest {

namespace {

const std::u16string& unitsOf(jstring text) {
    return reinterpret_cast<const FakeJni::Text*>(text)->units;
}

jsize JNICALL getStringLength(JNIEnv*, jstring text) {
    return static_cast<jsize>(unitsOf(text).size());
}

const jchar* JNICALL getStringChars(JNIEnv*, jstring text, jboolean* isCopy) {
    if (isCopy)
        *isCopy = JNI_FALSE;
    return reinterpret_cast<const jchar*>(unitsOf(text).data());
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar*) {}
jboolean JNICALL exceptionCheck(JNIEnv*) {
    return JNI_FALSE;
}
void JNICALL exceptionClear(JNIEnv*) {}

jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = nullptr;
    return JNI_EDETACHED;
}
jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = nullptr;
    return JNI_ERR;
}
jint JNICALL detachCurrentThread(JavaVM*) {
    return JNI_OK;
}

}  // namespace

FakeJni::FakeJni() {
    _env.GetStringLength = getStringLength;
    _env.GetStringChars = getStringChars;
    _env.ReleaseStringChars = releaseStringChars;
    _env.ExceptionCheck = exceptionCheck;
    _env.ExceptionClear = exceptionClear;
    _envHandle.functions = &_env;
    _vm.GetEnv = getEnv;
    _vm.AttachCurrentThread = attachCurrentThread;
    _vm.DetachCurrentThread = detachCurrentThread;
    _vmHandle.functions = &_vm;
}

jstring FakeJni::string(const std::string& ascii) {
    auto text = std::make_unique<Text>();
    text->units.assign(ascii.begin(), ascii.end());
    jstring handle = reinterpret_cast<jstring>(text.get());
    _strings.push_back(std::move(text));
    return handle;
}

}  // namespace phonetest
