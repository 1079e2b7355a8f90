// The way back from any Java thread: a Runnable handed to nativeRunOnGLThread runs at the start of
// the next frame, once, on the frame thread.
#include <jni.h>

#include <memory>

#include "engine/base/Director.h"
#include "engine/jni/JniRuntime.h"

namespace {
// Owns one global reference; the thread that drops the last copy deletes it with its own env.
struct GlobalRef {
    jobject object = nullptr;
    ~GlobalRef() {
        if (!object)
            return;
        if (JNIEnv* env = eng::jni::currentEnv())
            env->DeleteGlobalRef(object);
    }
};

void runRunnable(jobject runnable) {
    JNIEnv* env = eng::jni::currentEnv();
    if (!env)
        return;
    jclass type = env->FindClass("java/lang/Runnable");
    jmethodID run = type ? env->GetMethodID(type, "run", "()V") : nullptr;
    if (run)
        env->CallVoidMethod(runnable, run);
    eng::jni::clearPendingException(env);
    if (type)
        env->DeleteLocalRef(type);
}
}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_brel_gamesdk_BaseSdk_BaseSdk_nativeRunOnGLThread(JNIEnv* env, jclass, jobject runnable) {
    if (!runnable)
        return;
    auto holder = std::make_shared<GlobalRef>();
    holder->object = env->NewGlobalRef(runnable);
    if (!holder->object)
        return;
    eng::Director::getInstance().getScheduler().performFunctionInFrameThread(
        [holder] { runRunnable(holder->object); });
}
