/*
 * Forwards audio calls to static Java methods through the JavaCalls helpers, keeping no state of
 * its own. Effect ids come from the Java side and are passed back to it by stopEffect, with 0
 * meaning that no effect was started. Names and descriptors are written out both in kMethods and
 * at each call, so a change to one must be made in the other, or firstMissingMethod checks
 * something else than what is called.
 */
#include "engine/jni/JavaAudioBackend.h"

#include <climits>

#include "engine/jni/JavaCalls.h"

namespace eng::jni {
namespace {

// Every method the calls below use, with the same descriptors.
constexpr const char* kMethods[][2] = {
    {"playEffect", "(Ljava/lang/String;ZFFF)I"},
    {"stopEffect", "(I)V"},
    {"stopAllEffects", "()V"},
    {"preloadEffect", "(Ljava/lang/String;)V"},
    {"unloadEffect", "(Ljava/lang/String;)V"},
    {"setEffectsVolume", "(F)V"},
    {"pauseAllEffects", "()V"},
    {"resumeAllEffects", "()V"},
    {"playBackgroundMusic", "(Ljava/lang/String;Z)V"},
    {"stopBackgroundMusic", "()V"},
    {"pauseBackgroundMusic", "()V"},
    {"resumeBackgroundMusic", "()V"},
    {"setBackgroundMusicVolume", "(F)V"},
    {"isBackgroundMusicPlaying", "()Z"},
};

// Drops callVoid's success flag, as the void methods of this class have no way to report a
// failure.
void call(const char* name, const char* descriptor, const JavaArgs& args = {}) {
    callVoid(JavaAudioBackend::kClass, name, descriptor, args);
}

}  // namespace

std::string JavaAudioBackend::firstMissingMethod() {
    // Asks the backend directly, since the hasStaticMethod of JavaCalls would log the miss. With
    // no backend the first entry is reported: "playEffect (Ljava/lang/String;ZFFF)I".
    const auto backend = getBackend();
    for (const auto& [name, descriptor] : kMethods)
        if (!backend || !backend->hasStaticMethod(kClass, name, descriptor))
            return std::string(name) + " " + descriptor;
    return "";
}

unsigned JavaAudioBackend::playEffect(const std::string& file, const std::string&, bool loop, float pitch,
                                      float pan, float gain) {
    // The arguments follow the descriptor's order: String, then Z for loop, then F for pitch, pan
    // and gain.
    const int id = callInt(kClass, "playEffect", "(Ljava/lang/String;ZFFF)I", {file, loop, pitch, pan, gain});
    // A missing method already answers 0, and a negative id is turned into 0 as well, so the
    // unsigned result never wraps.
    return id > 0 ? unsigned(id) : 0;
}

void JavaAudioBackend::stopEffect(unsigned id) {
    // The Java parameter is a signed int: an id such as 3000000000 would turn negative, so it is
    // not sent, and neither is 0.
    if (id > 0 && id <= unsigned(INT_MAX))
        call("stopEffect", "(I)V", {int(id)});
}

void JavaAudioBackend::stopAllEffects() {
    call("stopAllEffects", "()V");
}

void JavaAudioBackend::preloadEffect(const std::string& file, const std::string&) {
    call("preloadEffect", "(Ljava/lang/String;)V", {file});
}

void JavaAudioBackend::unloadEffect(const std::string& file, const std::string&) {
    call("unloadEffect", "(Ljava/lang/String;)V", {file});
}

void JavaAudioBackend::setEffectsVolume(float volume) {
    call("setEffectsVolume", "(F)V", {volume});
}

void JavaAudioBackend::pauseAllEffects() {
    call("pauseAllEffects", "()V");
}

void JavaAudioBackend::resumeAllEffects() {
    call("resumeAllEffects", "()V");
}

void JavaAudioBackend::playBackgroundMusic(const std::string& file, const std::string&, bool loop) {
    call("playBackgroundMusic", "(Ljava/lang/String;Z)V", {file, loop});
}

void JavaAudioBackend::stopBackgroundMusic() {
    call("stopBackgroundMusic", "()V");
}

void JavaAudioBackend::pauseBackgroundMusic() {
    call("pauseBackgroundMusic", "()V");
}

void JavaAudioBackend::resumeBackgroundMusic() {
    call("resumeBackgroundMusic", "()V");
}

void JavaAudioBackend::setBackgroundMusicVolume(float volume) {
    call("setBackgroundMusicVolume", "(F)V", {volume});
}

bool JavaAudioBackend::isBackgroundMusicPlaying() const {
    return callBool(kClass, "isBackgroundMusicPlaying", "()Z");
}

}  // namespace eng::jni
