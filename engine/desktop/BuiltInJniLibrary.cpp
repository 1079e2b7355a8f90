// The desktop programs link the game in; the JVM they start binds the game's native methods to
// them as the built-in library "game" (JNI_OnLoad_game, exported with the Java_ functions by
// cmake/jni-exports.list), the way an app's JVM binds them to libgame.so.
#include <jni.h>

#include "engine/jni/JniRuntime.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_game(JavaVM* vm, void*) {
    eng::jni::onLibraryLoaded(vm);
    return JNI_VERSION_1_8;  // the least a built-in library may ask for
}
