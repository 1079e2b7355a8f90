// The native half of JniTransitionBench: nothing but the call.
#include <jni.h>

extern "C" {
JNIEXPORT jboolean JNICALL Java_JniTransitionBench_drawFrame(JNIEnv*, jclass, jlong frameTimeNanos) {
    return (frameTimeNanos & 1) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT void JNICALL Java_JniTransitionBench_touchMoved(JNIEnv*, jclass, jint, jfloat, jfloat) {}
}
