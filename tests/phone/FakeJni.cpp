#include "tests/phone/FakeJni.h"

namespace phonetest {

namespace {

// What the fake's class and object handles point at.
struct Sentinel {
    const char* name;
};
// Only the addresses of these three matter as handles; the String name is also what findClass
// compares with.
Sentinel gStringClass{"java/lang/String"};
Sentinel gPlainClass{"a class without methods"};
Sentinel gPlainObject{"an object of that class"};

const std::u16string& unitsOf(jstring text) {
    return reinterpret_cast<const FakeJni::Text*>(text)->units;
}

jsize JNICALL getStringLength(JNIEnv*, jstring text) {
    return static_cast<jsize>(unitsOf(text).size());
}

const jchar* JNICALL getStringChars(JNIEnv*, jstring text, jboolean* isCopy) {
    // The caller gets the string's own buffer, not a copy, so there is nothing to free on release.
    if (isCopy)
        *isCopy = JNI_FALSE;
    return reinterpret_cast<const jchar*>(unitsOf(text).data());
}

void JNICALL releaseStringChars(JNIEnv*, jstring, const jchar*) {}
jboolean JNICALL exceptionCheck(JNIEnv*) {
    return JNI_FALSE;
}
void JNICALL exceptionClear(JNIEnv*) {}

jint JNICALL getEnv(JavaVM* vm, void** env, jint) {
    FakeJni* self = FakeJni::provider;
    // Only the providing VM has an env to give; for any other, the thread counts as detached.
    if (self && self->vm() == vm) {
        *env = self->env();
        return JNI_OK;
    }
    *env = nullptr;
    return JNI_EDETACHED;
}

jclass JNICALL findClass(JNIEnv*, const char* path) {
    if (std::string(path) == gStringClass.name)
        return reinterpret_cast<jclass>(&gStringClass);
    FakeJni* self = FakeJni::provider;
    if (!self)
        return nullptr;
    auto it = self->_classes.find(path);
    // Elements of a std::set never move, so the address of the stored path stays a valid handle
    // while later classes are added.
    return it == self->_classes.end() ? nullptr : reinterpret_cast<jclass>(const_cast<std::string*>(&*it));
}
// Every object the fake hands over is a string but the plain object.
jboolean JNICALL isInstanceOf(JNIEnv*, jobject object, jclass type) {
    const bool plain = object == FakeJni::plainObject();
    // True when exactly one of the two holds: the type is String, or the object is the plain one.
    // A string tested against String gives true != false, so yes; the plain object against String
    // gives true != true, so no.
    return (type == reinterpret_cast<jclass>(&gStringClass)) != plain ? JNI_TRUE : JNI_FALSE;
}
jclass JNICALL getObjectClass(JNIEnv*, jobject object) {
    return object == FakeJni::plainObject() ? reinterpret_cast<jclass>(&gPlainClass)
                                            : reinterpret_cast<jclass>(&gStringClass);
}
jmethodID JNICALL getMethodID(JNIEnv*, jclass, const char*, const char*) {
    return nullptr;  // no instance method anywhere
}
jobject JNICALL newGlobalRef(JNIEnv*, jobject object) {
    // Objects live as long as the FakeJni that made them, so a global reference can be the same
    // handle, with no counting.
    return object;
}
void JNICALL deleteGlobalRef(JNIEnv*, jobject) {}

jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass, const char* name, const char*) {
    // Class and signature are ignored: the same name gives the same id each time, even for
    // overloads or for methods of different classes.
    auto it = FakeJni::provider->_methods.insert(name).first;
    return reinterpret_cast<jmethodID>(const_cast<std::string*>(&*it));
}
void record(jmethodID method) {
    // The id is read back as a pointer to its name, so it must come from getStaticMethodID and its
    // provider must still exist.
    FakeJni::provider->_calls.push_back(*reinterpret_cast<const std::string*>(method));
}
void JNICALL callStaticVoid(JNIEnv*, jclass, jmethodID method, const jvalue*) {
    record(method);
}
jint JNICALL callStaticInt(JNIEnv*, jclass, jmethodID method, const jvalue*) {
    record(method);
    return 1;
}
jboolean JNICALL callStaticBoolean(JNIEnv*, jclass, jmethodID method, const jvalue*) {
    record(method);
    return JNI_FALSE;
}
jfloat JNICALL callStaticFloat(JNIEnv*, jclass, jmethodID method, const jvalue*) {
    record(method);
    return 0;
}
jdouble JNICALL callStaticDouble(JNIEnv*, jclass, jmethodID method, const jvalue*) {
    record(method);
    return 0;
}
jint JNICALL pushLocalFrame(JNIEnv*, jint) {
    return JNI_OK;
}
jobject JNICALL popLocalFrame(JNIEnv*, jobject) {
    return nullptr;
}
void JNICALL deleteLocalRef(JNIEnv*, jobject) {}
jstring JNICALL newString(JNIEnv*, const jchar* units, jsize length) {
    // Each unit is narrowed to a char, so only ASCII text comes back unchanged.
    std::string ascii;
    for (jsize i = 0; i < length; ++i)
        ascii += char(units[i]);
    return FakeJni::provider->string(ascii);
}
jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = nullptr;
    // Native code usually tries this after getEnv says detached; failing here too leaves the
    // thread without an env.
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
    _env.FindClass = findClass;
    _env.IsInstanceOf = isInstanceOf;
    _env.GetObjectClass = getObjectClass;
    _env.GetMethodID = getMethodID;
    _env.NewGlobalRef = newGlobalRef;
    _env.DeleteGlobalRef = deleteGlobalRef;
    _env.PushLocalFrame = pushLocalFrame;
    _env.PopLocalFrame = popLocalFrame;
    _env.DeleteLocalRef = deleteLocalRef;
    // The handles point at tables inside this object, so it must stay at one address. The
    // unique_ptr vector already rules out copying.
    _envHandle.functions = &_env;
    _vm.GetEnv = getEnv;
    _vm.AttachCurrentThread = attachCurrentThread;
    _vm.DetachCurrentThread = detachCurrentThread;
    _vmHandle.functions = &_vm;
}

FakeJni* FakeJni::provider = nullptr;

FakeJni::~FakeJni() {
    // Destroying a VM that is not the provider must leave the current provider in place.
    if (provider == this)
        provider = nullptr;
}

void FakeJni::provideClass(const std::string& path) {
    _classes.insert(path);
    provider = this;
    // These entries stay null until a class is provided, because before that there is no class to
    // call a static method on.
    _env.GetStaticMethodID = getStaticMethodID;
    _env.CallStaticVoidMethodA = callStaticVoid;
    _env.CallStaticIntMethodA = callStaticInt;
    _env.CallStaticBooleanMethodA = callStaticBoolean;
    _env.CallStaticFloatMethodA = callStaticFloat;
    _env.CallStaticDoubleMethodA = callStaticDouble;
    _env.NewString = newString;
}

jobject FakeJni::plainObject() {
    return reinterpret_cast<jobject>(&gPlainObject);
}

jstring FakeJni::string(const std::string& ascii) {
    auto text = std::make_unique<Text>();
    text->units.assign(ascii.begin(), ascii.end());
    // This is the address of the Text on the heap, taken before the move. It stays valid when the
    // vector grows, since only the unique_ptrs are moved.
    jstring handle = reinterpret_cast<jstring>(text.get());
    _strings.push_back(std::move(text));
    return handle;
}

}  // namespace phonetest
