#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

namespace eng::jni {

// The elements of a Java array (empty for null); the array's local reference stays with the
// caller's frame.
inline std::vector<int32_t> intsOf(JNIEnv* env, jintArray array) {
    std::vector<int32_t> values(array ? size_t(env->GetArrayLength(array)) : 0);
    if (!values.empty())
        env->GetIntArrayRegion(array, 0, jsize(values.size()), reinterpret_cast<jint*>(values.data()));
    return values;
}

inline std::vector<uint8_t> bytesOf(JNIEnv* env, jbyteArray array) {
    std::vector<uint8_t> values(array ? size_t(env->GetArrayLength(array)) : 0);
    if (!values.empty())
        env->GetByteArrayRegion(array, 0, jsize(values.size()), reinterpret_cast<jbyte*>(values.data()));
    return values;
}

}  // namespace eng::jni
