/*
 * Stands in for a sound player by logging each request as an AudioCall instead of playing it. The
 * methods append through record, fill in the fields that matter for that operation, and describe
 * later turns an entry into one line of text. Music requests also update the playing and paused
 * flags.
 */
#include "testsupport/RecordingAudioBackend.h"

#include <cstdio>

namespace eng {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 1.0f gives "1" and 0.35f gives
// "0.35" without the float's rounding tail.
std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

}  // namespace

// The op text chooses which fields are shown, for example "playEffect a.mp3 loop=0 pitch=1 pan=0
// gain=1 -> 3". A new operation with its own fields needs a branch here, or they are left out of
// the line.
std::string AudioCall::describe() const {
    std::string text = op;
    if (!file.empty()) {
        text += " " + file;
    }
    if (op == "playEffect") {
        text += " loop=" + std::string(loop ? "1" : "0") + " pitch=" + number(pitch) + " pan=" + number(pan) +
                " gain=" + number(gain) + " -> " + std::to_string(id);
    } else if (op == "playBackgroundMusic") {
        text += " loop=" + std::string(loop ? "1" : "0");
    } else if (op == "stopEffect") {
        text += " " + std::to_string(id);
    } else if (op == "setEffectsVolume" || op == "setBackgroundMusicVolume") {
        text += " " + number(volume);
    }
    return text;
}

AudioCall& RecordingAudioBackend::record(const char* op, const std::string& file) {
    AudioCall call;
    call.op = op;
    call.file = file;
    _calls.push_back(call);
    // Refers into the vector, so fill the fields in before the next record call, which may move
    // the entries.
    return _calls.back();
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, const std::string&, bool loop,
                                           float pitch, float pan, float gain) {
    AudioCall& call = record("playEffect", file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Ids rise by one per effect, so repeated plays of one file can be told apart.
    call.id = _nextId++;
    return call.id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect").id = id;
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}

void RecordingAudioBackend::preloadEffect(const std::string& file, const std::string&) {
    record("preloadEffect", file);
}

void RecordingAudioBackend::unloadEffect(const std::string& file, const std::string&) {
    record("unloadEffect", file);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& file, const std::string&, bool loop) {
    record("playBackgroundMusic", file).loop = loop;
    _musicPlaying = true;
    // Starting music also ends a pause left from the previous track.
    _musicPaused = false;
}

void RecordingAudioBackend::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    _musicPlaying = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing with no music playing is logged but does not count as paused.
    _musicPaused = _musicPlaying;
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    // Lifts the pause only; it does not start music that was stopped.
    _musicPaused = false;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume").volume = volume;
}

std::vector<std::string> RecordingAudioBackend::describedCalls() const {
    std::vector<std::string> lines;
    lines.reserve(_calls.size());
    for (const AudioCall& call : _calls) {
        lines.push_back(call.describe());
    }
    return lines;
}

}  // namespace eng
