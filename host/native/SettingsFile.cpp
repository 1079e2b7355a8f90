// The phone host's view of the library's settings store (settings.db in its writable folder):
// presets written before the library starts, and the dump in the runner's format. Static
// natives of org.hostapp.phone.SettingsFile; the store is the engine's own, opened apart from the
// library's (WAL mode lets both read and write it).
#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/SettingPresets.h"
#include "engine/base/UserDefault.h"

namespace {

std::string utf8(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars)
        env->ReleaseStringUTFChars(text, chars);
    return out;
}

jstring javaString(JNIEnv* env, const std::string& text) {
    return env->NewStringUTF(text.c_str());
}

}  // namespace

extern "C" {

// static native String preset(String storeFile, String[] presets): each "KEY=TYPE:VALUE" written
// to the store; "" when all were, else the first one's error (and nothing written).
JNIEXPORT jstring JNICALL Java_org_hostapp_phone_SettingsFile_preset(JNIEnv* env, jclass, jstring storeFile,
                                                                     jobjectArray presets) {
    std::vector<eng::SettingPreset> parsed;
    const jsize count = presets ? env->GetArrayLength(presets) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(presets, i));
        eng::SettingPreset preset;
        std::string error;
        const bool ok = eng::parseSettingPreset(utf8(env, text), preset, error);
        env->DeleteLocalRef(text);
        if (!ok)
            return javaString(env, error);
        parsed.push_back(std::move(preset));
    }
    eng::UserDefault::destroyInstance();
    eng::UserDefault::setStorePath(utf8(env, storeFile));
    eng::applySettingPresets(eng::UserDefault::getInstance(), parsed);
    eng::UserDefault::destroyInstance();
    return javaString(env, "");
}

// static native String dump(String storeFile): every setting of the store as one JSON object.
JNIEXPORT jstring JNICALL Java_org_hostapp_phone_SettingsFile_dump(JNIEnv* env, jclass, jstring storeFile) {
    eng::UserDefault::destroyInstance();
    eng::UserDefault::setStorePath(utf8(env, storeFile));
    const std::string json = eng::settingsToJson(eng::UserDefault::getInstance());
    eng::UserDefault::destroyInstance();
    return javaString(env, json);
}

}  // extern "C"
